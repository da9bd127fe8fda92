// The doralix-sim program as a separate process: --help, the ready line,
// identity options, the state file saved on SIGTERM and loaded again, the log
// file, and refusing bad options.

#include "link/frame_codec.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;

namespace {

constexpr int kWaitMs = 5000;   // generous: only reached when a test fails

// The path of the program under test comes from the DORALIX_SIM environment variable. An empty
// value makes initTestCase skip the whole suite.
QString SimProgram() { return qEnvironmentVariable("DORALIX_SIM"); }

// One exchange with the controller on 127.0.0.1:port; the reply text, or empty.
QByteArray Ask(quint16 port, const QByteArray &text)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return {};
    socket.write(EncodeRequest(text));
    // Reset(0) keeps the whole reply text in ReplyData, echo included, as the callers' expected
    // strings show: 0005AS comes back as 0005ASABCDEFGH. Any outcome other than kNoOutcome,
    // including a refusal, returns that data.
    ReplyScanner scanner;
    scanner.Reset(0);
    // The loop ends when no bytes arrive within kWaitMs. A controller that never answers therefore
    // gives an empty array, the same as a failed connection.
    while (socket.waitForReadyRead(kWaitMs)) {
        if (scanner.FeedAll(socket.readAll()) != kNoOutcome)
            return scanner.ReplyData();
    }
    return {};
}

// Starts the program and returns its ready line (empty when it did not come).
QString Start(QProcess &process, const QStringList &arguments)
{
    process.start(SimProgram(), arguments);
    if (!process.waitForStarted(kWaitMs))
        return {};
    // The ready line is the first line on standard output. A child that exits or stays quiet for
    // kWaitMs before a whole line is buffered gives an empty string, and trimmed() drops the line
    // end.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kWaitMs))
            return {};
    }
    return QString::fromLatin1(process.readLine()).trimmed();
}

quint16 TcpPort(const QString &readyLine)
{
    const QRegularExpressionMatch match = QRegularExpression(R"(\btcp 127\.0\.0\.1:(\d+)\b)").match(readyLine);
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

// Ends the child and requires a normal exit with code 0. A crash or a nonzero exit code after the
// stop fails the calling test.
void Stop(QProcess &process)
{
    process.terminate();   // SIGTERM
    QVERIFY(process.waitForFinished(kWaitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

} // namespace

class TestSimProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSKIP inside initTestCase skips every test function in the class, so the suite reports
        // skipped rather than failed when the variable is unset.
        if (SimProgram().isEmpty())
            QSKIP("DORALIX_SIM is not set");
    }

    // Checks only that each option spelling and each fault prefix appears somewhere in the --help
    // output, and that the program exits with code 0 within kWaitMs.
    void helpDocumentsEveryOption()
    {
        QProcess process;
        process.start(SimProgram(), {"--help"});
        QVERIFY(process.waitForFinished(kWaitMs));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const char *option : {"--tcp <PORT>", "--udp <PORT>", "--pty <LINK>", "--bind <ADDR>", "--address <NNNN>",
                                   "--serial-number <TEXT>", "--firmware <TEXT>", "--state <FILE>", "--cards <N>",
                                   "--seed <N>", "--latency <MS>", "--baud <RATE>", "--fault <FAULT>", "--log <FILE>",
                                   "--desk-reader <LINK>", "--desk-family <A|H|K>", "--present-cards <ID,ID,...>",
                                   "--present-interval <MS>", "--reader-cards <ID,ID,...>"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        for (const char *fault : {"silent=", "refuse=", "reply=", "late=", "badcrc=", "drop=", "split=", "disconnect-after="})
            QVERIFY2(help.contains(QLatin1String(fault)), fault);
    }

    void readyLineAndIdentity()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("com7");
        QProcess process;
        // Port 0 for TCP and UDP lets the program pick free ports, which the ready line then
        // reports.
        QStringList arguments{"--tcp", "0", "--udp", "0", "--address", "0005", "--serial-number", "ABCDEFGH",
                              "--firmware", "V6.01-02"};
#ifdef Q_OS_UNIX
        // The pty option is passed only on Unix, where the ready line must end with " pty <link>"
        // and the link must be a symbolic link.
        arguments << "--pty" << link;
#endif
        const QString ready = Start(process, arguments);
        // Group 2 captures the pty link path. The group is optional, so the same pattern also
        // matches a ready line without a pty.
        QRegularExpression pattern(R"(^doralix-sim ready tcp 127\.0\.0\.1:\d+ udp 127\.0\.0\.1:\d+( pty (\S+))?$)");
        const QRegularExpressionMatch match = pattern.match(ready);
        QVERIFY2(match.hasMatch(), qPrintable(ready));
#ifdef Q_OS_UNIX
        QCOMPARE(match.captured(2), link);
        QVERIFY(QFileInfo(link).isSymLink());
#endif
        const quint16 port = TcpPort(ready);
        // Each reply is the request echo followed by the value given on the command line. The
        // request sent to 0000 still answers with the configured address 0005.
        QCOMPARE(Ask(port, "0005AS"), QByteArray("0005ASABCDEFGH"));
        QCOMPARE(Ask(port, "0005DB"), QByteArray("0005DBV6.01-02"));
        QCOMPARE(Ask(port, "0000AC"), QByteArray("0000AC0005"));
        Stop(process);
        // After SIGTERM the program must have removed its symbolic link.
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void stateIsSavedOnStopAndLoaded()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath("state.json");
        QProcess first;
        quint16 port = TcpPort(Start(first, {"--tcp", "0", "--state", state}));
        QVERIFY(port != 0);
        // The first process writes timer 07 and changes the address to 0003. The second process,
        // loading the same file, must answer at 0003 with the stored timer data, so both values
        // survived the file.
        QCOMPARE(Ask(port, "0001FA0708301745"), QByteArray("0001FA"));
        QCOMPARE(Ask(port, "0001AC0003"), QByteArray("0001AC"));
        Stop(first);
        // The file is checked only after SIGTERM has ended the first process, so saving on stop is
        // what the test relies on.
        QVERIFY(QFileInfo::exists(state));

        QProcess second;
        port = TcpPort(Start(second, {"--tcp", "0", "--state", state}));
        QCOMPARE(Ask(port, "0003FA07"), QByteArray("0003FA08301745"));
        Stop(second);
    }

    void logFileAndFaults()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("sim.log");
        QProcess process;
        const quint16 port = TcpPort(Start(process, {"--tcp", "0", "--log", log, "--fault", "refuse=AB:D", "--fault", "silent=QB"}));
        // A refused reply carries byte 0x0E after the echo, then the letter from the fault text,
        // here D.
        QCOMPARE(Ask(port, "0001AB"), QByteArray("0001AB\x0E" "D"));
        QCOMPARE(Ask(port, "0001AS"), QByteArray("0001AS44000001"));
        Stop(process);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The log has one line per request and one per reply, each naming the transport. The
        // non-printable 0x0E is written as the four characters \x0E.
        QCOMPARE(file.readAll(), QByteArray("request tcp 0001AB\nreply tcp 0001AB\\x0ED\n"
                                            "request tcp 0001AS\nreply tcp 0001AS44000001\n"));
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row pairs bad arguments with text the error output must contain; most rows expect
        // the option name itself.
        QTest::newRow("fault") << QStringList{"--fault", "explode=1"} << "unknown fault";
        QTest::newRow("address") << QStringList{"--address", "12"} << "--address";
        QTest::newRow("serial number") << QStringList{"--serial-number", "123"} << "--serial-number";
        QTest::newRow("port") << QStringList{"--tcp", "70000"} << "--tcp";
        QTest::newRow("bind") << QStringList{"--bind", "not-an-address"} << "--bind";
    }
    // A bad option must end the program with exit code 2, print nothing on standard output and
    // explain the problem on standard error.
    void badOptionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        process.start(SimProgram(), arguments);
        QVERIFY(process.waitForFinished(kWaitMs));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A state file that cannot be parsed must stop the program at startup with code 2. Its bytes
    // must stay exactly as written, so nothing replaces it with a fresh state.
    void brokenStateFileIsNotOverwritten()
    {
        QTemporaryDir dir;
        QFile state(dir.filePath("state.json"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        state.write("{ not json");
        state.close();
        QProcess process;
        process.start(SimProgram(), {"--tcp", "0", "--state", state.fileName()});
        QVERIFY(process.waitForFinished(kWaitMs));
        QCOMPARE(process.exitCode(), 2);
        // The same QFile object is reopened for reading after close() to compare the bytes left on
        // disk.
        QVERIFY(state.open(QIODevice::ReadOnly));
        QCOMPARE(state.readAll(), QByteArray("{ not json"));
    }
};

// Runs the tests under a QCoreApplication. The moc include supplies the Q_OBJECT code for the
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSimProgram)
#include "test_sim_program.moc"
