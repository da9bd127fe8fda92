// The controller clock and maintenance commands without the window: the
// date/time layout, the QB/AB choice, the set-clock request, and the
// exchanges against a virtual controller over UDP; and doralix-cli's
// identify and clock verbs, run as a separate program against a virtual
// controller over TCP, UDP and a pseudo-terminal.

#include "link/device_link.h"
#include "shell/clock/device_clock.h"
#include "shell/clock/maintenance_commands.h"
#include "shell/clock/number_text.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include "support/cli_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;
using namespace doralix::sim;

// Tests the controller clock and maintenance commands against a VirtualController that a SimServer
// answers for, with a fresh controller, server and shared Link() built in init and torn down in
// cleanup for every test. The pure layout, command and address functions run from data rows. The
// exchange tests read back what the controller received through RequestsReceived, and they use
// FaultOptions on the server to make chosen commands refused or silent. The CLI tests start the
// program named by DORALIX_CLI through Cli. Connection opens an extra TCP listener or
// pseudo-terminal on the same server and returns the matching options, so the CLI and the
// in-process link reach the same controller.
class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatsDeviceClock_data();
    void formatsDeviceClock();
    void formatsPcClock();
    void choosesClockRead_data();
    void choosesClockRead();
    void buildsSetClockRequest();
    void numbersAndAddresses_data();
    void numbersAndAddresses();

    void readsClockFromController();
    void failedReadGivesUpAfterThirtyAttempts();
    void clockSettingSendsThirtyRequests();
    void loopTestCountsFailures();
    void restartAndSpeedCommands();
    void setsAddressBySerialNumber();

    void cliIdentifies_data();
    void cliIdentifies();
    void cliClockGetAndSync();
    void cliClockFailures_data();
    void cliClockFailures();

private:
    QStringList RequestsReceived() const;
    // Runs doralix-cli while this event loop keeps the controller answering.
    using CliRun = doralix::test::CliRun;
    CliRun Cli(const QStringList &arguments);
    // The CLI's connection options for the controller over `transport`.
    QStringList Connection(const QString &transport);
    // Replaces only the address and version of the controller's current identity, so its serial
    // number and other fields stay as they were.
    void SetIdentity(const QByteArray &address, const QByteArray &version);

    std::unique_ptr<VirtualController> m_controller;
    std::unique_ptr<SimServer> m_server;
    // One directory for the whole test object; every serial run links its pseudo-terminal at the
    // same "com" path inside it.
    QTemporaryDir m_ptyDir;
};

void ClockTest::init()
{
    m_controller = std::make_unique<VirtualController>();
    // The server keeps a reference to the controller, so the controller must exist first and
    // outlive it.
    m_server = std::make_unique<SimServer>(*m_controller);
    // Port 0 lets the system pick a free port, which UdpPort then reports for the link and the
    // CLI.
    QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
    QVERIFY(Link().OpenUdpLink(QStringLiteral("127.0.0.1"), m_server->UdpPort(), 0));
    // Every expected request in the exchange tests starts with this 0001 address.
    Link().SetCurrentDeviceId("0001");
}

void ClockTest::cleanup()
{
    // The link is closed before the server and controller go, so no exchange is still aimed at
    // them; the server goes before the controller it refers to.
    Link().CloseLink();
    m_server.reset();
    m_controller.reset();
}

QStringList ClockTest::RequestsReceived() const
{
    QStringList requests;
    // Replies in the log are skipped; the requests keep their log order and are decoded as
    // Latin-1.
    for (const LogEntry &entry : m_controller->Log())
        if (entry.direction == "request")
            requests << QString::fromLatin1(entry.text);
    return requests;
}

void ClockTest::formatsDeviceClock_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("20151126140509") << QStringLiteral("2015/11/26   14:05:09");
    QTest::newRow("blanks around") << QByteArray(" 20151126140509 ") << QStringLiteral("2015/11/26   14:05:09");
    // Missing fields come out empty while the separators stay: "2015112614" has date and hour
    // only, giving "2015/11/26   14::".
    QTest::newRow("short reply") << QByteArray("2015112614") << QStringLiteral("2015/11/26   14::");
    // An empty reply leaves only the separators and blanks.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("//   ::");
}

void ClockTest::formatsDeviceClock()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    QCOMPARE(FormatDeviceClock(reply), shown);
}

void ClockTest::formatsPcClock()
{
    QCOMPARE(FormatClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9))), QStringLiteral("2015/11/26   14:05:09"));
    // Single-digit month, day and time fields are zero-padded to two digits.
    QCOMPARE(FormatClock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("2026/01/02   03:04:05"));
}

void ClockTest::choosesClockRead_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("letters");
    // By these rows, QB is chosen when the version holds "qx840" or "v6" in any letter case; "V 6"
    // with a blank and an empty version both fall back to AB.
    QTest::newRow("QX840") << QStringLiteral("QX840 V1.00") << QByteArray("QB");
    QTest::newRow("lower-case v6") << QStringLiteral("xv6.1") << QByteArray("QB");
    QTest::newRow("qx840 lower case") << QStringLiteral("qx840") << QByteArray("QB");
    QTest::newRow("V5") << QStringLiteral("V5.20") << QByteArray("AB");
    QTest::newRow("V6 split by a blank") << QStringLiteral("V 6") << QByteArray("AB");
    QTest::newRow("empty panel") << QString() << QByteArray("AB");
}

void ClockTest::choosesClockRead()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, letters);
    QCOMPARE(ClockReadCommand(version), letters);
}

void ClockTest::buildsSetClockRequest()
{
    // The request is the device address, then AA, then the time as yyyyMMddhhmmss with no
    // separators.
    QCOMPARE(SetClockRequest("0001", QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9))),
             QByteArray("0001AA20151126140509"));
    QCOMPARE(SetClockRequest("0012", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QByteArray("0012AA20261231235958"));
}

void ClockTest::numbersAndAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("address");
    // Short numbers are padded to four digits, longer ones kept whole, blanks trimmed, and text
    // that is not a number, or is empty, falls back to 0001.
    QTest::newRow("short") << QStringLiteral("7") << QByteArray("0007");
    QTest::newRow("four digits") << QStringLiteral("0012") << QByteArray("0012");
    QTest::newRow("five digits") << QStringLiteral("12345") << QByteArray("12345");
    QTest::newRow("not a number") << QStringLiteral("abc") << QByteArray("0001");
    QTest::newRow("empty") << QString() << QByteArray("0001");
    QTest::newRow("blanks") << QStringLiteral(" 5 ") << QByteArray("0005");
}

void ClockTest::numbersAndAddresses()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, address);
    QCOMPARE(AddressFromText(text), address);
}

void ClockTest::readsClockFromController()
{
    const QDateTime clock(QDate(2015, 11, 26), QTime(14, 5, 9));
    m_controller->SetClock(clock);
    // The version callback names a QX840, so the read goes out as QB, and one answered request is
    // enough.
    const auto shown = ReadClockExchanges([] { return QStringLiteral("QX840 V1.00"); });
    QVERIFY(shown);
    // The virtual clock runs on; only the date and the hour are certain.
    QVERIFY2(shown->startsWith(QStringLiteral("2015/11/26   14:0")), qPrintable(*shown));
    QCOMPARE(RequestsReceived(), QStringList{QStringLiteral("0001QB")});
}

void ClockTest::failedReadGivesUpAfterThirtyAttempts()
{
    // Refusals come back at once, so thirty failed attempts are quick.
    FaultOptions faults;
    // Every AB is refused with the letter A, and the version "05.20-01" selects AB, so each of the
    // thirty attempts fails and no clock text comes back.
    faults.refusals.insert("AB", 'A');
    m_server->SetFaults(faults);
    QVERIFY(!ReadClockExchanges([] { return QStringLiteral("05.20-01"); }));
    QCOMPARE(RequestsReceived().size(), 30);
}

void ClockTest::clockSettingSendsThirtyRequests()
{
    const QDateTime when(QDate(2015, 11, 26), QTime(14, 5, 9));
    // The returned count of accepted settings equals kClockSetSends; each of these requests
    // carries the same moment because the callback always returns it.
    QCOMPARE(SendClockSettings([&] { return when; }), kClockSetSends);
    const QStringList requests = RequestsReceived();
    QCOMPARE(requests.size(), kClockSetSends);
    for (const QString &request : requests)
        QCOMPARE(request, QStringLiteral("0001AA20151126140509"));
    // The controller took the time: its clock now reads that moment (give or take a second).
    QVERIFY(qAbs(m_controller->Clock().secsTo(when)) <= 2);
}

void ClockTest::loopTestCountsFailures()
{
    // Text that is not a number gives the default of 10 loops, while an explicit 0 is kept.
    QCOMPARE(LoopCountFromText(QStringLiteral("abc")), 10);
    QCOMPARE(LoopCountFromText(QStringLiteral("0")), 0);
    QCOMPARE(LoopCountFromText(QStringLiteral("25")), 25);

    QList<int> started;
    LoopTestReport report;
    report.exchangeStarted = [&](int k) { started << k; };
    // The result is the failure count; exchangeStarted gets the 1-based number of each exchange,
    // and each exchange sends one AB.
    QCOMPARE(RunLoopTest(3, report), 0);
    QCOMPARE(started, (QList<int>{1, 2, 3}));
    QCOMPARE(RequestsReceived(), (QStringList{QStringLiteral("0001AB"), QStringLiteral("0001AB"), QStringLiteral("0001AB")}));

    FaultOptions faults;
    // Refusing AB with B makes every loop exchange fail, so errorCounted sees the running total 1,
    // then 2.
    faults.refusals.insert("AB", 'B');
    m_server->SetFaults(faults);
    QList<int> counted;
    report.errorCounted = [&](int errors) { counted << errors; };
    QCOMPARE(RunLoopTest(2, report), 2);
    QCOMPARE(counted, (QList<int>{1, 2}));
    // Zero loops exchange nothing and count zero failures.
    QCOMPARE(RunLoopTest(0, report), 0);
}

void ClockTest::restartAndSpeedCommands()
{
    QCOMPARE(RestartController(RestartKind::Reboot), kGoodReply);
    QCOMPARE(RestartController(RestartKind::Initialise), kGoodReply);
    // Reboot sends AR00 and Initialise sends AR01.
    QCOMPARE(RequestsReceived(), (QStringList{QStringLiteral("0001AR00"), QStringLiteral("0001AR01")}));
    // Clearing the log leaves only the silent case's requests for the last comparison.
    m_controller->ClearLog();

    // Speed commands are built without the address prefix.
    QCOMPARE(SerialSpeedCommand(SerialSpeed::Fast115200NoParity), QByteArray("AE001400"));
    QCOMPARE(SerialSpeedCommand(SerialSpeed::Normal19200EvenParity), QByteArray("AE001002"));

    // A controller that does not answer is asked three times.
    FaultOptions faults;
    faults.silentCommands.insert("AR");
    m_server->SetFaults(faults);
    QCOMPARE(RestartController(RestartKind::Reboot), kNoReply);
    QCOMPARE(RequestsReceived(), QStringList(3, QStringLiteral("0001AR00")));
}

void ClockTest::setsAddressBySerialNumber()
{
    // The serial number comes from the controller's own state, so the request matches whatever
    // identity it holds.
    const QByteArray serial = m_controller->State().identity.serialNumber;
    QCOMPARE(SetAddressBySerial(serial, "0007"), kGoodReply);
    QCOMPARE(m_controller->Address(), QByteArray("0007"));
    // The request goes to address 0000 and carries the serial number followed by the new address;
    // the controller then answers at 0007.
    QCOMPARE(RequestsReceived(), QStringList{QStringLiteral("0000AV") + QString::fromLatin1(serial) + QStringLiteral("0007")});
}

ClockTest::CliRun ClockTest::Cli(const QStringList &arguments)
{
    QProcess process;
    // The path comes from the DORALIX_CLI environment variable; if it is unset or wrong,
    // waitForStarted fails below.
    process.start(qEnvironmentVariable("DORALIX_CLI"), arguments);
    CliRun run;
    // qWaitFor keeps this event loop turning while the CLI runs, which is what lets the in-process
    // server answer it.
    if (!process.waitForStarted(5000)
        || !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
        // If the program fails to start or exceeds 60 seconds, it is killed and reaped, and the
        // run comes back as CliRun was constructed.
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLatin1(process.readAllStandardOutput());
    run.err = QString::fromLatin1(process.readAllStandardError());
    return run;
}

QStringList ClockTest::Connection(const QString &transport)
{
    if (transport == u"tcp") {
        // The TCP listener opens only when a test asks for TCP, on a system-chosen port; qFatal
        // stops the whole test program.
        if (!m_server->ListenTcp(QHostAddress::LocalHost, 0))
            qFatal("no TCP port");
        return {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(m_server->TcpPort())};
    }
    if (transport == u"udp")
        return {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:%1:0").arg(m_server->UdpPort())};
    // Any transport other than tcp or udp is taken to be the serial line over a pseudo-terminal.
    const QString link = m_ptyDir.filePath(QStringLiteral("com"));
    if (!m_server->OpenPty(link))
        qFatal("no pseudo-terminal");
    return {QStringLiteral("--serial"), link};
}

void ClockTest::SetIdentity(const QByteArray &address, const QByteArray &version)
{
    sim::ControllerIdentity identity = m_controller->State().identity;
    identity.address = address;
    identity.version = version;
    m_controller->SetIdentity(identity);
}

void ClockTest::cliIdentifies_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("requests");
    // The controller is at 0005. TCP and the serial line find the address
    // themselves; UDP is told it, as the window's UDP page is.
    // 0005DB before 0005AS is the link's fence: 0001AS went unanswered, so
    // before another AS goes out the line is shown clean of a late reply to it.
    const QStringList found = {"0000AC", "0005DB", "0005AS", "0000AV44000001", "0005DB", "0005AF01", "0005QB"};
    // Requests to 0001 go unanswered because the controller sits at 0005: TCP tries 0001AS three
    // times before searching, and the serial row expects two.
    QTest::newRow("tcp") << "tcp" << QStringList{} << QStringList{"0001AS", "0001AS", "0001AS"} + found;
    // Told --id 5, UDP asks 0005AS straight away and skips the search requests.
    QTest::newRow("udp") << "udp" << QStringList{"--id", "5"}
                         << QStringList{"0005AS", "0005DB", "0005AF01", "0005QB"};
#ifdef Q_OS_UNIX
    QTest::newRow("serial") << "serial" << QStringList{} << QStringList{"0001AS", "0001AS"} + found;
#endif
}

void ClockTest::cliIdentifies()
{
    QFETCH(QString, transport);
    QFETCH(QStringList, options);
    QFETCH(QStringList, requests);
    SetIdentity("0005", "QX840 V1.00");
    // The fixed clock lets the fourth output line be checked up to the tens of minutes.
    m_controller->SetClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9)));
    const CliRun run = Cli(Connection(transport) + options + QStringList{"identify"});
    // The error text is compared first, so a failing run shows its message.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    // The serial number is the virtual controller's own, kept by SetIdentity and also sent in the
    // 0000AV request of the search.
    QCOMPARE(lines.mid(0, 3), (QStringList{"address: 0005", "serial-number: 44000001", "version: QX840 V1.00"}));
    QVERIFY2(lines.value(3).startsWith(u"clock: 2015/11/26   14:0"), qPrintable(run.out));
    QCOMPARE(RequestsReceived(), requests);
}

void ClockTest::cliClockGetAndSync()
{
    // Connection is called once, so both CLI runs use the same TCP listener.
    const QStringList connection = Connection(QStringLiteral("tcp"));
    m_controller->SetClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9)));
    CliRun run = Cli(connection + QStringList{"clock", "get"});
    QCOMPARE(run.exitCode, 0);
    // A clock get prints exactly one line.
    QVERIFY2(run.out.startsWith(u"clock: 2015/11/26   14:0") && run.out.count(u'\n') == 1, qPrintable(run.out));

    m_controller->ClearLog();
    run = Cli(connection + QStringList{"clock", "sync"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(u"accepted: 30 of 30\nclock: "), qPrintable(run.out));
    // Sync sends the PC's current time, so the controller's clock must be within 2 seconds of now.
    QVERIFY(qAbs(m_controller->Clock().secsTo(QDateTime::currentDateTime())) <= 2);
    // After the identification: 30 settings, then the clock read back.
    const QStringList requests = RequestsReceived();
    // Only the last 31 requests are checked, since the identification before them is covered by
    // cliIdentifies.
    const QStringList tail = requests.mid(requests.size() - 31);
    for (int i = 0; i < 30; ++i)
        QVERIFY2(tail[i].startsWith(u"0001AA") && tail[i].size() == 20, qPrintable(tail[i]));
    QCOMPARE(tail.last(), QStringLiteral("0001AB"));
}

void ClockTest::cliClockFailures_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QString>("message");
    // The faults column names the command to refuse, and an empty one means no faults; with --id 7
    // no answer comes, because the controller answers at 0001, as init's exchanges show.
    QTest::newRow("wrong address over UDP") << QStringList{"--id", "7", "identify"} << QString()
                                            << "identify: no controller answered with its serial number (is --id its address?)\n";
    QTest::newRow("clock refused") << QStringList{"clock", "get"} << "AB"
                                   << "clock get: the controller's clock could not be read\n";
    QTest::newRow("setting refused") << QStringList{"clock", "sync"} << "AA"
                                     << "clock sync: the controller took none of the settings\n";
    QTest::newRow("bad sub-command") << QStringList{"clock", "set"} << QString()
                                     << "usage: doralix-cli CONNECTION clock get|sync\n";
}

void ClockTest::cliClockFailures()
{
    QFETCH(QStringList, command);
    QFETCH(QString, faults);
    QFETCH(QString, message);
    if (!faults.isEmpty()) {
        FaultOptions options;
        // The named command is refused with the letter A on every attempt.
        options.refusals.insert(faults.toLatin1(), 'A');
        m_server->SetFaults(options);
    }
    const CliRun run = Cli(Connection(QStringLiteral("udp")) + command);
    QCOMPARE(run.err, message);
    // The usage error for an unknown clock sub-command exits with 2, and every other failure here
    // exits with 1.
    QCOMPARE(run.exitCode, command.value(1) == u"set" ? 2 : 1);
}

QTEST_MAIN(ClockTest)
#include "test_clock.moc"
