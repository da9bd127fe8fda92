// The serial and network searches without widgets, and doralix-cli's search
// verb: the rules of the search boxes, a network search over loopback
// addresses (controllers on two of them, one that accepts but never
// answers), and a serial search over pseudo-terminals mapped to COM names.
// No test touches a serial device of this machine or any network beyond
// 127.0.0.x.

#include "cli/command_line.h"
#include "link/device_link.h"
#include "maintenance/search/network_search.h"
#include "maintenance/search/search_boxes.h"
#include "maintenance/search/serial_search.h"
#include "platform/settings_store.h"
#include "support/loopback_controllers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace doralix;
using namespace doralix::search;
using doralix::test::LoopbackControllers;

namespace {

// The same bound serves RunNetworkSearch's wait for Finished and the cancel test's wait for the
// first Probing signal.
constexpr int kSearchWaitMs = 20000; // only reached when a test fails

// Records what a serial search does, and can cancel it at its first probe.
class Recorder : public SerialSearchMonitor
{
public:
    // Each port the search reports through PortSelected, in the order reported; serialSearchOrder
    // compares this order with the plan's list reversed.
    QStringList ports;
    // Probing appends one entry per probe, so the list's size is the number of exchanges started.
    QStringList probes; // "port mode id"
    // Called once, when the first probe is recorded; the serial cancel test uses it to schedule
    // Cancel.
    std::function<void()> onFirstProbe;

    void PortSelected(const QString &port) override { ports << port; }
    // The ID bytes are read as Latin-1, so a two-digit ID such as "01" appears unchanged in the
    // entry.
    void Probing(const QString &port, const QString &mode, const QByteArray &id) override
    {
        probes << port + u' ' + mode + u' ' + QString::fromLatin1(id);
        // The size is checked after the append, so the hook runs on the first probe only, even
        // though it stays set for later probes.
        if (probes.size() == 1 && onFirstProbe)
            onFirstProbe();
    }
};

// Starts the search and waits in the spy's event loop until Finished or the bound. On a timeout it
// only warns and still returns whatever Found() holds, so the caller's comparisons report the
// failure.
QList<NetworkFind> RunNetworkSearch(NetworkSearch &net, const NetworkSearchRange &range)
{
    // The spy exists before Start, so a Finished signal sent at any point after Start is counted.
    QSignalSpy finished(&net, &NetworkSearch::Finished);
    net.Start(range);
    if (!finished.wait(kSearchWaitMs))
        qWarning("the network search did not finish");
    return net.Found();
}

// Keeps the text of each log entry whose direction is "request", in log order, and drops the
// controller's own answers. Tests compare the result with the exact requests the search sent, such
// as "01AU".
QStringList Requests(const sim::VirtualController &controller)
{
    QStringList requests;
    for (const sim::LogEntry &entry : controller.Log())
        if (entry.direction == "request")
            requests << QString::fromLatin1(entry.text);
    return requests;
}

// Covers 127.0.0.first to 127.0.0.last on one port with IDs firstId to lastId. For example, (20,
// 40, p, 1, 2) spans 21 addresses, each with IDs 1 and 2.
NetworkSearchRange LoopbackRange(int first, int last, quint16 port, int firstId, int lastId)
{
    return {QStringLiteral("127.0.0"), first, last, port, firstId, lastId};
}

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoDigitIds_data();
    void twoDigitIds();
    void boxesAsASearchStarts_data();
    void boxesAsASearchStarts();
    void rangeBoxesWhileTyping_data();
    void rangeBoxesWhileTyping();

    void networkSearchFindsEveryController();
    void networkSearchWithBackwardIdRangeAsksNothing();
    void networkSearchCancelEndsAtOnce();

    void serialSearchOrder();
    void serialSearchFindsControllerOnMappedPort();
    void serialSearchRefusedProbeIsNoController();
    void serialSearchCancelSendsNothingMore();

    void cliNetworkSearch();
    void cliSerialSearch();
    void cliUsage_data();
    void cliUsage();

private:
    // A pseudo-terminal served by `controller`'s server, mapped as COM`number`.
    bool MapPty(const QString &comName, sim::SimServer &server);
    // COM`number` mapped to a path that does not exist: it cannot be opened.
    void MapMissing(const QString &comName);
    int Cli(const QStringList &arguments, QString *out = nullptr, QString *err = nullptr);

    // Holds the pseudo-terminal links MapPty creates and the "gone" path MapMissing names; it
    // lives as long as the test object.
    QTemporaryDir m_dir;
    // Each SimServer in m_servers is built on a reference to one of these controllers, so the
    // servers must go first.
    std::vector<std::unique_ptr<sim::VirtualController>> m_controllers;
    std::vector<std::unique_ptr<sim::SimServer>> m_servers;
};

void SearchTest::init()
{
    // Each test starts with an empty settings store, so no COM mapping or value from an earlier
    // test is seen, and with the shared link closed.
    OpenSettingsStore()->clear();
    Link().CloseLink();
}

void SearchTest::cleanup()
{
    // The link is closed first, then the servers are destroyed before the controllers they were
    // built on.
    Link().CloseLink();
    m_servers.clear();
    m_controllers.clear();
}

// Opens the pseudo-terminal under the lower-cased COM name in the temporary directory, so COM2
// becomes <dir>/com2. It then stores SerialPorts/COM2 as the server's PtyLink, so a search for
// COM2 opens that pseudo-terminal.
bool SearchTest::MapPty(const QString &comName, sim::SimServer &server)
{
    // On failure no mapping is written, and the caller's QVERIFY stops the test.
    if (!server.OpenPty(m_dir.filePath(comName.toLower())))
        return false;
    OpenSettingsStore()->setValue(QStringLiteral("SerialPorts/") + comName, server.PtyLink());
    return true;
}

void SearchTest::MapMissing(const QString &comName)
{
    // The "gone" file is never created, so every name mapped here points at a path that fails to
    // open.
    OpenSettingsStore()->setValue(QStringLiteral("SerialPorts/") + comName, m_dir.filePath(QStringLiteral("gone")));
}

// Runs the command line in-process, with both streams written into strings. The three statuses the
// tests expect are 0 with a find, 1 with none, and 2 on a usage error.
int SearchTest::Cli(const QStringList &arguments, QString *out, QString *err)
{
    QString outText, errText;
    QTextStream outStream(&outText), errStream(&errText);
    const int status = cli::RunCommandLine(arguments, outStream, errStream);
    // QTextStream buffers its writes, so the streams are flushed before the strings are copied
    // out.
    outStream.flush();
    errStream.flush();
    if (out)
        *out = outText;
    if (err)
        *err = errText;
    return status;
}

// ---- the boxes ---------------------------------------------------------------

void SearchTest::twoDigitIds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("id");
    // An empty or non-numeric box falls back to 01, while 0 stays 00; only a failed parse gives
    // the default.
    QTest::newRow("one digit") << "7" << "07";
    QTest::newRow("two digits") << "12" << "12";
    QTest::newRow("empty") << "" << "01";
    QTest::newRow("not a number") << "x" << "01";
    QTest::newRow("zero") << "0" << "00";
}

void SearchTest::twoDigitIds()
{
    QFETCH(QString, box);
    QFETCH(QString, id);
    QCOMPARE(TwoDigitId(box), id);
}

void SearchTest::boxesAsASearchStarts_data()
{
    QTest::addColumn<NetworkSearchBoxes>("typed");
    QTest::addColumn<NetworkSearchBoxes>("normalised");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("port");
    // Boxes already in normal form come back unchanged.
    const NetworkSearchBoxes plain{"192", "168", "1", "101", "101", "5001", "01", "01"};
    QTest::newRow("as shown") << plain << plain << "192.168.1" << 5001;
    // A last host below the first is raised to it (200 and 100 become 200 and 200), and the IDs
    // get two digits.
    QTest::newRow("last below first")
        << NetworkSearchBoxes{"192", "168", "1", "200", "100", "5001", "1", "3"}
        << NetworkSearchBoxes{"192", "168", "1", "200", "200", "5001", "01", "03"} << "192.168.1" << 5001;
    // Hosts above 255 are clamped to 255 and empty IDs become 01. The empty port box stays empty
    // in the boxes, while the range still gets port 5001.
    QTest::newRow("above 255") << NetworkSearchBoxes{"10", "0", "0", "300", "300", "", "", ""}
                               << NetworkSearchBoxes{"10", "0", "0", "255", "255", "", "01", "01"} << "10.0.0" << 5001;
    // Empty address boxes take 192.168.1 and host 101. The port box "x" is kept as typed, yet
    // RangeOf gives 5001.
    QTest::newRow("empty boxes") << NetworkSearchBoxes{"", "", "", "", "", "x", "", ""}
                                 << NetworkSearchBoxes{"192", "168", "1", "101", "101", "x", "01", "01"}
                                 << "192.168.1" << 5001;
    // The first three are numbers but not limited.
    QTest::newRow("first box 300") << NetworkSearchBoxes{"300", "007", "1", "5", "9", "4001", "05", "03"}
                                   << NetworkSearchBoxes{"300", "7", "1", "5", "9", "4001", "05", "03"}
                                   << "300.7.1" << 4001;
}

void SearchTest::boxesAsASearchStarts()
{
    QFETCH(NetworkSearchBoxes, typed);
    QFETCH(NetworkSearchBoxes, normalised);
    QFETCH(QString, prefix);
    QFETCH(int, port);
    // Two steps are checked: normalising the boxes, then RangeOf on the result. Each number in the
    // range equals the normalised box's value, and the prefix is the first three boxes joined by
    // dots.
    QCOMPARE(NormalisedForSearch(typed), normalised);
    const NetworkSearchRange range = RangeOf(normalised);
    QCOMPARE(range.prefix, prefix);
    QCOMPARE(range.first, normalised.first.toInt());
    QCOMPARE(range.last, normalised.last.toInt());
    QCOMPARE(int(range.port), port);
    QCOMPARE(range.firstId, normalised.firstId.toInt());
    QCOMPARE(range.lastId, normalised.lastId.toInt());
}

void SearchTest::rangeBoxesWhileTyping_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("newFirst");
    QTest::addColumn<QString>("newLast");
    // While typing in the first box, a last value below it is raised (200 over 100), an emptied
    // first box becomes 101, and leading zeros are dropped (020 to 20).
    QTest::newRow("typed, last raised") << "edited" << "200" << "100" << "200" << "200";
    QTest::newRow("typed, emptied") << "edited" << "" << "50" << "101" << "101";
    QTest::newRow("typed, in order") << "edited" << "020" << "30" << "20" << "30";
    // Leaving the first box clamps it into 1 to 255, keeps an empty box empty, and leaves the last
    // box alone.
    QTest::newRow("first left at 256") << "first left" << "256" << "100" << "255" << "100";
    QTest::newRow("first left at 0") << "first left" << "0" << "100" << "1" << "100";
    QTest::newRow("first left empty") << "first left" << "" << "100" << "" << "100";
    // Leaving the last box clamps it into 1 to 255; if it then lies below the first, the first is
    // lowered to it. For example, 10 and 0 give 1 and 1, and 50 and 40 give 40 and 40.
    QTest::newRow("last left at 300") << "last left" << "10" << "300" << "10" << "255";
    QTest::newRow("last left at 0") << "last left" << "10" << "0" << "1" << "1";
    QTest::newRow("last left below first") << "last left" << "50" << "40" << "40" << "40";
}

void SearchTest::rangeBoxesWhileTyping()
{
    QFETCH(QString, event);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The three functions take the box texts by reference and rewrite them in place; QTEST then
    // compares the changed strings with the row's newFirst and newLast.
    if (event == u"edited")
        FirstValueEdited(first, last);
    else if (event == u"first left")
        FirstValueLeft(first);
    else
        LastValueLeft(first, last);
    QTEST(first, "newFirst");
    QTEST(last, "newLast");
}

// ---- the network search ------------------------------------------------------

void SearchTest::networkSearchFindsEveryController()
{
    // Two answering controllers and one listener that accepts but never answers, all inside a
    // range of 21 addresses.
    LoopbackControllers net;
    QVERIFY(net.AddController(23, "0001", "44000023"));
    QVERIFY(net.AddController(31, "0002", "44000031"));
    QVERIFY(net.AddSilent(27));

    NetworkSearch search;
    QSignalSpy connecting(&search, &NetworkSearch::Connecting);
    const QList<NetworkFind> found = RunNetworkSearch(search, LoopbackRange(20, 40, net.Port(), 1, 2));
    QCOMPARE(found.size(), 2);
    QVERIFY(found.contains(NetworkFind{"127.0.0.23", net.Port(), "01", "44000023"}));
    QVERIFY(found.contains(NetworkFind{"127.0.0.31", net.Port(), "02", "44000031"}));
    // One Connecting signal per address from 20 to 40, whether or not anything listens there.
    QCOMPARE(connecting.size(), 21);
    QVERIFY(!search.WasCancelled());
    // The first ID that answers is confirmed; no other is asked after it.
    QCOMPARE(net.Requests(23), (QStringList{"01AS", "01AU", "01DB"}));
    // The controller at .31 has address 0002, so the search asks 01 first and then 02. Only the
    // answering ID gets the AU and DB requests.
    QCOMPARE(net.Requests(31), (QStringList{"01AS", "02AS", "02AU", "02DB"}));
    // The silent listener is connected to once, even though two IDs are in the range.
    QCOMPARE(net.SilentConnections(27), 1);
}

void SearchTest::networkSearchWithBackwardIdRangeAsksNothing()
{
    LoopbackControllers net;
    QVERIFY(net.AddController(5, "0004"));
    NetworkSearch search;
    // A first ID above the last (5 to 3) finds nothing and sends no request, even to a controller
    // that would answer.
    QVERIFY(RunNetworkSearch(search, LoopbackRange(5, 5, net.Port(), 5, 3)).isEmpty());
    QVERIFY(net.Requests(5).isEmpty());
}

void SearchTest::networkSearchCancelEndsAtOnce()
{
    LoopbackControllers net;
    QVERIFY(net.AddSilent(9));
    NetworkSearch search;
    QSignalSpy finished(&search, &NetworkSearch::Finished);
    QSignalSpy probing(&search, &NetworkSearch::Probing);
    // A silent address asked 99 IDs twice would hold the search for over a minute.
    search.Start(LoopbackRange(9, 9, net.Port(), 1, 99));
    // Waits until the first probe is under way, so Cancel arrives in the middle of an exchange.
    QVERIFY(probing.wait(kSearchWaitMs));
    search.Cancel();
    // Finished has been emitted exactly once by the time Cancel returns, so the search does not
    // stop in some later event.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!search.IsRunning());
    QVERIFY(search.WasCancelled());
    // One Probing signal in all: no further ID was tried after Cancel.
    QCOMPARE(probing.size(), 1);
}

// ---- the serial search -------------------------------------------------------

void SearchTest::serialSearchOrder()
{
    // Ports and modes from the last of their lists to the first, IDs upwards;
    // none of these ports can be opened, so each is passed over at once.
    for (const char *name : {"COM1", "COM2", "COM10"})
        MapMissing(QLatin1String(name));
    // Five ports, two modes and IDs 1 to 2; COMX and COM0 have no mapping.
    SerialSearchPlan plan{{"COM1", "COM10", "COM2", "COMX", "COM0"}, {"9600,n,8,1", "19200,e,8,1"}, 1, 2};
    Recorder recorder;
    SerialSearch serial;
    // A search that finds nothing returns an empty optional.
    QVERIFY(!serial.Run(plan, recorder));
    // PortSelected reports all five ports in reverse list order, mapped or not.
    QCOMPARE(recorder.ports, (QStringList{"COM0", "COMX", "COM2", "COM10", "COM1"}));
    // The three mapped ports each get probes even though their path cannot be opened, while COMX
    // and COM0 get none: 3 ports times 2 modes times 2 IDs gives 12.
    QCOMPARE(recorder.probes.size(), 3 * 2 * 2);
    // Within a port, the modes run from last to first, and each mode asks 01 and then 02 before
    // the next mode starts.
    QCOMPARE(recorder.probes.mid(0, 5), (QStringList{"COM2 19200,e,8,1 01", "COM2 19200,e,8,1 02", "COM2 9600,n,8,1 01",
                                                     "COM2 9600,n,8,1 02", "COM10 19200,e,8,1 01"}));

    // IDs 05 to 03: nothing is asked.
    plan.firstId = 5;
    plan.lastId = 3;
    Recorder none;
    // The same SerialSearch object runs the changed plan.
    QVERIFY(!serial.Run(plan, none));
    QVERIFY(none.probes.isEmpty());
}

void SearchTest::serialSearchFindsControllerOnMappedPort()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    // COM2 holds a controller that answers nothing addressed to 01; COM10
    // one at 0001. COM2 comes first and is asked three times per mode.
    for (const QByteArray address : {"0009", "0001"}) {
        // Each controller gets a copy of its own identity with only the address changed: 0009
        // first, then 0001.
        m_controllers.push_back(std::make_unique<sim::VirtualController>());
        sim::ControllerIdentity identity = m_controllers.back()->State().identity;
        identity.address = address;
        m_controllers.back()->SetIdentity(identity);
        // The server is built after SetIdentity, on the controller the vector now owns.
        m_servers.push_back(std::make_unique<sim::SimServer>(*m_controllers.back()));
    }
    // m_servers[0] serves address 0009 and m_servers[1] serves 0001.
    QVERIFY(MapPty(QStringLiteral("COM2"), *m_servers[0]));
    QVERIFY(MapPty(QStringLiteral("COM10"), *m_servers[1]));
    MapMissing(QStringLiteral("COM1"));

    // IDs 1 to 1: only 01 is ever asked.
    const SerialSearchPlan plan{{"COM1", "COM10", "COM2"}, {"9600,n,8,1", "19200,e,8,1"}, 1, 1};
    Recorder recorder;
    SerialSearch serial;
    const std::optional<SerialFind> found = serial.Run(plan, recorder);
    QVERIFY(found);
    QCOMPARE(found->port, QStringLiteral("COM10"));
    // 19200,e,8,1 is last in the mode list, so it is tried first on COM10 and answers.
    QCOMPARE(found->mode, QStringLiteral("19200,e,8,1"));
    // The ID comes back as two digits, although the controller's address is 0001.
    QCOMPARE(found->deviceId, QByteArray("01"));
    // COM1 is never selected because the search stops at COM10, which comes before it in reverse
    // order.
    QCOMPARE(recorder.ports, (QStringList{"COM2", "COM10"}));
    // Three unanswered probes in each mode on COM2, then the answers on COM10.
    QCOMPARE(Requests(*m_controllers[0]), QStringList(6, QStringLiteral("01AU")));
    QCOMPARE(Requests(*m_controllers[1]), (QStringList{"01AU", "01DB"}));
    // After a find the shared link is left closed.
    QVERIFY(!Link().IsOpen());
#endif
}

void SearchTest::serialSearchRefusedProbeIsNoController()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    m_controllers.push_back(std::make_unique<sim::VirtualController>());
    m_servers.push_back(std::make_unique<sim::SimServer>(*m_controllers.back()));
    sim::FaultOptions faults;
    // Makes the server refuse the AU request, so the probe gets a reply but no controller.
    faults.refusals.insert("AU", 'A');
    m_servers.back()->SetFaults(faults);
    QVERIFY(MapPty(QStringLiteral("COM4"), *m_servers.back()));
    Recorder recorder;
    SerialSearch serial;
    QVERIFY(!serial.Run({{"COM4"}, {"19200,e,8,1"}, 1, 1}, recorder));
    // The refused AU is asked three times in the one mode, and no DB follows.
    QCOMPARE(Requests(*m_controllers.back()), (QStringList{"01AU", "01AU", "01AU"}));
#endif
}

void SearchTest::serialSearchCancelSendsNothingMore()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    // Silent to 01 in every mode: 16 modes would take 24 seconds.
    m_controllers.push_back(std::make_unique<sim::VirtualController>());
    sim::ControllerIdentity identity = m_controllers.back()->State().identity;
    identity.address = "0009";
    m_controllers.back()->SetIdentity(identity);
    m_servers.push_back(std::make_unique<sim::SimServer>(*m_controllers.back()));
    QVERIFY(MapPty(QStringLiteral("COM5"), *m_servers.back()));
    SerialSearch serial;
    Recorder recorder;
    // The hook only schedules Cancel 100 ms later, so Cancel runs from the event loop while the
    // first exchange is still waiting for an answer.
    recorder.onFirstProbe = [&] { QTimer::singleShot(100, [&] { serial.Cancel(); }); };
    // SerialSearchModes() supplies the full mode list the comment above counts.
    QVERIFY(!serial.Run({{"COM5"}, SerialSearchModes(), 1, 1}, recorder));
    QVERIFY(serial.Cancelled());
    // The exchange under way when Cancel came was its last.
    QCOMPARE(recorder.probes.size(), 1);
    // A single AU reached the controller, so the repeats that a silent port otherwise gets were
    // cut short.
    QCOMPARE(Requests(*m_controllers.back()), QStringList{QStringLiteral("01AU")});
#endif
}

// ---- doralix-cli ---------------------------------------------------------------

void SearchTest::cliNetworkSearch()
{
    LoopbackControllers net;
    // The controller at .200 is added before the one at .12, yet the output below lists .12 first.
    QVERIFY(net.AddController(200, "0003", "44000200"));
    QVERIFY(net.AddController(12, "0001", "44000012"));
    QVERIFY(net.AddSilent(100));
    const QString port = QString::number(net.Port());
    QString out, err;
    // Every host from 1 to 254 is asked IDs 1 to 3.
    QCOMPARE(Cli({"search", "tcp", "127.0.0.1-254", "--port", port, "--ids", "1-3"}, &out, &err), 0);
    // In address order, one line each.
    QCOMPARE(out, QStringLiteral("127.0.0.12:%1 tcp 01 44000012\n127.0.0.200:%1 tcp 03 44000200\n").arg(port));
    // Hosts 13 to 99 hold nothing, and the silent listener at 100 lies outside them. The result is
    // status 1, no output and one line on err.
    QCOMPARE(Cli({"search", "tcp", "127.0.0.13-99", "--port", port}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QCOMPARE(err, QStringLiteral("search: no controller found\n"));
}

void SearchTest::cliSerialSearch()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    m_controllers.push_back(std::make_unique<sim::VirtualController>());
    sim::ControllerIdentity identity = m_controllers.back()->State().identity;
    identity.address = "0002";
    m_controllers.back()->SetIdentity(identity);
    m_servers.push_back(std::make_unique<sim::SimServer>(*m_controllers.back()));
    // COM7 is mapped in the cleared store, so the CLI resolves it through SerialPorts/COM7.
    QVERIFY(MapPty(QStringLiteral("COM7"), *m_servers.back()));
    QString out, err;
    QCOMPARE(Cli({"search", "serial", "--port", "COM7", "--mode", "9600,n,8,1", "--ids", "1-2"}, &out, &err), 0);
    // The port as named, the mode, ID 02 and the controller's identity string.
    QCOMPARE(out, QStringLiteral("COM7 9600,n,8,1 02 44000001\n"));
    // A device path, in every mode: the last mode of the list answers first.
    QCOMPARE(Cli({"search", "serial", "--port", m_servers.back()->PtyLink(), "--ids", "2"}, &out, &err), 0);
    // The device path is printed exactly as it was given.
    QCOMPARE(out, m_servers.back()->PtyLink() + QStringLiteral(" 921600,e,8,1 02 44000001\n"));
    // ID 3 alone gets no answer: status 1 and nothing printed.
    QCOMPARE(Cli({"search", "serial", "--port", "COM7", "--mode", "9600,n,8,1", "--ids", "3"}, &out, &err), 1);
    QVERIFY(out.isEmpty());
#endif
}

void SearchTest::cliUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row is malformed. For example, "127.0.0" has only three numbers, "9-3" runs backwards,
    // --mode is refused for tcp, and COM99 has no mapping in the cleared store.
    QTest::newRow("no kind") << QStringList{"search"};
    QTest::newRow("unknown kind") << QStringList{"search", "udp"};
    QTest::newRow("no range") << QStringList{"search", "tcp"};
    QTest::newRow("three numbers") << QStringList{"search", "tcp", "127.0.0"};
    QTest::newRow("backward range") << QStringList{"search", "tcp", "127.0.0.9-3"};
    QTest::newRow("above 255") << QStringList{"search", "tcp", "127.0.0.1-256"};
    QTest::newRow("port 0") << QStringList{"search", "tcp", "127.0.0.1", "--port", "0"};
    QTest::newRow("ids above 99") << QStringList{"search", "tcp", "127.0.0.1", "--ids", "1-100"};
    QTest::newRow("option without value") << QStringList{"search", "tcp", "127.0.0.1", "--ids"};
    QTest::newRow("mode on tcp") << QStringList{"search", "tcp", "127.0.0.1", "--mode", "all"};
    QTest::newRow("bad mode") << QStringList{"search", "serial", "--port", "/dev/null", "--mode", "fast"};
    QTest::newRow("unknown COM") << QStringList{"search", "serial", "--port", "COM99"};
}

void SearchTest::cliUsage()
{
    QFETCH(QStringList, arguments);
    QString out, err;
    // Every malformed line gives status 2 and the search usage on err.
    QCOMPARE(Cli(arguments, &out, &err), 2);
    QVERIFY(err.contains(QLatin1String("usage: doralix-cli search")));
}

QTEST_GUILESS_MAIN(SearchTest)
#include "test_search.moc"
