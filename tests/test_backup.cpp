// Parameter backup and restore against a virtual controller: the window's
// sequences and doralix-cli's verbs write and read the same folder, a backup
// never replaces a good file with a broken one, and a restore reports how it
// went.

#include "test_parameter_fixture.h"

#include "parameters/core/backup_files.h"
#include "parameters/core/read_steps.h"
#include "parameters/window/parameter_window.h"
#include "shell/progress/progress_state.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace doralix;
using namespace doralix::parameters;

namespace {

constexpr int kCliLimitMs = 20000;

QByteArray FileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The files of a folder and their content.
QMap<QString, QByteArray> Folder(const QString &path)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(path).entryList(QDir::Files))
        files.insert(name, FileContent(QDir(path).filePath(name)));
    return files;
}

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class BackupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backupRestoreBackupGivesSameFolder();
    void backupSkipsUnansweredOptionalItems();
    void failedBackupKeepsEarlierFile_data();
    void failedBackupKeepsEarlierFile();
    void restoreReports_data();
    void restoreReports();
    void unusableFoldersAreReported();
    void cliWritesTheWindowsFolderAndRestoresIt_data();
    void cliWritesTheWindowsFolderAndRestoresIt();

private:
    void Backup(const QString &folder);
    void Restore(const QString &folder);
    CliRun RunCli(const QStringList &arguments);

    ParameterSimFixture m_sim;
    std::unique_ptr<TfrmParameter> m_window;
    QTemporaryDir m_dir;
};

void BackupTest::init()
{
    QVERIFY(m_sim.Start());
    m_window = std::make_unique<TfrmParameter>();
    QVERIFY(m_dir.isValid());
}

void BackupTest::cleanup()
{
    m_window.reset();
    m_sim.Stop();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void BackupTest::Backup(const QString &folder)
{
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath01"))->setText(WithTrailingSeparator(folder));
    m_window->btnBackupClick();
}

void BackupTest::Restore(const QString &folder)
{
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath02"))->setText(WithTrailingSeparator(folder));
    m_window->btnRestoreClick();
}

CliRun BackupTest::RunCli(const QStringList &arguments)
{
    CliRun run;
    const QString program = qEnvironmentVariable("DORALIX_CLI");
    if (program.isEmpty())
        return run;
    // The controller answers on this thread: wait with the event loop running.
    QProcess process;
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kCliLimitMs, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

void BackupTest::backupRestoreBackupGivesSameFolder()
{
    m_sim.SetRecord("pinLockTime", 14, "1234");
    m_sim.SetRecord("pushButtons", 1, "012100003004");
    m_sim.SetRecord("wiegandIds", 71, "3400");
    const QString first = m_dir.filePath("first");
    Backup(first);
    QVERIFY(m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    // Every command of the backup moved the bar on by one.
    QCOMPARE(SharedProgress().ProgressPosition, 1 + int(SystemReadSteps().size()));
    QCOMPARE(SharedProgress().ProgressMax, 0);

    const QList<QByteArray> lines = LoadLines(QDir(first).filePath("01.txt"));
    QCOMPARE(lines.first(), QByteArray("AC0001"));
    QVERIFY(lines.contains("AF141234"));
    QVERIFY(lines.contains("JG012100003004"));
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("AF713400"));
    QVERIFY(lines.last().startsWith("DC"));
    QVERIFY(!m_window->BackupModeFlag());
    QVERIFY(m_window->InteractiveFlag());

    m_sim.controller->Initialise();
    QCOMPARE(m_sim.Record("pinLockTime", 14), QByteArray("0030"));
    Restore(first);
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    QVERIFY(m_window->RestoreSuccessFlag());
    QCOMPARE(SharedProgress().ProgressPosition, 1 + int(lines.size()));
    QCOMPARE(m_sim.Record("pinLockTime", 14), QByteArray("1234"));
    // The restore sends the lines in file order, the controller ID first.
    QStringList requests = m_sim.Requests();
    const qsizetype firstWrite = requests.indexOf(QStringLiteral("0001AC0001"));
    QVERIFY(firstWrite >= 0);
    QCOMPARE(requests.mid(firstWrite, 2), (QStringList{"0001AC0001", "0001AF010"}));

    const QString second = m_dir.filePath("second");
    Backup(second);
    QCOMPARE(Folder(second), Folder(first));
    QCOMPARE(m_window->WorkingFolder(), WithTrailingSeparator(second));
}

void BackupTest::backupSkipsUnansweredOptionalItems()
{
    // Item 03 is missing on some controllers: the backup is complete without it.
    m_sim.SetRecord("readerDidoMode", 3, {});
    Backup(m_dir.path());
    QVERIFY(m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    const QList<QByteArray> lines = LoadLines(m_dir.filePath("01.txt"));
    QCOMPARE(lines.size(), SystemReadSteps().size() - 3); // no port lines, no item 03
    QVERIFY(!lines.contains("AF03"));
}

void BackupTest::failedBackupKeepsEarlierFile_data()
{
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<QByteArray>("silent");
    // Every controller has a controller ID: refusing it is a failure.
    QTest::newRow("controller ID refused") << QByteArray("AC") << QByteArray();
    // A controller may lack push buttons and then refuses them, but one
    // that does not answer at all has lost the link: the backup lacks them.
    QTest::newRow("push buttons unanswered") << QByteArray() << QByteArray("JG");
}

void BackupTest::failedBackupKeepsEarlierFile()
{
    QFETCH(QByteArray, refused);
    QFETCH(QByteArray, silent);
    const QString path = m_dir.filePath("01.txt");
    WriteFile(path, "AC0001\r\nAF011\r\n");
    if (!refused.isEmpty())
        m_sim.controller->SetForcedRefusals({{refused, 'E'}});
    if (!silent.isEmpty())
        m_sim.controller->SetSilentCommands({silent});
    Backup(m_dir.path());
    QCOMPARE(FileContent(path), QByteArray("AC0001\r\nAF011\r\n"));
    QVERIFY(!m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(),
             QStringList{"ERROR!\n01.txt: 1 of its reads failed; the file was left as it was"});
}

void BackupTest::restoreReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("message");

    QTest::newRow("only the door set file, with blanks and blank lines")
        << "02.txt" << QByteArray("  DI0123  \r\n\r\n   \r\n\tDI0000\r\n")
        << QStringList{"0001DI0123", "0001DI0000"} << "OK!";
    QTest::newRow("a failed line does not stop the others")
        << "01.txt" << QByteArray("AF14XXXX\r\nAF011\r\n")
        << (QStringList(5, QStringLiteral("0001AF14XXXX")) << QStringLiteral("0001AF011")) << "ERROR!";
    QTest::newRow("empty file") << "03.txt" << QByteArray() << QStringList{} << "OK!";
    // The module file is never restored, so this folder holds no backup.
    QTest::newRow("only the module file")
        << "11.txt" << QByteArray("AF011\r\n") << QStringList{} << "ERROR!\n%1: holds no backup files (01.txt ... 10.txt)";
}

void BackupTest::restoreReports()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, requests);
    QFETCH(QString, message);
    WriteFile(m_dir.filePath(file), content);
    m_sim.controller->ClearLog();
    Restore(m_dir.path());
    QCOMPARE(m_sim.Requests(), requests);
    QCOMPARE(m_sim.MessageTexts(), QStringList{message.contains(u"%1") ? message.arg(m_window->WorkingFolder()) : message});
    QCOMPARE(m_sim.dialogs->messages.first().caption, QStringLiteral("System Message"));
    QVERIFY(m_window->InteractiveFlag());
}

void BackupTest::unusableFoldersAreReported()
{
    // A file where the folder should be: neither sequence can use it.
    const QString blocked = m_dir.filePath("blocked");
    WriteFile(blocked, "x");
    m_sim.controller->ClearLog();
    Restore(blocked + QStringLiteral("/inner"));
    Backup(blocked + QStringLiteral("/inner"));
    QCOMPARE(m_sim.Requests(), QStringList());
    QCOMPARE(m_sim.MessageTexts().size(), 2);
    for (const QString &text : m_sim.MessageTexts())
        QVERIFY2(text.startsWith(QStringLiteral("ERROR!\n")), qPrintable(text));

    // A group file that cannot be read fails the restore.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("01.txt")));
    Restore(m_dir.path());
    QVERIFY(m_sim.MessageTexts().last().startsWith(QStringLiteral("ERROR!\n01.txt: cannot read")));
    QVERIFY(!m_window->RestoreSuccessFlag());
}

void BackupTest::cliWritesTheWindowsFolderAndRestoresIt_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "--tcp";
    QTest::newRow("udp") << "--udp";
}

void BackupTest::cliWritesTheWindowsFolderAndRestoresIt()
{
    QFETCH(QString, transport);
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    QString address;
    if (transport == QLatin1String("--tcp")) {
        QVERIFY(m_sim.server->ListenTcp(QHostAddress::LocalHost, 0));
        address = QStringLiteral("127.0.0.1:%1").arg(m_sim.server->TcpPort());
    } else {
        // The controller answers the sender; the program takes any free local port.
        address = QStringLiteral("127.0.0.1:%1:0").arg(m_sim.server->UdpPort());
    }
    m_sim.SetRecord("pinLockTime", 14, "4321");
    m_sim.SetRecord("pushButtons", 1, "012100003004");

    const QString byWindow = m_dir.filePath("window");
    const QString byCli = m_dir.filePath("cli");
    Backup(byWindow);
    const CliRun backup = RunCli({transport, address, "backup", byCli});
    QCOMPARE(backup.exitCode, 0);
    QCOMPARE(Folder(byCli), Folder(byWindow));

    m_sim.controller->Initialise();
    const CliRun restore = RunCli({transport, address, "restore", byCli});
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(restore.out.trimmed(), QStringLiteral("OK!"));
    QCOMPARE(m_sim.Record("pinLockTime", 14), QByteArray("4321"));
    QCOMPARE(m_sim.Record("pushButtons", 1), QByteArray("012100003004"));

    WriteFile(QDir(byCli).filePath("02.txt"), "DI9999\r\n");
    const CliRun failing = RunCli({transport, address, "restore", byCli});
    QCOMPARE(failing.exitCode, 1);
    QCOMPARE(failing.out.trimmed(), QStringLiteral("ERROR!"));
}

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
