// The log: nothing from the doralix categories unless switched on; with the
// link's debug level on, every exchange shows its request and reply frames;
// --verbose on doralix-cli and doralix-sim logs on standard error and
// leaves standard output as it was.

#include "link/command_index.h"
#include "link/device_link.h"
#include "link/frame_dump.h"
#include "platform/log_output.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "support/cli_run.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace doralix;

namespace {

// Every wait in this file uses kWaitMs as its upper limit.
constexpr int kWaitMs = 5000; // only reached when a test fails

// Every message of a doralix category as "category type: text".
QStringList g_logged;

// The message handler keeps only messages whose category starts with "doralix.", formatted like
// "doralix.link debug: exchange ...". A null category counts as empty and is dropped. kTypes
// follows QtMsgType's order: debug, warning, critical, fatal, info.
void Capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const char *const kTypes[] = {"debug", "warning", "critical", "fatal", "info"};
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (category.startsWith(u"doralix."))
        g_logged << QStringLiteral("%1 %2: %3").arg(category, QLatin1String(kTypes[type]), message);
}

// The lines holding `fragment`.
QStringList Holding(const QString &fragment)
{
    QStringList lines;
    for (const QString &line : g_logged) {
        if (line.contains(fragment))
            lines << line;
    }
    return lines;
}

// This is the simulator program from the environment. When it is empty, the program test is
// skipped.
QString SimProgram() { return qEnvironmentVariable("DORALIX_SIM"); }

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts its own controller and server on a free local TCP port (port 0) and
    // connects the shared link before capturing. Clearing g_logged and installing Capture after
    // the connection keeps connect messages out of what the tests compare.
    void init()
    {
        m_controller = std::make_unique<sim::VirtualController>();
        m_server = std::make_unique<sim::SimServer>(*m_controller);
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QSignalSpy connected(&Link(), &DeviceLink::TcpConnected);
        Link().OpenTcpLink(QStringLiteral("127.0.0.1"), m_server->TcpPort());
        QVERIFY(connected.wait(kWaitMs));
        g_logged.clear();
        m_previousHandler = qInstallMessageHandler(Capture);
    }

    // The previous handler and the default filter rules are restored first. The link closes before
    // the server and controller it talks to are destroyed, and the server goes before the
    // controller it refers to.
    void cleanup()
    {
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::setFilterRules({});
        Link().CloseLink();
        m_server.reset();
        m_controller.reset();
    }

    // rules are category filter rules. With none, no doralix message may appear. badChecksum
    // corrupts every reply's checksum, and the "info" row checks that the failure is logged at
    // info level while no debug line appears.
    void exchangeInTheLog_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("badChecksum");
        // Fragments each found in some message; {request} and {reply} stand
        // for the dumps of the frames that went over the line.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("off by default") << QString() << false << QStringList{} << QStringList{"doralix."};
        QTest::newRow("link debug: both frames")
            << "doralix.link.debug=true" << false
            << QStringList{"doralix.link debug: exchange 0001DB: 1 good reply in ", "; request {request}; reply {reply}"}
            << QStringList{"doralix.simulator"};
        QTest::newRow("verbose: link and simulator")
            << QString::fromLatin1(kVerboseLoggingRules) << false
            << QStringList{"doralix.link debug: exchange 0001DB: 1 ", "request {request}",
                           "doralix.simulator debug: request tcp 0001DB", "doralix.simulator debug: reply tcp 0001DB"}
            << QStringList{};
        QTest::newRow("checksum failure at info level")
            << "doralix.link.info=true" << true
            << QStringList{"doralix.link info: the reply to 0001DB failed its checksum: 03 "}
            << QStringList{"debug:"};
    }

    void exchangeInTheLog()
    {
        QFETCH(QString, rules);
        QFETCH(bool, badChecksum);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        sim::FaultOptions faults;
        // A probability of 1.0 corrupts every reply, so the exchange must end with kChecksumError
        // rather than kGoodReply.
        faults.badCrcProbability = badChecksum ? 1.0 : 0.0;
        m_server->SetFaults(faults);
        QLoggingCategory::setFilterRules(rules);

        const QByteArray request = QByteArray("0001") + cmd::ReadVersion;
        const TransactionReply reply = Link().Transact(request, int(request.size()));
        QCOMPARE(reply.result, badChecksum ? kChecksumError : kGoodReply);

        // The dumps are computed the same way the log is expected to show them. The reply is
        // rebuilt from the last text the controller logged as served.
        const QString requestDump = FrameDump(EncodeRequest(request));
        const QList<sim::LogEntry> &served = m_controller->Logger().Entries();
        QVERIFY(!served.isEmpty());
        const QString replyDump = FrameDump(EncodeReply(served.last().text));
        // fragment is taken by value so the placeholders can be replaced in each copy without
        // changing the data row.
        for (QString fragment : expected) {
            fragment.replace(QLatin1String("{request}"), requestDump).replace(QLatin1String("{reply}"), replyDump);
            QVERIFY2(!Holding(fragment).isEmpty(), qPrintable(fragment + "\nnot in:\n" + g_logged.join(u'\n')));
        }
        for (const QString &fragment : absent)
            QVERIFY2(Holding(fragment).isEmpty(), qPrintable(Holding(fragment).join(u'\n')));
    }

    void verboseProgramsLogOnStandardError()
    {
        if (SimProgram().isEmpty() || qEnvironmentVariableIsEmpty("DORALIX_CLI"))
            QSKIP("DORALIX_SIM or DORALIX_CLI is not set");
        QProcess sim;
        sim.start(SimProgram(), {"--tcp", "0", "--verbose"});
        QVERIFY(sim.waitForStarted(kWaitMs));
        while (!sim.canReadLine())
            QVERIFY(sim.waitForReadyRead(kWaitMs));
        const QString ready = QString::fromLatin1(sim.readLine()).trimmed();
        const QRegularExpressionMatch port = QRegularExpression(R"(\btcp 127\.0\.0\.1:(\d+)$)").match(ready);
        QVERIFY2(port.hasMatch(), qPrintable(ready));
        const QStringList connection{"--tcp", "127.0.0.1:" + port.captured(1)};

        const test::CliRun quiet = test::RunCli(connection + QStringList{"identify"});
        const test::CliRun verbose = test::RunCli(connection + QStringList{"--verbose", "identify"});
        QCOMPARE(quiet.exitCode, 0);
        // The quiet run writes nothing to standard error, so every line of verbose.err comes from
        // --verbose.
        QCOMPARE(quiet.err, QString());
        QCOMPARE(verbose.exitCode, 0);
        QCOMPARE(verbose.out, quiet.out);

        // Each exchange line shows the frame that was sent for its request.
        static const QRegularExpression kExchange(
            R"(doralix\.link debug: exchange (\S+): 1 good reply in \d+ us; request ([0-9A-F ]+) \| )");
        int exchanges = 0;
        for (const QString &line : verbose.err.split(u'\n')) {
            const QRegularExpressionMatch m = kExchange.match(line);
            if (!m.hasMatch())
                continue;
            ++exchanges;
            // The logged request bytes must equal EncodeRequest of the logged command, written as
            // uppercase hex pairs separated by single spaces.
            QCOMPARE(m.captured(2), QString::fromLatin1(EncodeRequest(m.captured(1).toLatin1()).toHex(' ').toUpper()));
        }
        QVERIFY2(exchanges > 0, qPrintable(verbose.err));

        sim.terminate();
        QVERIFY(sim.waitForFinished(kWaitMs));
        // The ready line was already consumed by readLine, so any further stdout would break this
        // comparison. Only standard error carries the simulator's debug lines.
        QCOMPARE(sim.readAllStandardOutput(), QByteArray());
        QVERIFY(sim.readAllStandardError().contains(" doralix.simulator debug: request tcp 0001"));
    }

private:
    std::unique_ptr<sim::VirtualController> m_controller;
    std::unique_ptr<sim::SimServer> m_server;
    QtMessageHandler m_previousHandler = nullptr;
};

QTEST_GUILESS_MAIN(TestLogging)
#include "test_logging.moc"
