// doralix-cli's single-card sub-commands as a user runs them: a separate
// process against doralix-sim (its own process too) over TCP, UDP and a
// pseudo-terminal named as a COM port. Enrolment prints each learnt card as
// it arrives and always ends with the stop command, Ctrl+C included; the
// controller's request log shows what it received.

#include "platform/settings_store.h"
#include "support/cli_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace doralix;
using doralix::test::AddTransportRows;
using doralix::test::CliRun;
using doralix::test::FinishCli;
using doralix::test::RunCli;

namespace {

// Upper bound for every wait on a child process in this file: the start, the simulator's first
// output line, the CLI's first printed card and, through the helpers, its finish.
constexpr int kWaitMs = 10000;
// Longer than the 300 ms poll, so every card held at the reader is seen by a poll.
constexpr char kReaderInterval[] = "700";
// The exact request the log must end with when an enrolment stops. It has no digits after the
// letters, so it differs from a start request such as "0001HM0000", and Requests("HM") catches
// both.
constexpr char kStop[] = "0001HM";


} // namespace

// One temporary directory serves the whole test object. The simulator's request log and the serial
// link both live in it, and every StartSim passes the same log path.
class TestCliEnrolment : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The simulator child process. cleanup() terminates it after every test function and every
    // data row, so each StartSim begins with no running simulator.
    QProcess m_sim;
    // The first line the simulator printed. Endpoint() reads the ports it bound from this line.
    QString m_ready;

    // Starts the simulator with TCP and UDP on port 0, so the system picks free ports that the
    // ready line reports. Returns true only when the first complete output line contains "ready".
    // A failed start or a silent simulator gives false after kWaitMs.
    bool StartSim(const QStringList &extra = {})
    {
        m_sim.start(qEnvironmentVariable("DORALIX_SIM"),
                    QStringList{"--tcp", "0", "--udp", "0", "--log", m_dir.filePath("log")} + extra);
        if (!m_sim.waitForStarted(kWaitMs))
            return false;
        // waitForReadyRead can return on part of a line, so it loops until canReadLine() reports a
        // whole line.
        while (!m_sim.canReadLine()) {
            if (!m_sim.waitForReadyRead(kWaitMs))
                return false;
        }
        // Only this first line is kept. The endpoints must be announced on it, or Endpoint()
        // returns empty strings.
        m_ready = QString::fromLatin1(m_sim.readLine()).trimmed();
        return m_ready.contains(u"ready");
    }

    QString Endpoint(const char *kind) const
    {
        const QRegularExpression pattern(QStringLiteral(R"(\b%1 (127\.0\.0\.1:\d+)\b)").arg(QLatin1String(kind)));
        return pattern.match(m_ready).captured(1);
    }

    // Builds the CLI options that reach the simulator over transport. Any value other than "tcp"
    // or "udp" is treated as serial.
    QStringList Connection(const QString &transport) const
    {
        if (transport == u"tcp")
            return {"--tcp", Endpoint("tcp")};
        // The UDP option takes a third ":0" field after host and port, the same form the JSON
        // tests pass to --udp.
        if (transport == u"udp")
            return {"--udp", Endpoint("udp") + QStringLiteral(":0")};
        // COM7 only reaches the simulator after StartSimFor has mapped that name to the
        // pseudo-terminal. Connection("serial") must therefore follow a serial StartSimFor.
        return {"--serial", "COM7:19200,e,8,1"};
    }

    // doralix-sim started for `transport` (a pseudo-terminal mapped to COM7 for serial).
    bool StartSimFor(const QString &transport, const QStringList &extra = {})
    {
        QStringList arguments = extra;
        if (transport == u"serial") {
            // The simulator creates the link at this path through --pty. The settings entry then
            // points the CLI's COM7 at that link.
            const QString link = m_dir.filePath("com7");
            arguments << "--pty" << link;
            OpenSettingsStore()->setValue("SerialPorts/COM7", link);
        }
        return StartSim(arguments);
    }

    // Reads the simulator's log in file order. Each line with exactly three space-separated words
    // whose first word is "request" adds its third word to the list. A log that cannot be opened
    // gives an empty list, and then callers' .last() has nothing to return.
    QList<QByteArray> Requests() const
    {
        QList<QByteArray> requests;
        QFile log(m_dir.filePath("log"));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return requests;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "request")
                requests << words[2];
        }
        return requests;
    }

    // Keeps the requests whose characters 4 and 5 equal letters. For example, "0001HM0000" matches
    // "HM". A request shorter than five characters yields a shorter mid() and never matches.
    QList<QByteArray> Requests(const char *letters) const
    {
        QList<QByteArray> matching;
        for (const QByteArray &request : Requests())
            if (request.mid(4, 2) == letters)
                matching << request;
        return matching;
    }

private slots:
    void initTestCase()
    {
        // Both binaries are found through environment variables. Checking them once stops the run
        // with a clear message instead of failing in every test.
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set");
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_SIM"), "DORALIX_SIM not set");
    }
    void cleanup()
    {
        // terminate() asks the simulator to quit, and the wait bounds how long it may take. The
        // next row's StartSim then reuses m_sim.
        m_sim.terminate();
        m_sim.waitForFinished(kWaitMs);
    }

    void enrolPrintsEachCardAndStops_data() { AddTransportRows(); }
    // The reader presents three cards, but --count 2 ends the enrolment after two. The log must
    // hold exactly one start and one stop among the HM requests, and the stop must also be the
    // last request overall, so nothing is sent after it.
    void enrolPrintsEachCardAndStops()
    {
        QFETCH(QString, transport);
        // kReaderInterval spaces the presented cards 700 ms apart, so each card can be seen by a
        // poll.
        QVERIFY(StartSimFor(transport, {"--reader-cards", "BEEF,CAFE,F00D", "--present-interval", kReaderInterval}));
        const CliRun run = RunCli(Connection(transport) + QStringList{"cards", "enrol", "--auto", "--count", "2"});
        QCOMPARE(run.err, QString());
        // Each learnt card prints as soon as it arrives, as a four-digit number and an id padded
        // to 16 hex digits, e.g. BEEF becomes 000000000000BEEF.
        QCOMPARE(run.out, QStringLiteral("0001,000000000000BEEF\n0002,000000000000CAFE\n"));
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> enrolment = Requests("HM");
        QCOMPARE(enrolment, (QList<QByteArray>{"0001HM0000", kStop}));
        QCOMPARE(Requests().last(), QByteArray(kStop));
    }

    void deleteAndIdBitsRoundTrip_data() { AddTransportRows(); }
    void deleteAndIdBitsRoundTrip()
    {
        QFETCH(QString, transport);
        QVERIFY(StartSimFor(transport, {"--cards", "3"}));
        const QStringList connection = Connection(transport);
        // Every call runs a separate CLI process with the same connection prefix.
        const auto cli = [&](const QStringList &arguments) { return RunCli(connection + arguments); };

        QCOMPARE(cli({"cards", "id-bits", "24"}).exitCode, 0);
        CliRun read = cli({"cards", "id-bits"});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, QStringLiteral("24\n"));
        QCOMPARE(cli({"cards", "id-bits", "32"}).exitCode, 0);
        QCOMPARE(cli({"cards", "id-bits"}).out, QStringLiteral("32\n"));
        // Each set and each read reaches the controller as one AF request, in the order given. The
        // sets for 24 and 32 end in 1 and 0, and the reads carry nothing after the letters.
        QCOMPARE(Requests("AF"), (QList<QByteArray>{"0001AF721", "0001AF72", "0001AF720", "0001AF72"}));

        // Card 2 must read as non-zero before the delete, so the all-zero answer afterwards can
        // only come from the delete.
        QVERIFY(cli({"send", "HB0002", "HB"}).out != QStringLiteral("000000000000000000000000\n"));
        QCOMPARE(cli({"cards", "delete", "2"}).exitCode, 0);
        // "delete 2" sends a single HJ request, with the card number padded to four digits.
        QCOMPARE(Requests("HJ"), QList<QByteArray>{"0001HJ0002"});
        QCOMPARE(cli({"send", "HB0002", "HB"}).out, QStringLiteral("000000000000000000000000\n"));
    }

    // Ctrl+C ends the enrolment with the stop command; the run is a failure
    // only when cards it was asked to wait for did not all arrive.
    void interruptedEnrolmentStillStops_data()
    {
        QTest::addColumn<QStringList>("limit");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("time limit") << QStringList{"--seconds", "50"} << 0;
        QTest::newRow("3 cards asked for") << QStringList{"--count", "3"} << 1;
    }
    void interruptedEnrolmentStillStops()
    {
#ifndef Q_OS_UNIX
        // The interruption is sent with kill(), which exists only on Unix-like systems.
        QSKIP("sends SIGINT");
#else
        QFETCH(QStringList, limit);
        QFETCH(int, exitCode);
        // Only BEEF is presented, so after one card the CLI is still waiting when the interrupt
        // arrives. Both rows are therefore interrupted in the middle of an enrolment.
        QVERIFY(StartSimFor("tcp", {"--reader-cards", "BEEF", "--present-interval", kReaderInterval}));
        QProcess cli;
        cli.start(qEnvironmentVariable("DORALIX_CLI"),
                  Connection("tcp") + QStringList{"cards", "enrol", "--start", "20"} + limit);
        QVERIFY(cli.waitForStarted(kWaitMs));
        QString out;
        // Drains stdout until a complete line arrives, so the SIGINT is sent only after the first
        // card has been printed.
        QVERIFY(QTest::qWaitFor([&] {
            out += QString::fromLatin1(cli.readAllStandardOutput());
            return out.contains(u'\n');
        }, kWaitMs));
        // --start 20 numbers the first learnt card 0020.
        QCOMPARE(out, QStringLiteral("0020,000000000000BEEF\n"));
        ::kill(pid_t(cli.processId()), SIGINT);
        const CliRun run = FinishCli(cli);
        // The time-limit row ends with 0. The count row asked for 3 cards and got 1, so it ends
        // with 1.
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(Requests("HM").last(), QByteArray(kStop));
        QCOMPARE(Requests().last(), QByteArray(kStop));
        if (exitCode != 0)
            QVERIFY2(run.err.contains(u"1 of 3 cards learnt before the interruption"), qPrintable(run.err));
#endif
    }

    void refusedStartStillSendsTheStop()
    {
        // The simulator is told, through its fault option, to refuse the start request.
        QVERIFY(StartSim({"--fault", "refuse=HM0:C"}));
        const CliRun run = RunCli(Connection("tcp") + QStringList{"cards", "enrol", "--start", "5", "--seconds", "5"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(u"the start failed"), qPrintable(run.err));
        // Even though the start was refused, the stop still follows it. No card is printed, and no
        // HN request is sent.
        QCOMPARE(Requests("HM"), (QList<QByteArray>{"0001HM0005", kStop}));
        QVERIFY(Requests("HN").isEmpty());
    }

    void badArgumentsAreUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("enrol without a start") << QStringList{"enrol", "--count", "2"};
        QTest::newRow("enrol with both starts") << QStringList{"enrol", "--start", "3", "--auto"};
        QTest::newRow("enrol start 0") << QStringList{"enrol", "--start", "0"};
        QTest::newRow("enrol count 0") << QStringList{"enrol", "--auto", "--count", "0"};
        QTest::newRow("delete above 9999") << QStringList{"delete", "10000"};
        QTest::newRow("delete without a number") << QStringList{"delete"};
        QTest::newRow("id-bits 16") << QStringList{"id-bits", "16"};
    }
    void badArgumentsAreUsageErrors()
    {
        QFETCH(QStringList, arguments);
        // Refused before any connection is tried.
        const CliRun run = RunCli(QStringList{"--tcp", "127.0.0.1:1", "cards"} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(u"usage:"));
    }
};

QTEST_GUILESS_MAIN(TestCliEnrolment)
#include "test_cli_enrolment.moc"
