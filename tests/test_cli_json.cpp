// doralix-cli --json as a script runs it: a separate process against a
// virtual controller in this process. The output of every verb with a JSON
// form is exactly one JSON document holding what the controller holds; a
// verb without one refuses --json as a usage error; a failure keeps its exit
// status and names its reason in the document's "error" field.

#include "parameters/records/record_shapes.h"
#include "platform/settings_store.h"
#include "sim/cards/card_store.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "support/cli_run.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace doralix;
using doralix::test::AddTransportRows;
using doralix::test::CliRun;
using doralix::test::RunCli;

namespace {

// The identity that identify and search are expected to report for a VirtualController whose
// identity is left untouched.
constexpr char kSerialNumber[] = "44000001";
constexpr char kVersion[] = "05.20-01";
// init() sets the clock to 2015-11-26 14:05:09. This prefix stops before the last digit of the
// minute, so any time from 14:00 to 14:09 matches and a slow run still passes.
constexpr char kClockStart[] = "2015/11/26   14:0";

// The output as one JSON object; false (and why, as a warning) when it is
// anything else: no JSON, an array, or text before or after the document.
bool ParseDocument(const QString &out, QJsonObject &document)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(out.toUtf8(), &error);
    // fromJson() reports an error for text before or after the document. A valid array or scalar
    // passes the parse, which is why isObject() is checked as well.
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
        qWarning("not one JSON object (%s): %s", qPrintable(error.errorString()), qPrintable(out));
        return false;
    }
    document = parsed.object();
    return true;
}

// The card object the CLI is expected to print. Every field is a string, and showText is always
// empty in these tests.
QJsonObject Card(const char *no, const char *id, const char *app, const char *type, const char *pin, const char *apb)
{
    return {{"cardNo", no}, {"cardId", id}, {"appNo", app}, {"type", type}, {"pin", pin}, {"apb", apb}, {"showText", ""}};
}

// Card-number lists such as the "unread" field compare as JSON integers, not strings.
QJsonArray Numbers(std::initializer_list<int> numbers)
{
    QJsonArray array;
    for (int n : numbers)
        array.append(n);
    return array;
}

} // namespace

// The CLI runs as a child process, while the controller it talks to lives in this process. init()
// gives every test, and every data row, a fresh controller and server, so no card, fault or clock
// change carries over.
class TestCliJson : public QObject
{
    Q_OBJECT
    std::unique_ptr<sim::VirtualController> m_controller;
    // Built from a reference to m_controller. cleanup() therefore destroys the server before the
    // controller.
    std::unique_ptr<sim::SimServer> m_server;
    QTemporaryDir m_dir;

    // Only valid after init() has made the server listen.
    QString Tcp() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->TcpPort()); }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // doralix-cli --json over TCP with `arguments`.
    CliRun Json(const QStringList &arguments) const { return RunCli(QStringList{"--json", "--tcp", Tcp()} + arguments); }

    // Counts the controller's log entries whose direction is "request". Each comparison adds 1 or
    // 0.
    int Requests() const
    {
        int requests = 0;
        for (const sim::LogEntry &entry : m_controller->Log())
            requests += entry.direction == "request";
        return requests;
    }

    // Collects every fault text into one FaultOptions and installs the whole set at once. A text
    // that does not parse fails the test, and QVERIFY2 then returns from this helper before any
    // faults are set.
    void SetFaults(const QStringList &texts)
    {
        sim::FaultOptions faults;
        for (const QString &text : texts) {
            QString error;
            QVERIFY2(faults.AddFault(text, &error), qPrintable(error));
        }
        m_server->SetFaults(faults);
    }

    void Store(int cardNo, const QString &id, const QString &app, const QString &type, const QString &pin,
               const QString &apb)
    {
        // The empty first and last fields of the card record are left empty. The number comes only
        // from cardNo.
        QVERIFY(m_controller->Cards()->Put(cardNo, {{}, id, app, type, pin, apb, {}}));
    }

    void WriteFile(const QString &name, const QByteArray &content) const { test::WriteFile(Path(name), content); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set");
        QVERIFY(m_dir.isValid());
    }

    // Both listeners use port 0, so the system picks free ports, which Tcp() and UdpPort() report.
    void init()
    {
        m_controller = std::make_unique<sim::VirtualController>();
        m_server = std::make_unique<sim::SimServer>(*m_controller);
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
        // A fixed clock makes the printed clock predictable enough to compare against kClockStart.
        m_controller->SetClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9)));
    }

    void cleanup()
    {
        // Reverse order of creation, because the server was built from the controller.
        m_server.reset();
        m_controller.reset();
    }

    void identifyOverEachTransport_data() { AddTransportRows(); }
    void identifyOverEachTransport()
    {
        QFETCH(QString, transport);
        QStringList connection;
        if (transport == u"tcp") {
            connection = {"--tcp", Tcp()};
        } else if (transport == u"udp") {
            // UDP takes host, port and a third ":0" field.
            connection = {"--udp", QStringLiteral("127.0.0.1:%1:0").arg(m_server->UdpPort())};
        } else {
            // The server opens a pseudo-terminal at this path, and the settings entry maps the
            // CLI's COM7 to it.
            QVERIFY(m_server->OpenPty(Path("com7")));
            OpenSettingsStore()->setValue("SerialPorts/COM7", Path("com7"));
            connection = {"--serial", "COM7"};
        }
        const CliRun run = RunCli(QStringList{"--json"} + connection + QStringList{"identify"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        // take() removes the clock, so the rest of the document can be compared exactly. The clock
        // itself is checked only by its prefix.
        QVERIFY2(document.take("clock").toString().startsWith(QLatin1String(kClockStart)), qPrintable(run.out));
        const QJsonObject expected{{"transport", transport},
                                   {"identified", true},
                                   {"address", "0001"},
                                   {"serialNumber", kSerialNumber},
                                   {"version", kVersion}};
        QCOMPARE(document, expected);
    }

    // A controller's text reaches the terminal only escaped: no ESC, and no
    // C1 control (0x9B starts a sequence on some terminals), yet the parsed
    // value is the text the controller sent.
    void controllerTextNeverReachesTheTerminalRaw()
    {
        // Besides the readable text, the bytes include ESC, BEL and the single byte 0x9B.
        const QByteArray version = "V1\x1B]0;owned\x07\x9B" "2J";
        m_controller->State().identity.version = version;
        const CliRun run = Json({"identify"});
        QCOMPARE(run.exitCode, 0);
        const QByteArray raw = run.out.toUtf8();
        // 0x9B written as UTF-8 becomes the two bytes C2 9B, so that pair is what must be absent.
        // ESC and BEL must not appear at all.
        QVERIFY2(!raw.contains('\x1B') && !raw.contains('\x07') && !raw.contains("\xC2\x9B"), raw.constData());
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        // fromLatin1 maps each byte to the code point of the same value. After parsing, the
        // escaped JSON string must give back exactly these characters.
        QCOMPARE(document.value("version").toString(), QString::fromLatin1(version));
    }

    void clockGetAndSync()
    {
        CliRun run = Json({"clock", "get"});
        QCOMPARE(run.exitCode, 0);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        // "clock get" prints a document holding only the clock, with no other fields.
        QCOMPARE(document.keys(), QStringList{"clock"});
        QVERIFY2(document.value("clock").toString().startsWith(QLatin1String(kClockStart)), qPrintable(run.out));

        run = Json({"clock", "sync"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.value("accepted"), QJsonValue(30));
        QCOMPARE(document.value("sends"), QJsonValue(30));
        const QDateTime now = QDateTime::currentDateTime();
        // After the sync, the controller's clock must be within 2 seconds of this process's
        // current time. The printed clock must start with today's date.
        QVERIFY(qAbs(m_controller->Clock().secsTo(now)) <= 2);
        QVERIFY2(document.value("clock").toString().startsWith(now.toString(QStringLiteral("yyyy/MM/dd"))),
                 qPrintable(run.out));
        QVERIFY(!document.contains("error"));
    }

    // Without --out the cards go to the output: as card file lines, or as card objects.
    void cardsReadToTheOutput()
    {
        Store(3, "00000000DEADBEEF", "07", "1", "12XX", "1");
        Store(12, "0000000000ABCDEF", "01", "0", "XXXX", "0");
        const CliRun text = RunCli({"--tcp", Tcp(), "cards", "read", "--from", "2", "--to", "20"});
        QCOMPARE(text.exitCode, 0);
        // Without --json, each card is one comma-separated line ending in a comma, and the count
        // goes to stderr, not stdout.
        QCOMPARE(text.out, QStringLiteral("0003,00000000DEADBEEF,07,1,12XX,1,\n0012,0000000000ABCDEF,01,0,XXXX,0,\n"));
        QCOMPARE(text.err, QStringLiteral("cards found: 2\n"));

        const CliRun run = Json({"cards", "read", "--from", "2", "--to", "20"});
        QCOMPARE(run.exitCode, 0);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        // --from and --to appear again as first and last. complete is true with an empty unread
        // list when every number in the range was read.
        const QJsonObject expected{{"first", 2},
                                   {"last", 20},
                                   {"cardsFound", 2},
                                   {"complete", true},
                                   {"unread", QJsonArray()},
                                   {"cards", QJsonArray{Card("0003", "00000000DEADBEEF", "07", "1", "12XX", "1"),
                                                        Card("0012", "0000000000ABCDEF", "01", "0", "XXXX", "0")}}};
        QCOMPARE(document, expected);
    }

    // A read that missed numbers prints no cards unless --keep-partial, and
    // fails either way.
    void cardsReadThatMissesNumbers_data()
    {
        QTest::addColumn<bool>("keepPartial");
        QTest::newRow("without --keep-partial") << false;
        QTest::newRow("with --keep-partial") << true;
    }
    void cardsReadThatMissesNumbers()
    {
        QFETCH(bool, keepPartial);
        Store(2, "00000000DEADBEEF", "07", "1", "12XX", "1");
        // With the fault on HB requests, no number in 1..3 is read, as the unread list [1, 2, 3]
        // in the kept-partial row shows. Card 2 is stored but is never returned.
        SetFaults({"refuse=HB:C"});
        QStringList arguments{"cards", "read", "--from", "1", "--to", "3"};
        if (keepPartial)
            arguments << "--keep-partial";
        const CliRun run = Json(arguments);
        QCOMPARE(run.exitCode, 1);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        const QString error = document.take("error").toString();
        // The document's reason must also appear in the text on stderr, so both streams report the
        // same failure.
        QVERIFY2(!error.isEmpty() && run.err.contains(error), qPrintable(run.out));
        if (!keepPartial) {
            // Without --keep-partial, the document holds only the error key.
            QCOMPARE(document, QJsonObject());
            return;
        }
        QCOMPARE(document.value("complete"), QJsonValue(false));
        QCOMPARE(document.value("unread").toArray(), Numbers({1, 2, 3}));
        QCOMPARE(document.value("cards").toArray(), QJsonArray());
    }

    void cardsDiff()
    {
        Store(3, "00000000DEADBEEF", "07", "1", "12XX", "1");
        Store(4, "0000000000000004", "01", "0", "XXXX", "0");
        Store(7, "0000000000000007", "01", "0", "XXXX", "0");
        // The controller holds cards 3, 4 and 7. The file holds 3 with appNo 02 instead of 07, an
        // identical 4, and 5. That gives 1 same, 5 only in the file, 7 only in the controller, and
        // 3 differing in appNo. The result is unequal, so the exit status is 1. The lines end in
        // CRLF.
        WriteFile("cards.txt", "0003,00000000DEADBEEF,02,1,12XX,1,\r\n"
                               "0004,0000000000000004,01,0,XXXX,0,\r\n"
                               "0005,0000000000000005,01,0,XXXX,0,\r\n");
        const CliRun run = Json({"cards", "diff", Path("cards.txt"), "--to", "10"});
        QCOMPARE(run.exitCode, 1);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        QVERIFY2(document.take("error").toString().startsWith(u"cards diff: cards 0001-0010: 1 same"),
                 qPrintable(run.out));
        const QJsonObject expected{
            {"first", 1},
            {"last", 10},
            {"equal", false},
            {"complete", true},
            {"same", 1},
            {"onlyInFile", QJsonArray{Card("0005", "0000000000000005", "01", "0", "XXXX", "0")}},
            {"onlyInController", QJsonArray{Card("0007", "0000000000000007", "01", "0", "XXXX", "0")}},
            {"different", QJsonArray{QJsonObject{{"cardNo", "0003"},
                                                 {"fields", QJsonArray{"appNo"}},
                                                 {"inFile", Card("0003", "00000000DEADBEEF", "02", "1", "12XX", "1")},
                                                 {"inController",
                                                  Card("0003", "00000000DEADBEEF", "07", "1", "12XX", "1")}}}},
            {"unread", QJsonArray()},
            {"badLines", QJsonArray()}};
        QCOMPARE(document, expected);
    }

    void search_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("a controller answers") << true;
        QTest::newRow("none answers") << false;
    }
    void search()
    {
        QFETCH(bool, listening);
        // The port is read before Close(), so the row with no listener probes the same port the
        // row with a listener would answer on.
        const quint16 port = m_server->TcpPort();
        if (!listening)
            m_server->Close();
        const CliRun run = RunCli({"--json", "search", "tcp", "127.0.0.1", "--port", QString::number(port)});
        QCOMPARE(run.exitCode, listening ? 0 : 1);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        QJsonArray controllers;
        if (listening) {
            controllers.append(QJsonObject{{"transport", "tcp"},
                                           {"host", "127.0.0.1"},
                                           {"port", port},
                                           {"deviceId", "01"},
                                           {"serialNumber", kSerialNumber}});
        } else {
            // The error is taken out first, so what remains is only an empty controllers array.
            QCOMPARE(document.take("error"), QJsonValue("search: no controller found"));
        }
        QCOMPARE(document, (QJsonObject{{"controllers", controllers}}));
    }

    // A backup, a changed value found by diff, and the restore that puts it
    // back with a snapshot before it.
    void backupDiffRestore()
    {
        const QString folder = Path("backup");
        CliRun run = Json({"backup", folder});
        QCOMPARE(run.exitCode, 0);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.value("folder").toString(), folder);
        QCOMPARE(document.value("succeeded"), QJsonValue(true));
        QVERIFY(document.value("commands").toInt() > 0);
        QCOMPARE(document.value("problems").toArray(), QJsonArray());
        const QJsonArray groups = document.value("groups").toArray();
        // The backup writes 10 groups. Every group must be complete for the diff and restore below
        // to start from a full copy.
        QCOMPARE(groups.size(), 10);
        QCOMPARE(groups.first().toObject(), (QJsonObject{{"file", "01.txt"},
                                                         {"group", "System Process"},
                                                         {"saved", true},
                                                         {"complete", true},
                                                         {"failedReads", 0},
                                                         {"lostReads", 0}}));
        for (const QJsonValue &group : groups)
            QVERIFY(group.toObject().value("complete").toBool());

        // The backup saved 0030 for record 14, as the diff line AF140030 shows. Changing it to
        // 1234 makes exactly one line differ in the first group.
        m_controller->State().SetRecord(records::kPinLockTime, 14, "1234");
        run = Json({"diff", folder});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.value("error"), QJsonValue("diff: Lines that differ: 1 (groups: 1)."));
        QCOMPARE(document.value("agrees"), QJsonValue(false));
        QCOMPARE(document.value("differences"), QJsonValue(1));
        const QJsonArray compared = document.value("groups").toArray();
        QCOMPARE(compared.size(), 10);
        QCOMPARE(compared.first().toObject(),
                 (QJsonObject{{"file", "01.txt"},
                              {"group", "System Process"},
                              {"inFolder", true},
                              {"differences", 1},
                              {"unread", 0},
                              {"lines", QJsonArray{QJsonObject{{"kind", "differs"},
                                                               {"key", "AF14"},
                                                               {"folder", "AF140030"},
                                                               {"controller", "AF141234"}}}}}));
        // The change touched only the first group, so every other group lists no lines.
        for (qsizetype i = 1; i < compared.size(); ++i)
            QCOMPARE(compared[i].toObject().value("lines").toArray(), QJsonArray());

        run = Json({"restore", folder});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.value("succeeded"), QJsonValue(true));
        QCOMPARE(document.value("verified"), QJsonValue(true));
        QCOMPARE(document.value("linesNotTaken"), QJsonValue(0));
        QCOMPARE(document.value("linesFailed"), QJsonValue(0));
        // The restore reports a snapshot folder, and that folder must exist on disk.
        QVERIFY(QDir(document.value("snapshot").toString()).exists());
        int lines = 0;
        for (const QJsonValue &group : document.value("groups").toArray()) {
            lines += group.toObject().value("lines").toInt();
            QCOMPARE(group.toObject().value("notTaken").toArray(), QJsonArray());
        }
        // linesSent must equal the sum of the lines reported by each group.
        QCOMPARE(document.value("linesSent"), QJsonValue(lines));
        // After the restore, the record holds the backed-up value again.
        QCOMPARE(m_controller->State().Record(records::kPinLockTime, 14), QByteArray("0030"));
        QVERIFY(!document.contains("error"));
    }

    // The all backup adds its card phase and the run summary.
    void allBackupSummary()
    {
        Store(3, "00000000DEADBEEF", "07", "1", "12XX", "1");
        // --to 5 limits the card phase to numbers 1..5, so stored card 3 is the only card found.
        const CliRun run = Json({"backup", Path("all"), "--cards", Path("all/card.txt"), "--to", "5"});
        QCOMPARE(run.exitCode, 0);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.value("succeeded"), QJsonValue(true));
        const QJsonObject cards = document.value("cards").toObject();
        QCOMPARE(cards.value("cardsFound"), QJsonValue(1));
        QCOMPARE(cards.value("saved"), QJsonValue(true));
        QCOMPARE(cards.value("file").toString(), Path("all/card.txt"));
        const QJsonArray phases = document.value("phases").toArray();
        // Two phases are expected, each ok and each with a non-empty summary line.
        QCOMPARE(phases.size(), 2);
        for (const QJsonValue &phase : phases) {
            QCOMPARE(phase.toObject().value("ok"), QJsonValue(true));
            QVERIFY(!phase.toObject().value("summary").toString().isEmpty());
        }
    }

    // Nothing is sent and no document printed: the command line is wrong.
    void verbsWithoutAJsonFormRefuseIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("send") << QStringList{"send", "AF11"};
        QTest::newRow("loop-test") << QStringList{"loop-test", "2"};
        QTest::newRow("cards write") << QStringList{"cards", "write", "FILE"};
        QTest::newRow("cards sync") << QStringList{"cards", "sync", "FILE"};
        QTest::newRow("cards delete-all") << QStringList{"cards", "delete-all"};
    }
    void verbsWithoutAJsonFormRefuseIt()
    {
        QFETCH(QStringList, arguments);
        WriteFile("cards.txt", "0001,0000000000000001,01,0,XXXX,0,\r\n");
        // FILE is replaced by a real card file, so the refusal cannot come from a missing file.
        arguments.replaceInStrings(QStringLiteral("FILE"), Path("cards.txt"));
        const CliRun run = Json(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(u"has no --json form"), qPrintable(run.err));
        // No request reached the controller. --json is refused before any connection is made.
        QCOMPARE(Requests(), 0);
    }

    // A failure without a result: the same exit status, and a document that
    // holds only the reason the error stream gives.
    void failuresGiveTheErrorDocument_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("nobody listens") << "closed" << QStringList{"identify"} << "cannot connect to 127.0.0.1:";
        QTest::newRow("clock get, controller silent")
            << "silent" << QStringList{"clock", "get"} << "clock get: no controller answered";
        QTest::newRow("restore to another controller")
            << "other" << QStringList{"restore", "DIR"} << "the folder was backed up from the controller with serial "
                                                            "number 44000001; the connected controller has serial "
                                                            "number 44000002";
    }
    void failuresGiveTheErrorDocument()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, arguments);
        QFETCH(QString, errorStart);
        // DIR is replaced by the folder that the "other" row backs up before its run.
        arguments.replaceInStrings(QStringLiteral("DIR"), Path("guarded"));
        QStringList connection{"--tcp", Tcp()};
        if (failure == u"closed") {
            // A port that was free a moment ago.
            QTcpServer probe;
            // The probe is destroyed at the end of this block, so this process no longer listens
            // on the port when the CLI connects.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            connection = {"--tcp", QStringLiteral("127.0.0.1:%1").arg(probe.serverPort())};
        } else if (failure == u"silent") {
            // The fault option silences these three requests.
            SetFaults({"silent=AS,AC,AV"});
        } else {
            // The backup is taken from the controller with serial number 44000001. Changing the
            // serial number afterwards makes the restore meet a different controller.
            QCOMPARE(RunCli({"--tcp", Tcp(), "backup", Path("guarded")}).exitCode, 0);
            m_controller->State().identity.serialNumber = "44000002";
        }
        // The snapshot is taken before the CLI runs. A failed command must leave the controller's
        // state exactly as it was.
        const QJsonObject before = m_controller->State().ToJson();
        const CliRun run = RunCli(QStringList{"--json"} + connection + arguments);
        QCOMPARE(run.exitCode, 1);
        QJsonObject document;
        QVERIFY(ParseDocument(run.out, document));
        QCOMPARE(document.keys(), QStringList{"error"});
        const QString error = document.value("error").toString();
        // The reason must also appear on stderr as a whole line, so the error stream and the
        // document report the same text.
        QVERIFY2(error.startsWith(errorStart) && !error.isEmpty() && run.err.contains(error + u'\n'),
                 qPrintable(run.out + run.err));
        QCOMPARE(m_controller->State().ToJson(), before);
    }
};

QTEST_GUILESS_MAIN(TestCliJson)
#include "test_cli_json.moc"
