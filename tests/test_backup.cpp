// Parameter backup and restore against a virtual controller: the window's
// sequences and doralix-cli's verbs write and read the same folder, a backup
// never replaces a good file with a broken one but leaves out what a
// controller does not have, and a restore checks every line before it sends
// one and reports how it went.

#include "test_parameter_fixture.h"

#include "link/protocol_waits.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/backup_manifest.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/read_steps.h"
#include "parameters/core/system_items.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"
#include "sim/fault_options.h"
#include "support/cli_run.h"
#include "support/filled_controller.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;
using doralix::test::CliRun;
using doralix::test::FileContent;
using doralix::test::RunCli;
using doralix::test::WriteFile;

namespace {

// Flows of the filled controller: a few more than the factory table holds.
constexpr int kFilledFlows = 40;

// The files doralix-cli backup says it saved.
QStringList SavedFiles(const QString &out)
{
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral(": saved"));
}

// What doralix-cli backup says when every group was saved.
QStringList SavedReport()
{
    QStringList saved;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences)
            saved << QStringLiteral("%1: saved").arg(QLatin1String(group->fileName));
    }
    return saved;
}

// Lines letters + nn + data for records first..last, each ending in CR LF.
QByteArray RecordLines(const char *letters, int first, int last, const QByteArray &data)
{
    QByteArray lines;
    for (int number = first; number <= last; ++number)
        lines += letters + QByteArray::number(number).rightJustified(2, '0') + data + "\r\n";
    return lines;
}

// The lines of sets first..last, each its three parts in turn.
QByteArray SetLines(const std::array<const char *, 3> &letters, int last, const std::array<QByteArray, 3> &parts)
{
    QByteArray lines;
    for (int number = 1; number <= last; ++number) {
        for (std::size_t part = 0; part < parts.size(); ++part)
            lines += RecordLines(letters[part], number, number, parts[part]);
    }
    return lines;
}

// The backup files of a folder (its manifest, which records when the
// backup was made, left aside) and their content.
QMap<QString, QByteArray> Folder(const QString &path)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(path).entryList({QStringLiteral("*.txt")}, QDir::Files))
        files.insert(name, FileContent(QDir(path).filePath(name)));
    return files;
}


} // namespace

class BackupTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backupRestoreBackupGivesSameFolder();
    void factoryBackupFolderBytes();
    void absentOptionalSettingsLeaveOutTheirLine_data();
    void absentOptionalSettingsLeaveOutTheirLine();
    void failedBackupKeepsEarlierFile_data();
    void failedBackupKeepsEarlierFile();
    void wrongLengthAnswerLeavesOutOnlyItsLine_data();
    void wrongLengthAnswerLeavesOutOnlyItsLine();
    void restoreReports_data();
    void restoreReports();
    void badLinesRefuseTheWholeRestore();
    void unusableFoldersAreReported();
    void faultsEndInGoodDataOrAReportedFailure_data();
    void faultsEndInGoodDataOrAReportedFailure();
    void cliBackupOverDroppedConnections();
    void backupCancelledOverASilentController();
    void controllerThatStopsAnsweringEndsTheSequences();
    void cliWritesTheWindowsFolderAndRestoresIt_data();
    void cliWritesTheWindowsFolderAndRestoresIt();

private:
    void Backup(const QString &folder);
    void Restore(const QString &folder);
    // 01.txt of a backup of the controller as it stands, without faults.
    QList<QByteArray> BaselineSystemLines();
    // The requests of a read-all of the group of `file` (the log is emptied first).
    QStringList ReadAllRequests(const QString &file);
    // The maximum the progress bar showed last.
    int ProgressBarMaximum() const;

    ParameterSimFixture m_sim;
    std::unique_ptr<TfrmParameter> m_window;
    QTemporaryDir m_dir;
};

void BackupTest::init()
{
    QVERIFY(m_sim.Start());
    // The restores here are about the restore itself; the snapshot before it has its own tests.
    WriteSetting(setting::kSnapshotsEnabled, QStringLiteral("0"));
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

QList<QByteArray> BackupTest::BaselineSystemLines()
{
    const QString folder = m_dir.filePath(QStringLiteral("baseline"));
    Backup(folder);
    return LoadLines(QDir(folder).filePath("01.txt"));
}

int BackupTest::ProgressBarMaximum() const
{
    return m_window->ProgressWindow().findChild<QProgressBar *>(QStringLiteral("pbProgress"))->maximum();
}

QStringList BackupTest::ReadAllRequests(const QString &file)
{
    m_sim.controller->ClearLog();
    for (const GroupDefinition *group : ParameterGroups()) {
        if (QLatin1String(group->fileName) == file)
            ReadGroup(*group);
    }
    return m_sim.Requests();
}

void BackupTest::backupRestoreBackupGivesSameFolder()
{
    m_sim.SetRecord(records::kPinLockTime, 14, "1234");
    m_sim.SetRecord(records::kPushButtons, 1, "012100003004");
    m_sim.SetRecord(records::kWiegandIds, 71, "3400");
    const QString first = m_dir.filePath("first");
    m_sim.controller->ClearLog();
    Backup(first);
    QVERIFY(m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    // Every command of the backup moved the bar on by one.
    int commands = 0;
    for (const GroupDefinition *group : ParameterGroups())
        commands += group->inSequences ? GroupReadCount(*group) : 0;
    // and so did the read of each flow the flow count announced.
    commands += int(m_sim.controller->State().flows.size());
    QCOMPARE(SharedProgress().ProgressPosition, commands);
    QCOMPARE(SharedProgress().ProgressMax, 0);
    // The bar's maximum was the number of commands: it ended full.
    QCOMPARE(ProgressBarMaximum(), commands);
    // Each of them reached the controller once, after its two identity reads.
    QCOMPARE(m_sim.Requests().size(), 2 + commands);

    const QList<QByteArray> lines = LoadLines(QDir(first).filePath("01.txt"));
    QCOMPARE(lines.first(), QByteArray("AC0001"));
    QVERIFY(lines.contains("AF141234"));
    QVERIFY(lines.contains("JG012100003004"));
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("AF713400"));
    QVERIFY(lines.last().startsWith("DC"));
    QVERIFY(!m_window->BackupModeFlag());
    QVERIFY(m_window->InteractiveFlag());

    m_sim.controller->Initialise();
    QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray("0030"));
    Restore(first);
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    QVERIFY(m_window->RestoreSuccessFlag());
    // Every command of the restore moved the bar on by one.
    qsizetype restored = 0;
    for (const GroupDefinition *group : ParameterGroups())
        restored += group->inSequences ? group->RestoreCommands(LoadLines(GroupFilePath(first, *group))).size() : 0;
    // and so did every read of the read-back that follows, a backup's worth.
    QCOMPARE(SharedProgress().ProgressPosition, int(restored) + commands);
    QCOMPARE(ProgressBarMaximum(), int(restored) + commands);
    QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray("1234"));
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

void BackupTest::factoryBackupFolderBytes()
{
    // The folder a backup writes is what users keep and restore years later:
    // its files, their line order and their CR LF line ends are pinned here
    // for a controller with factory settings. Each group's file joins this
    // table when its read-all is entered in the group registry.
    const QMap<QString, QByteArray> expected{
        {"01.txt", "AC0001\r\nAF010\r\nAF020\r\nAF030\r\nAF11000\r\nAF12005\r\nAF140030\r\nAF153\r\n"
                   "AF420\r\nAF430\r\nAF440\r\nAF460\r\nAF470\r\nAF490\r\nAF610\r\nAF62000\r\nAF63000\r\n"
                   "AF640\r\nAF65000\r\nAF660\r\nAF73010\r\nAF740\r\nAF750\r\nAF761\r\n"
                   "JG001001001001\r\nAF711200\r\nDCA11A21B31E40\r\n"},
        {"02.txt", "DI0000\r\nEDFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\nJE001005002005003005004005000000000000\r\n"
                   "DJ00000000000000000\r\nDJ10000000000000000\r\nDJ20000000000000000\r\n"
                   "DJ30000000000000000\r\nDJ40000000000000000\r\nDJ50000000000000000\r\n"
                   "DJ60000000000000000\r\nDJ70000000000000000\r\nDJ80000000000000000\r\n"},
        {"03.txt", RecordLines("FA", 1, 30, "00000000")},
        {"04.txt", "FD01310000\r\n" + RecordLines("FD", 2, 60, "000000")},
        {"05.txt", SetLines({"EA", "EB", "EC"}, 64,
                            {"0000101010101010101",
                             "0101010101010101" "0101010101010101" "0101010101010101" "11111111" "00000000" "11111111",
                             "010101010101010000000"})},
        {"06.txt", SetLines({"OA", "OB", "OC"}, 4,
                            {"010101010101010101010101010101010101010101010101", "01010101010101", "0000000000000000"})},
        // The backup covers DO sets 1..16 only.
        {"07.txt", SetLines({"NA", "NB", "NC"}, 16,
                            {"010101010101010101010101010101010101010101010101", "01010101010101", "0"})},
        {"08.txt", "MD0010190000100001000\r\nMD0020290000011033002\r\nMD0030290000021001000\r\n"
                   "MD0040290000099013002\r\nMD0050290000110001000\r\nMD0060390000011033002\r\n"
                   "MD0070390000021001000\r\nMD0080390000099013002\r\nMD0090390000110001000\r\n"
                   "MD0100490000012023002\r\nMD0110490000022001000\r\nMD0120490000099023002\r\n"
                   "MD0130490000110001000\r\nMD0140590000012023002\r\nMD0150590000022001000\r\n"
                   "MD0160590000099033002\r\nMD0170590000110001000\r\nMD0180690000012023002\r\n"
                   "MD0190690000022001000\r\nMD0200690000099043002\r\nMD0210690000110001000\r\n"
                   "MD0220790000012023002\r\nMD0230790000022001000\r\nMD0240790000099053002\r\n"
                   "MD0250790000110001000\r\nMD0261090000012023002\r\nMD0271090000022001000\r\n"
                   "MD0281090000099083002\r\nMD0291090000110001000\r\nMD0301190000012023002\r\n"
                   "MD0311190000022001000\r\nMD0321190000099093002\r\nMD0331190000110001000\r\n"
                   "MD0340190000014023002\r\n"},
        {"09.txt", "BD010000\r\nBD020000\r\nBD030000\r\nBD040000\r\n"
                   "BE00010000\r\nBE00020000\r\nBE00030000\r\nBE00040000\r\nBE00050000\r\nBE00060000\r\n"
                   "BE00070000\r\nBE00080000\r\nBE00090000\r\nBE00100000\r\nBE00110000\r\nBE00120000\r\n"
                   "BE00130000\r\nBE00140000\r\nBE00150000\r\nBE00160000\r\n"},
        {"10.txt", RecordLines("EE", 1, 64, QByteArray(64, '1'))},
    };
    Backup(m_dir.path());
    QCOMPARE(Folder(m_dir.path()), expected);
}

void BackupTest::absentOptionalSettingsLeaveOutTheirLine_data()
{
    QTest::addColumn<QList<QByteArray>>("silent");
    QTest::addColumn<int>("refusedItem"); // a system item the controller lacks, or 0
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<QList<QByteArray>>("absentLines");

    // A controller without a setting either never answers it or refuses it,
    // as the window's opening read treats it; the backup is complete without
    // it, in a fresh folder as well as over an earlier file.
    QTest::newRow("item 03 refused") << QList<QByteArray>{} << 3 << false << QList<QByteArray>{"AF030"};
    QTest::newRow("optional items unanswered") << QList<QByteArray>{"AF49", "AF73"} << 0 << true
                                               << QList<QByteArray>{"AF490", "AF73010"};
    QTest::newRow("serial ports unanswered") << QList<QByteArray>{"AE"} << 0 << false << QList<QByteArray>{};
    QTest::newRow("push buttons unanswered") << QList<QByteArray>{"JG"} << 0 << true << QList<QByteArray>{"JG001001001001"};
    QTest::newRow("Wiegand IDs and module table unanswered")
        << QList<QByteArray>{"AF71", "DC"} << 0 << false << QList<QByteArray>{"AF711200", "DCA11A21B31E40"};
}

void BackupTest::absentOptionalSettingsLeaveOutTheirLine()
{
    QFETCH(QList<QByteArray>, silent);
    QFETCH(int, refusedItem);
    QFETCH(bool, earlierFile);
    QFETCH(QList<QByteArray>, absentLines);
    QList<QByteArray> expected = BaselineSystemLines();
    for (const QByteArray &line : absentLines)
        QVERIFY(expected.removeOne(line));
    m_sim.controller->SetSilentCommands(QSet<QByteArray>(silent.begin(), silent.end()));
    if (refusedItem != 0)
        m_sim.SetRecord(*FindSystemItem(refusedItem)->shape, refusedItem, {});
    const QString folder = m_dir.filePath("backup");
    if (earlierFile) {
        QVERIFY(QDir().mkpath(folder));
        WriteFile(QDir(folder).filePath("01.txt"), "AC0001\r\nAF011\r\n");
    }
    Backup(folder);
    QVERIFY(m_window->LastBackup().Complete());
    QCOMPARE(LoadLines(QDir(folder).filePath("01.txt")), expected);
    QCOMPARE(m_sim.MessageTexts(), QStringList());
}

void BackupTest::failedBackupKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<QString>("problem");
    // Every controller has a controller ID and the items not hidden at
    // opening: a refusal or silence loses them, and the earlier file stays.
    QTest::newRow("controller ID refused") << "01.txt" << QByteArray("AC") << QByteArray() << "1 of its reads failed (AC)";
    QTest::newRow("required item unanswered") << "01.txt" << QByteArray() << QByteArray("AF11") << "1 of its reads failed (AF11)";
    QTest::newRow("required item refused") << "01.txt" << QByteArray("AF14") << QByteArray() << "1 of its reads failed (AF14)";
    // The PINs after a failed one of the same kind are not asked for: lost too.
    QTest::newRow("anti-forced PIN refused") << "09.txt" << QByteArray("BD03") << QByteArray()
                                             << "2 of its reads failed (BD03, BD04)";
}

void BackupTest::failedBackupKeepsEarlierFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, refused);
    QFETCH(QByteArray, silent);
    QFETCH(QString, problem);
    const QString path = m_dir.filePath(file);
    WriteFile(path, "AC0001\r\nAF011\r\n");
    if (!refused.isEmpty())
        m_sim.controller->SetForcedRefusals({{refused, 'E'}});
    if (!silent.isEmpty())
        m_sim.controller->SetSilentCommands({silent});
    Backup(m_dir.path());
    QCOMPARE(FileContent(path), QByteArray("AC0001\r\nAF011\r\n"));
    QVERIFY(!m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(), QStringList{"ERROR!\n" + file + ": " + problem + "; the file was left as it was"});
}

void BackupTest::wrongLengthAnswerLeavesOutOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("leftOut");
    QTest::addColumn<QString>("problem");
    QTest::newRow("controller ID of 5") << QByteArray("AC") << QByteArray("00001") << QByteArray("AC0001")
                                        << "AC was answered with 5 characters (expected: 4)";
    QTest::newRow("push buttons of 13") << QByteArray("JG") << QByteArray("0121000030040") << QByteArray("JG001001001001")
                                        << "JG was answered with 13 characters (expected: 12)";
    QTest::newRow("Wiegand IDs of 3") << QByteArray("AF71") << QByteArray("123") << QByteArray("AF711200")
                                      << "AF71 was answered with 3 characters (expected: 4)";
    QTest::newRow("empty item") << QByteArray("AF11") << QByteArray() << QByteArray("AF11000")
                                << "AF11 was answered with 0 characters (expected: at least 1)";
}

void BackupTest::wrongLengthAnswerLeavesOutOnlyItsLine()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, leftOut);
    QFETCH(QString, problem);
    QList<QByteArray> expected = BaselineSystemLines();
    QVERIFY(expected.removeOne(leftOut));
    m_sim.controller->SetFixedReplies({{command, reply}});
    WriteFile(m_dir.filePath("01.txt"), "AC0001\r\nAF011\r\n");
    Backup(m_dir.path());
    // The file holds every other line; the user is told which one is missing.
    QCOMPARE(LoadLines(m_dir.filePath("01.txt")), expected);
    QVERIFY(!m_window->LastBackup().Complete());
    QCOMPARE(m_sim.MessageTexts(), QStringList{"ERROR!\n01.txt: " + problem + "; that line was left out"});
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
        << (QStringList(5, QStringLiteral("0001AF14XXXX")) << QStringLiteral("0001AF011"))
        << "ERROR!\nLines the controller did not take:\n01.txt: AF14XXXX did not take; the controller holds AF140030";
    QTest::newRow("empty file") << "03.txt" << QByteArray() << QStringList{} << "OK!";
    // Lines end in CR LF, LF or CR alone; none of them is ever sent.
    QTest::newRow("lines ending in CR alone") << "02.txt" << QByteArray("DI0123\rDI0000\r")
                                              << QStringList{"0001DI0123", "0001DI0000"} << "OK!";
    QTest::newRow("byte order mark before the first line")
        << "01.txt" << QByteArray("\xEF\xBB\xBF" "AC0001\nAF011\n") << QStringList{"0001AC0001", "0001AF011"} << "OK!";
    // The flow table is emptied first, so that the controller holds exactly
    // the flows of the file, also when it held more before.
    QTest::newRow("flow file")
        << "08.txt" << QByteArray("MD0010190000100001000\r\nMD0020290000011033002\r\n")
        << QStringList{"0001MC", "0001MD0010190000100001000", "0001MD0020290000011033002"} << "OK!";
    QTest::newRow("empty flow file") << "08.txt" << QByteArray() << QStringList{"0001MC"} << "OK!";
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
    // The lines, then (when any was sent) the read-back of their group.
    const QStringList sent = m_sim.Requests();
    QCOMPARE(sent, requests + (requests.isEmpty() ? QStringList() : ReadAllRequests(file)));
    QCOMPARE(m_sim.MessageTexts(), QStringList{message.contains(u"%1") ? message.arg(m_window->WorkingFolder()) : message});
    QCOMPARE(m_sim.dialogs->messages.first().caption, QStringLiteral("System Message"));
    QVERIFY(m_window->InteractiveFlag());
}

void BackupTest::badLinesRefuseTheWholeRestore()
{
    // A good System file and a Door Set file with bad lines: every line is
    // checked before the first is sent, and nothing is half restored.
    WriteFile(m_dir.filePath("01.txt"), "AC0001\r\nAF011\r\n");
    WriteFile(m_dir.filePath("02.txt"), "DI0123\r\nDI01\x03" "23\r\n\r\nDI\xC3\xA9\r\n");
    m_sim.controller->ClearLog();
    Restore(m_dir.path());
    QCOMPARE(m_sim.Requests(), QStringList());
    QCOMPARE(m_sim.MessageTexts(), QStringList{"ERROR!\n"
                                               "02.txt line 2: byte 0x03 at column 5 is not printable ASCII\n"
                                               "02.txt line 4: byte 0xC3 at column 3 is not printable ASCII\n"
                                               "Nothing was sent to the controller."});
    QVERIFY(!m_window->RestoreSuccessFlag());
    QVERIFY(m_window->LastRestore().refused);

    // The hidden write-all of one group checks its file the same way.
    m_window->TxAll(GroupOf(ParameterGroup::DoorSet));
    QCOMPARE(m_sim.Requests(), QStringList());
    m_window->TxAll(GroupOf(ParameterGroup::System));
    QCOMPARE(m_sim.Requests(), (QStringList{"0001AC0001", "0001AF011"}));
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

void BackupTest::faultsEndInGoodDataOrAReportedFailure_data()
{
    // The controller's replies go wrong as a line or a controller can make
    // them; each sequence ends with the right data or says that it failed.
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("lost replies") << QStringList{"drop=0.3"};
    QTest::newRow("bad checksums") << QStringList{"badcrc=0.3"};
    QTest::newRow("1-byte pieces") << QStringList{"split=1"};
    QTest::newRow("every item refused") << QStringList{"refuse=AF:C"};
    QTest::newRow("lost replies, bad checksums, 2-byte pieces") << QStringList{"drop=0.2", "badcrc=0.2", "split=2"};
    // Answers that come after the reply time-out must not be taken for the
    // answers of the requests after them.
    QTest::newRow("replies later than the time-out") << QStringList{"late=AC:700", "late=AF1:650", "late=JG:1200"};
    QTest::newRow("late replies among lost ones") << QStringList{"late=AF4:800", "drop=0.2"};
}

void BackupTest::faultsEndInGoodDataOrAReportedFailure()
{
    QFETCH(QStringList, faults);
    sim::FaultOptions options;
    QString error;
    // The file checked is 01.txt: lost, corrupt and split replies hit its
    // commands only, so that the other groups do not make every row wait
    // out hundreds of reply time-outs.
    for (const QString &fault : faults + QStringList{QStringLiteral("scope=AC,AE,AF,JG,DC")})
        QVERIFY2(options.AddFault(fault, &error), qPrintable(error));
    m_sim.SetRecord(records::kPinLockTime, 14, "4321");
    const QString good = m_dir.filePath("good");
    Backup(good);
    const QByteArray baseline = FileContent(QDir(good).filePath("01.txt"));
    const QByteArray earlier("AC0001\r\nAF011\r\n");
    const QString target = m_dir.filePath("target");
    QVERIFY(QDir().mkpath(target));
    WriteFile(QDir(target).filePath("01.txt"), earlier);

    // Backup: the whole file or the earlier one, and a failure is said.
    m_sim.server->SetFaults(options);
    Backup(target);
    if (m_window->LastBackup().Complete()) {
        QCOMPARE(FileContent(QDir(target).filePath("01.txt")), baseline);
        QCOMPARE(m_sim.MessageTexts(), QStringList());
    } else {
        QCOMPARE(FileContent(QDir(target).filePath("01.txt")), earlier);
        // After the first line, a controller that stopped answering may be named first.
        const QString message = m_sim.MessageTexts().value(0);
        QVERIFY2(message.startsWith(QStringLiteral("ERROR!\n")) && message.contains(QStringLiteral("\n01.txt: ")),
                 qPrintable(message));
    }

    // Restore: "OK!" only when the controller holds every line afterwards.
    m_sim.controller->Initialise();
    m_sim.dialogs->messages.clear();
    Restore(good);
    const QString outcome = m_sim.MessageTexts().value(0);
    m_sim.server->SetFaults({});
    const QString check = m_dir.filePath("check");
    Backup(check);
    // An "ERROR!" may go on to name the lines that did not take.
    if (outcome == QLatin1String("OK!"))
        QCOMPARE(FileContent(QDir(check).filePath("01.txt")), baseline);
    else
        QCOMPARE(outcome.section(QLatin1Char('\n'), 0, 0), QStringLiteral("ERROR!"));
}

void BackupTest::cliBackupOverDroppedConnections()
{
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    QVERIFY(m_sim.server->ListenTcp(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(m_sim.server->TcpPort());
    const QString good = m_dir.filePath("good");
    Backup(good);
    const QByteArray baseline = FileContent(QDir(good).filePath("01.txt"));
    const QByteArray earlier("AC0001\r\nAF011\r\n");
    WriteFile(m_dir.filePath("01.txt"), earlier);

    // The controller closes every connection after 10 replies.
    sim::FaultOptions faults;
    faults.disconnectAfter = 10;
    m_sim.server->SetFaults(faults);
    const CliRun backup = RunCli({"--tcp", address, "backup", m_dir.path()});
    // Done only when every group was read completely and saved.
    QCOMPARE(backup.exitCode, SavedFiles(backup.out) == SavedReport() ? 0 : 1);
    const QByteArray content = FileContent(m_dir.filePath("01.txt"));
    if (backup.out.contains(QLatin1String("01.txt: saved")))
        QCOMPARE(content, baseline);
    else
        QVERIFY2(content == earlier && backup.err.contains(QLatin1String("01.txt: ")), qPrintable(backup.err));
}

void BackupTest::backupCancelledOverASilentController()
{
    // Earlier files in every place the backup writes to.
    for (const GroupDefinition *group : ParameterGroups())
        WriteFile(GroupFilePath(m_dir.path(), *group), "EARLIER\r\n");
    // The controller answers its identity and ID, then nothing: Cancel,
    // clicked on the progress window while the first item is tried, stops
    // the backup before the controller is taken as gone.
    m_sim.controller->SetSilentCommands({"AF"});
    m_sim.controller->ClearLog();
    TfrmProcess &progress = m_window->ProgressWindow();
    auto *cancel = progress.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    bool cancelShown = false;
    connect(m_sim.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        if (request == "0001AF01" && !cancelShown) {
            cancelShown = progress.isVisible() && cancel->isVisible();
            QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {}, cancel->mapTo(&progress, cancel->rect().center()));
        }
    });
    Backup(m_dir.path());
    disconnect(m_sim.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    QVERIFY(cancelShown);
    const BackupReport &report = m_window->LastBackup();
    QCOMPARE(report.stop, SequenceStop::Cancelled);
    // The item under way had its attempts; nothing was sent after it.
    QCOMPARE(m_sim.Requests().filter(QStringLiteral("AF")), QStringList(kCommandAttempts, QStringLiteral("0001AF01")));
    QCOMPARE(m_sim.Requests().size(), 2 + 1 + kCommandAttempts);
    for (const GroupDefinition *group : ParameterGroups())
        QCOMPARE(FileContent(GroupFilePath(m_dir.path(), *group)), QByteArray("EARLIER\r\n"));
    const QString message = m_sim.MessageTexts().value(0);
    QVERIFY2(message.startsWith("ERROR!\n" + Text(text::kBackupCancelled) + "\n01.txt: "), qPrintable(message));
    QVERIFY(!progress.isVisible());
    QVERIFY(m_window->InteractiveFlag());
}

void BackupTest::controllerThatStopsAnsweringEndsTheSequences()
{
    for (const GroupDefinition *group : ParameterGroups())
        WriteFile(GroupFilePath(m_dir.path(), *group), "EARLIER\r\n");
    // Every item of the System group goes unanswered: AF01, then AF02 ends
    // the run.
    m_sim.controller->SetSilentCommands({"AF"});
    m_sim.controller->ClearLog();
    Backup(m_dir.path());
    const BackupReport &backup = m_window->LastBackup();
    QCOMPARE(backup.stop, SequenceStop::ControllerLost);
    QCOMPARE(backup.silentFrom, QByteArray("AF01"));
    // Nothing was asked after the last unanswered item; no file was replaced.
    QCOMPARE(m_sim.Requests().last(), QStringLiteral("0001AF02"));
    for (const GroupDefinition *group : ParameterGroups())
        QCOMPARE(FileContent(GroupFilePath(m_dir.path(), *group)), QByteArray("EARLIER\r\n"));
    const QString lost = Text(text::kStoppedAnsweringAtCommand).arg(QStringLiteral("AF01"));
    QVERIFY2(m_sim.MessageTexts().value(0).startsWith("ERROR!\n" + lost + "\n"), qPrintable(m_sim.MessageTexts().value(0)));
    QVERIFY(!m_window->ProgressWindow().isVisible());

    // A restore stops alike and says how far it got.
    WriteFile(m_dir.filePath("01.txt"), "AC0001\r\nAF011\r\nAF021\r\nAF111\r\nAF121\r\n");
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->group != ParameterGroup::System)
            QFile::remove(GroupFilePath(m_dir.path(), *group));
    }
    QFile::remove(m_dir.filePath(QLatin1String(kManifestFileName)));
    m_sim.controller->ClearLog();
    m_sim.dialogs->messages.clear();
    Restore(m_dir.path());
    const RestoreReport &restore = m_window->LastRestore();
    QCOMPARE(restore.stop, SequenceStop::ControllerLost);
    QCOMPARE(restore.linesSent, 3);
    QCOMPARE(restore.linesPlanned, 5);
    QVERIFY(!m_sim.Requests().contains(QStringLiteral("0001AF111")));
    QVERIFY(!restore.verification.ran);
    QVERIFY2(m_sim.MessageTexts().value(0).startsWith("ERROR!\n" + Text(text::kStoppedAnsweringAtCommand).arg("AF011")),
             qPrintable(m_sim.MessageTexts().value(0)));

    // doralix-cli shares the sequence: it says so and fails.
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    QVERIFY(m_sim.server->ListenTcp(QHostAddress::LocalHost, 0));
    const CliRun backupRun =
        RunCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_sim.server->TcpPort()), "backup", m_dir.filePath("cli")});
    QCOMPARE(backupRun.exitCode, 1);
    QVERIFY2(backupRun.err.contains(Text(text::kStoppedAnsweringAtCommand, kEnglish).arg(QStringLiteral("AF01"))),
             qPrintable(backupRun.err));
}

void BackupTest::cliWritesTheWindowsFolderAndRestoresIt_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "--tcp";
    QTest::newRow("udp") << "--udp";
#ifdef Q_OS_UNIX
    QTest::newRow("serial") << "--serial";
#endif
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
    } else if (transport == QLatin1String("--serial")) {
        // A pseudo-terminal, named by its path.
        const QString link = m_dir.filePath(QStringLiteral("com"));
        QString error;
        QVERIFY2(m_sim.server->OpenPty(link, &error), qPrintable(error));
        address = link;
    } else {
        // The controller answers the sender; the program takes any free local port.
        address = QStringLiteral("127.0.0.1:%1:0").arg(m_sim.server->UdpPort());
    }
    // Every record off its factory value (the flow table a few rows longer
    // than the factory one); the controller keeps its ID, which the link uses.
    const test::FilledRecords filled = test::FillEveryRecord(m_sim.controller->State(), kFilledFlows);
    QCOMPARE(filled.kept, 0);
    m_sim.SetRecord(records::kControllerId, 1, "0001");

    const QString byWindow = m_dir.filePath("window");
    const QString byCli = m_dir.filePath("cli");
    Backup(byWindow);
    QVERIFY(m_window->LastBackup().Complete());
    const CliRun backup = RunCli({transport, address, "backup", byCli});
    QCOMPARE(backup.exitCode, 0);
    QCOMPARE(Folder(byCli), Folder(byWindow));
    // Every group of the folder was read completely and saved. The error
    // stream is no terminal: no progress on it.
    QCOMPARE(SavedFiles(backup.out), SavedReport());
    QCOMPARE(backup.err, QString());
    QCOMPARE(LoadLines(QDir(byCli).filePath("08.txt")).size(), kFilledFlows);

    m_sim.controller->Initialise();
    QCOMPARE(m_sim.Record(records::kFlows, kFilledFlows), QByteArray());
    const CliRun restore = RunCli({transport, address, "restore", byCli, "--no-snapshot"});
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(restore.out.trimmed(), QStringLiteral("OK!"));
    // What was restored backs up to the very same files.
    const QString again = m_dir.filePath("again");
    QCOMPARE(RunCli({transport, address, "backup", again}).exitCode, 0);
    QCOMPARE(Folder(again), Folder(byCli));

    // A line the controller refuses (--force: the file no longer matches the
    // folder's manifest, which alone would refuse the restore).
    WriteFile(QDir(byCli).filePath("02.txt"), "DI9999\r\n");
    const CliRun failing = RunCli({transport, address, "restore", byCli, "--force", "--no-snapshot"});
    QCOMPARE(failing.exitCode, 1);
    QCOMPARE(failing.out.trimmed(), QStringLiteral("ERROR!"));

    // A bad line anywhere in the folder: named on the error stream, nothing sent.
    WriteFile(QDir(byCli).filePath("03.txt"), "TA01\x04\r\n");
    m_sim.controller->ClearLog();
    const CliRun refused = RunCli({transport, address, "restore", byCli, "--no-snapshot"});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out.trimmed(), QStringLiteral("ERROR!"));
    QCOMPARE(refused.err, QStringLiteral("03.txt line 1: byte 0x04 at column 5 is not printable ASCII\n"
                                         "Nothing was sent to the controller.\n"));
    QCOMPARE(m_sim.Requests(), QStringList());
}

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
