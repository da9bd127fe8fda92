// doralix-cli as a user runs it: a separate process talking to a peer over
// TCP, UDP and a pseudo-terminal named as a COM port.

#include "platform/settings_store.h"
#include "support/cli_run.h"
#include "support/test_peer.h"

#include <QProcess>
#include <QTest>
#include <memory>

using namespace doralix;
using doralix::test::AddTransportRows;
using doralix::test::CliRun;
using doralix::test::RunCli;
using doralix::test::TestPeer;

// Each case starts the CLI as a separate process against a fresh TestPeer, whose responder decides
// what comes back for each request it receives.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    // Every case runs the CLI binary, so the whole run stops early when the variable naming it is
    // not set.
    void initTestCase() { QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set"); }
    // A new peer per case, so requests logged and responders set never carry over between cases.
    void init() { peer = std::make_unique<TestPeer>(); }
    void cleanup() { peer.reset(); }

    void sendOverEachTransport_data() { AddTransportRows(); }
    void sendOverEachTransport()
    {
        QFETCH(QString, transport);
        QStringList connection;
        if (transport == u"tcp") {
            QVERIFY(peer->ListenTcp());
            connection = {"--tcp", QStringLiteral("127.0.0.1:%1").arg(peer->Port())};
        } else if (transport == u"udp") {
            QVERIFY(peer->ListenUdp());
            connection = {"--udp", QStringLiteral("127.0.0.1:%1:0").arg(peer->Port())};
        } else {
            QVERIFY(peer->OpenPty());
            // The CLI takes a COM port name, so the settings store maps COM7 to the
            // pseudo-terminal's path.
            OpenSettingsStore()->setValue("SerialPorts/COM7", peer->PtyPath());
            connection = {"--serial", "COM7:9600,n,8,1"};
        }
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 6, "91")}; });
        const CliRun run = RunCli(connection + QStringList{"--id", "12", "send", "AF11"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("91\n"));
        // The id given with --id is written as four digits ahead of the command text, so 12
        // becomes "0012".
        QCOMPARE(peer->Requests(), QList<QByteArray>{"0012AF11"});
    }

    void sendRetriesRefusalsAndReportsTheResult()
    {
        QVERIFY(peer->ListenTcp());
        // Every request gets the same refusal back. The CLI sends five requests in all before
        // giving up with exit code 1 and the result on stderr.
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{EncodeReply(r.left(6) + "\x0E" "B")}; });
        const CliRun run = RunCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(peer->Port()), "send", "HB00012", "HB"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("result 22\n"));
        QCOMPARE(peer->Requests().size(), 5);
    }

    // What a controller sends never reaches the terminal raw: control bytes
    // (an escape sequence, a bell, a carriage return) and bytes beyond ASCII
    // are shown as \xNN, a backslash as two.
    void replyIsPrintedInASafeForm()
    {
        QVERIFY(peer->ListenTcp());
        peer->SetResponder([](const QByteArray &r) {
            return QList<QByteArray>{TestPeer::Answer(r, 6, "\x1B]0;owned\x07" "A\\B\rC\xE9")};
        });
        const CliRun run = RunCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(peer->Port()), "send", "AF11"});
        QCOMPARE(run.exitCode, 0);
        // Printable ASCII is copied as is. ESC, BEL and CR become \x1B, \x07 and \x0D, byte 0xE9
        // becomes \xE9, and the lone backslash is doubled.
        QCOMPARE(run.out, QStringLiteral("\\x1B]0;owned\\x07A\\\\B\\x0DC\\xE9\n"));
    }

    void echoArgumentSetsTheSkip()
    {
        QVERIFY(peer->ListenTcp());
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 8, "XY")}; });
        // The second "AF11" is the echo the reply is expected to start with, so only what follows
        // it, "XY", is printed.
        const CliRun run = RunCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(peer->Port()), "send", "AF11", "AF11"});
        QCOMPARE(run.out, QStringLiteral("XY\n"));
    }

    void loopTestCountsErrors()
    {
        QVERIFY(peer->ListenTcp());
        // Captured by reference so the count runs across all exchanges: of six, the third and
        // sixth go unanswered, which gives "errors: 2".
        int n = 0;
        // Every third exchange goes unanswered.
        peer->SetResponder([&n](const QByteArray &r) {
            return ++n % 3 == 0 ? QList<QByteArray>{} : QList<QByteArray>{TestPeer::Answer(r, 6, "20261211190000")};
        });
        const CliRun run = RunCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(peer->Port()), "loop-test", "6"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(u"errors: 2\nexchanges per second: "), qPrintable(run.out));
        // With no --id given, every request carries id 0001.
        QCOMPARE(peer->Requests(), QList<QByteArray>(6, "0001AB"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{"--tcp", "127.0.0.1"};
        QTest::newRow("unknown command") << QStringList{"--tcp", "127.0.0.1", "fly"};
        QTest::newRow("send without text") << QStringList{"--tcp", "127.0.0.1", "send"};
        QTest::newRow("no connection") << QStringList{"send", "AB"};
        QTest::newRow("bad port") << QStringList{"--tcp", "127.0.0.1:x", "send", "AB"};
        QTest::newRow("bad mode") << QStringList{"--serial", "/dev/null:fast", "send", "AB"};
        QTest::newRow("bad id") << QStringList{"--id", "12345", "--tcp", "h", "send", "AB"};
    }
    // Each malformed command line must end with exit code 2 and a usage message on stderr.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = RunCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(u"usage"));
    }

private:
    std::unique_ptr<TestPeer> peer;
};

// The CLI tests need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
