// doralix-cli cards read / write / delete-all against a virtual controller
// in this process, over TCP and UDP, with the card window's file format.

#include "cards/records/card_record.h"
#include "platform/settings_store.h"
#include "shell/settings/setting_names.h"
#include "sim/cards/card_store.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace doralix;

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCardIo : public QObject
{
    Q_OBJECT
    std::unique_ptr<sim::VirtualController> m_controller;
    std::unique_ptr<sim::SimServer> m_server;
    QTemporaryDir m_dir;

    // Runs doralix-cli while this event loop keeps the controller answering.
    CliRun Cli(const QString &transport, const QStringList &arguments)
    {
        const QString target = transport == u"udp"
            ? QStringLiteral("127.0.0.1:%1:0").arg(m_server->UdpPort())
            : QStringLiteral("127.0.0.1:%1").arg(m_server->TcpPort());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORALIX_TEST_DELETE_ALL_STEP_MS"), QStringLiteral("0"));
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("DORALIX_CLI"), QStringList{"--" + transport, target} + arguments);
        CliRun run;
        if (!process.waitForStarted(5000)
            || !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    QList<QByteArray> Commands() const
    {
        QList<QByteArray> letters;
        for (const sim::LogEntry &entry : m_controller->Log())
            if (entry.direction == "request")
                letters << entry.text.mid(4, 2);
        return letters;
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray ReadFile(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile(const QString &name, const QByteArray &content) const
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set");
        m_controller = std::make_unique<sim::VirtualController>();
        m_server = std::make_unique<sim::SimServer>(*m_controller);
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
    }

    void init()
    {
        m_controller->Cards()->Clear();
        m_controller->ClearLog();
        m_server->SetFaults({});
    }

    void readIntoCardFile_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("udp") << "udp";
    }

    void readIntoCardFile()
    {
        QFETCH(QString, transport);
        QVERIFY(m_controller->Cards()->Put(3, {{}, "00000000DEADBEEF", "07", "1", "12XX", "1", {}}));
        QVERIFY(m_controller->Cards()->Put(12, {{}, "0000000000ABCDEF", "01", "0", "XXXX", "0", {}}));
        const CliRun run = Cli(transport, {"cards", "read", "--from", "2", "--to", "20", "--out", Path("read.txt")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("cards found: 2\n"));
        QCOMPARE(ReadFile("read.txt"), QByteArray("0003,00000000DEADBEEF,07,1,12XX,1,\r\n"
                                                  "0012,0000000000ABCDEF,01,0,XXXX,0,\r\n"));
        QCOMPARE(Commands().size(), 19);
    }

    void writeCardFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::newRow("normal") << QStringList{} << QByteArrayList{"HA", "HA", "HA"};
        QTest::newRow("high speed") << QStringList{"--high-speed"} << QByteArrayList{"HP"};
        QTest::newRow("high speed, show text") << QStringList{"--high-speed", "--show-text"} << QByteArrayList{"HP", "HQ"};
        QTest::newRow("delete all first") << QStringList{"--delete-all"} << QByteArrayList{"HK", "HA", "HA", "HA"};
    }

    void writeCardFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArrayList, commands);
        QVERIFY(m_controller->Cards()->Put(99, {{}, "00000000000000FF", "01", "0", "XXXX", "0", {}}));
        WriteFile("write.txt", "1,AAAA,01,0,1234,0,\"Front door\"\r\n2,BBBB\r\n3,CCCC,02,1,,1,x\r\n");
        const CliRun run = Cli("tcp", QStringList{"cards", "write", Path("write.txt")} + options);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Commands(), commands);
        const auto first = m_controller->Cards()->Get(1);
        QVERIFY(first);
        QCOMPARE(first->pin, QStringLiteral("1234"));
        QCOMPARE(m_controller->Cards()->Count(), options.contains("--delete-all") ? 3 : 4);
        if (options.contains("--show-text"))
            QCOMPARE(m_controller->Cards()->ShowText(1), QByteArray("Front door      "));
    }

    void showTextsInTheStoredLanguagesCodePage()
    {
        QStringEncoder big5("Big5");
        if (!big5.isValid())
            QSKIP("no Big5 converter in this Qt");
        // The program last ran in Traditional Chinese: show texts go out in Big5.
        OpenSettingsStore()->setValue(setting::kLanguageIndex, 1);
        const QString text = QString::fromUtf8("門禁 A");
        WriteFile("chinese.txt", "1,AAAA,01,0,1234,0,\"" + QStringEncoder(QStringConverter::System).encode(text) + "\"\r\n");
        const CliRun run = Cli("tcp", {"cards", "write", Path("chinese.txt"), "--high-speed", "--show-text"});
        OpenSettingsStore()->remove(setting::kLanguageIndex);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_controller->Cards()->ShowText(1), QByteArray(big5.encode(text)).leftJustified(16, ' '));
    }

    void writeRefusedReportsErrorCode()
    {
        sim::FaultOptions faults;
        faults.refusals.insert("HA", 'C');
        m_server->SetFaults(faults);
        WriteFile("refused.txt", "1,AAAA\r\n2,BBBB\r\n");
        const CliRun run = Cli("tcp", {"cards", "write", Path("refused.txt")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Error Code:23 Error!"), qPrintable(run.err));
        QCOMPARE(Commands(), (QByteArrayList{"HA", "HA", "HA", "HA", "HA"}));
    }

    void deleteAll()
    {
        QVERIFY(m_controller->Cards()->Put(5, {{}, "00000000000000FF", "01", "0", "XXXX", "0", {}}));
        const CliRun run = Cli("tcp", {"cards", "delete-all"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Commands(), QByteArrayList{"HK"});
        QCOMPARE(m_controller->Cards()->Count(), 0);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("read without --out") << QStringList{"cards", "read"};
        QTest::newRow("unknown sub-command") << QStringList{"cards", "erase"};
        QTest::newRow("write without a file") << QStringList{"cards", "write", "--high-speed"};
        QTest::newRow("bad number") << QStringList{"cards", "read", "--from", "x", "--out", "f.txt"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = Cli("tcp", arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(Commands().isEmpty());
    }
};

QTEST_MAIN(TestCardIo)
#include "test_card_io.moc"
