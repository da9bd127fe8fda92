// The all backup and the all restore: the card file rule (replaced only by a
// complete read), the summary of a run in the interface language, the
// window driving hidden parameter and card windows against a virtual
// controller, how the main window opens it, and doralix-cli backup/restore
// with --cards.

#include "cards/core/card_file.h"
#include "cards/core/card_table.h"
#include "cards/window/card_data_window.h"
#include "link/device_link.h"
#include "maintenance/all_backup/card_backup.h"
#include "maintenance/all_backup/run_summary.h"
#include "maintenance/all_backup_window/all_backup_dialogs.h"
#include "maintenance/all_backup_window/download_dialog.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/window/parameter_window.h"
#include "parameters/records/record_shapes.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/main_window.h"
#include "shell/settings/setting_names.h"
#include "sim/cards/card_store.h"
#include "sim/fault_options.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "support/cli_run.h"
#include "support/filled_controller.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace doralix;
using doralix::test::CliRun;
using doralix::test::FileContent;
using doralix::test::RunCli;
using doralix::test::WriteFile;

namespace {

// Exercises the all backup and all restore through three entry points, library calls, the
// TfrmDownload dialog and the command-line tool, against one virtual controller served on
// localhost. initTestCase builds that controller and its server once, fills every record and
// stores the card-number range in settings. init then gives each test an empty card store, a clear
// request log, no faults, fresh scripted dialogs and a reopened UDP link. RunWindow drives the
// dialog over hidden parameter and card windows and returns its one summary box. The CLI tests
// reach the same controller over its TCP port through RunCli, and judge by exit code and output.
constexpr int kCards = 12;
// Top of the card range kept in settings and passed to --to; with kCards at 12, numbers 13 to 20
// are asked but empty, so a full read makes 20 requests.
constexpr int kLastCardNo = 20;
constexpr int kFlows = 20;
// Both sentinels are negative so they never clash with a real line count in the linesAfter column;
// any value of 0 or more means the file was replaced.
constexpr int kKept = -1;
constexpr int kMissing = -2;

// The record's fields depend only on cardNo: the first is the number padded to four digits (7
// gives "0007"), the second a fixed prefix followed by the same four-digit number, and the last is
// empty.
cards::CardRecord Card(int cardNo)
{
    return {QString::number(cardNo).rightJustified(4, u'0'), QStringLiteral("00A1B2%1").arg(cardNo, 4, 10, QChar(u'0')),
            QStringLiteral("01"), QStringLiteral("0"), QStringLiteral("1234"), QStringLiteral("0"), QString()};
}

// A read of `asked` numbers with `failures` of them lost.
cards::ReadOutcome Read(int asked, int failures, bool cancelled = false)
{
    cards::ReadOutcome read;
    read.numbersAsked = asked;
    read.cancelled = cancelled;
    // Lost numbers are always 1 up to failures, each a NoAnswer; cancelled only sets the flag, so
    // a cancelled read can have no failures.
    for (int n = 1; n <= failures; ++n)
        read.failures.append({n, cards::CardReadFailure::Kind::NoAnswer, 0, {}});
    return read;
}

} // namespace

// All test functions share one controller and server, so every test relies on init to undo what
// the previous one left in the card store, log and faults.
class AllBackupTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The server is built from a reference to this controller, so cleanupTestCase resets the
    // server first.
    std::unique_ptr<sim::VirtualController> m_controller;
    std::unique_ptr<sim::SimServer> m_server;
    // Installed as the dialog service in init; it records each message box and file request and
    // answers path prompts from pathAnswers in order.
    ScriptedDialogs m_dialogs;

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // The port is read back from the server because ListenTcp was given port 0 and the system
    // chose it.
    QString Tcp() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->TcpPort()); }

    // A failed QVERIFY here returns only from this helper, so the calling test records the failure
    // but goes on.
    void StoreCards(int count)
    {
        for (int n = 1; n <= count; ++n)
            QVERIFY(m_controller->Cards()->Put(n, Card(n)));
    }

    // Picks logged requests whose text has the two letters at offsets 4 and 5; "HB" requests are
    // the card reads counted against kLastCardNo.
    QList<QByteArray> Requests(const char *letters) const
    {
        QList<QByteArray> requests;
        for (const sim::LogEntry &entry : m_controller->Log())
            if (entry.direction == "request" && entry.text.mid(4, 2) == letters)
                requests << entry.text;
        return requests;
    }

    // One run of the window over hidden parameter and card windows; the
    // summary box it ended with.
    MessageRequest RunWindow(bool restore, const QString &folder, const QString &cardFile)
    {
        // Neither window is shown; the dialog drives them while they stay hidden.
        parameters::TfrmParameter parameterWindow;
        cards::TfrmCardData cardWindow;
        TfrmDownload dialog(nullptr, parameterWindow, cardWindow, restore);
        dialog.show();
        dialog.edPath01->setText(folder);
        dialog.edPath02->setText(cardFile);
        // Cleared so the count of one checked below belongs to this run alone.
        m_dialogs.messages.clear();
        (restore ? dialog.btnRestore : dialog.btnBackup)->click();
        // The checks sit in a lambda because QVERIFY and QCOMPARE return from the enclosing
        // function, which here must still return a value; a failure leaves the lambda and the test
        // is marked failed.
        [&] {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!parameterWindow.isVisible());
            QVERIFY(!cardWindow.isVisible());
            QCOMPARE(m_dialogs.messages.size(), 1);
            QCOMPARE(m_dialogs.messages[0].caption, Text(text::kSystemMessage));
            // The box is an Information box exactly when the run succeeded, and a different icon
            // otherwise.
            QCOMPARE(m_dialogs.messages[0].icon == QMessageBox::Information, dialog.LastRun().Succeeded());
        }();
        // value(0) gives a default MessageRequest when no box was shown, so the caller never
        // indexes an empty list.
        return m_dialogs.messages.value(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The card window reads this range.
        OpenSettingsStore()->setValue(setting::kCardNoMin, QStringLiteral("1"));
        OpenSettingsStore()->setValue(setting::kCardNoMax, QString::number(kLastCardNo));
        // The runs here are about the all restore itself; the snapshot before it has its own tests.
        OpenSettingsStore()->setValue(setting::kSnapshotsEnabled, QStringLiteral("0"));
        m_controller = std::make_unique<sim::VirtualController>();
        m_server = std::make_unique<sim::SimServer>(*m_controller);
        // Port 0 lets the system choose free ports; Tcp() and init read the real ones back.
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
        // Every record off its factory value; the controller keeps the ID the link uses.
        test::FillEveryRecord(m_controller->State(), kFlows);
        // Set after the fill so the controller's ID matches the "0001" that init gives the link.
        m_controller->State().SetRecord(records::kControllerId, 1, "0001");
    }

    void init()
    {
        // English is restored for each test because summaryInTheInterfaceLanguage switches
        // language and the other tests compare English text.
        SetLanguageIndex(kEnglish);
        // A fresh object drops messages, file requests and unused answers left by the previous
        // test.
        m_dialogs = ScriptedDialogs();
        SetDialogService(&m_dialogs);
        // No faults, no cards and an empty log, so request counts and card counts reflect only the
        // current test.
        m_server->SetFaults({});
        m_controller->Cards()->Clear();
        m_controller->ClearLog();
        Link().SetCurrentDeviceId("0001");
        QVERIFY(Link().OpenUdpLink(QStringLiteral("127.0.0.1"), m_server->UdpPort(), 0));
        // Marked identified by default; mainWindowRunsTheDialog clears it to check that the dialog
        // then does not open.
        Link().SetDeviceIdentified(true);
    }

    void cleanup()
    {
        // Closed here so the next init can reopen the link on the same port.
        Link().CloseLink();
        Link().SetDeviceIdentified(false);
        SetDialogService(nullptr);
    }

    void cleanupTestCase()
    {
        // Server before controller, since the server holds a reference to it.
        m_server.reset();
        m_controller.reset();
    }

    // The card file of a backup is replaced only by a read of the whole
    // range; what the summary says about it.
    void cardFileRule_data()
    {
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("linesAfter"); // kKept: the earlier file as it was; kMissing: no file
        QTest::addColumn<QString>("clause");
        // 20 asked, none lost, not cancelled: the read is complete, so the earlier file is
        // replaced by two lines, one per card.
        QTest::newRow("complete") << true << 20 << 0 << false << 2 << 2 << "2 cards saved in";
        // A complete read with no cards still replaces the earlier file, leaving it empty.
        QTest::newRow("complete, no cards: empty file") << true << 20 << 0 << false << 0 << 0 << "0 cards saved in";
        // Any lost number, here 3 of 20, keeps the earlier file byte for byte.
        QTest::newRow("numbers lost") << true << 20 << 3 << false << 2 << kKept << "The earlier card file was kept";
        QTest::newRow("cancelled") << true << 5 << 0 << true << 2 << kKept << "The earlier card file was kept";
        // With 0 numbers asked the read never started; the file is kept and the summary says the
        // cards were not read.
        QTest::newRow("never started") << true << 0 << 0 << false << 0 << kKept << "The cards were not read.";
        // A failed read with no earlier file writes nothing, so no file exists afterwards.
        QTest::newRow("lost, no earlier file") << false << 20 << 1 << false << 2 << kMissing << "No card file was written.";
    }
    void cardFileRule()
    {
        QFETCH(bool, earlierFile);
        QFETCH(int, asked);
        QFETCH(int, failures);
        QFETCH(bool, cancelled);
        QFETCH(int, cards);
        QFETCH(int, linesAfter);
        QFETCH(QString, clause);
        const QString file = Path(QStringLiteral("rule.txt"));
        // One line, so the kept cases can be compared byte for byte with what the file holds after
        // the save.
        const QByteArray earlier("0009,0000AAAA,01,0,XXXX,0\r\n");
        // Removed first so a row never sees the file an earlier row left.
        QFile::remove(file);
        if (earlierFile)
            WriteFile(file, earlier);
        cards::CardTable table;
        for (int n = 1; n <= cards; ++n)
            table.Append(Card(n));

        const auto outcome = maintenance::SaveCardBackup(file, Read(asked, failures, cancelled), table);
        const bool replaced = linesAfter >= 0;
        if (linesAfter == kKept)
            QCOMPARE(FileContent(file), earlier);
        else if (linesAfter == kMissing)
            QVERIFY(!QFile::exists(file));
        else
            QCOMPARE(FileContent(file).count("\r\n"), linesAfter);
        QCOMPARE(outcome.saved, replaced);
        QCOMPARE(outcome.earlierFileKept, linesAfter == kKept);
        const maintenance::PhaseSummary summary = maintenance::SummariseCardBackup(outcome);
        QCOMPARE(summary.ok, replaced);
        // Replaced gives "done"; otherwise a cancelled read gives "cancelled" and any other gives
        // "failed", so "never started" reads "Card data: failed.".
        const char *status = replaced ? "done" : cancelled ? "cancelled" : "failed";
        QVERIFY2(summary.line.startsWith(QStringLiteral("Card data: %1.").arg(QLatin1String(status))), qPrintable(summary.line));
        QVERIFY2(summary.line.contains(clause), qPrintable(summary.line));
        // At most one detail entry: three lost numbers still give a single entry, and none when
        // nothing was lost.
        QCOMPARE(summary.details.size(), failures > 0 ? 1 : 0);
    }

    void cardFileThatCannotBeWrittenIsReported()
    {
        // A folder in the way of the file: the write fails and says why.
        const QString file = Path(QStringLiteral("in-the-way"));
        // A folder created at the file's own path makes writing the file fail.
        QVERIFY(QDir().mkpath(file));
        cards::CardTable table;
        table.Append(Card(1));
        // Read(1, 0) is a complete read, so the only thing that can stop the save is the write.
        const auto outcome = maintenance::SaveCardBackup(file, Read(1, 0), table);
        QVERIFY(!outcome.saved);
        QVERIFY(!outcome.fileError.isEmpty());
        const QString line = maintenance::SummariseCardBackup(outcome).line;
        QVERIFY2(line.contains(QStringLiteral("The card file cannot be written: ")), qPrintable(line));
    }

    void summariesOfEachPhase_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        parameters::RestoreReport refused{QStringLiteral("/b/"), true, true, 0, 0, {QStringLiteral("01.txt line 3: bad")}, {}, false, parameters::SequenceStop::None, {}, 0};
        // 40 lines with 2 not taken traces to the expected "38 lines written" and "2 of 40".
        parameters::RestoreReport partly{QStringLiteral("/b/"), true, false, 40, 2, {}, {}, false, parameters::SequenceStop::None, {}, 0};
        parameters::RestoreReport noFolder{QStringLiteral("/none/"), false, false, 0, 0, {}, {}, false, parameters::SequenceStop::None, {}, 0};
        QTest::newRow("restore refused") << maintenance::SummariseParameterRestore(refused).line
                                         << "Parameter set: failed. The folder has lines that cannot be sent; nothing was written.";
        QTest::newRow("restore lines not taken")
            << maintenance::SummariseParameterRestore(partly).line
            << "Parameter set: failed. 38 lines written to the controller. 2 of 40 lines were not taken by the controller.";
        QTest::newRow("restore without folder") << maintenance::SummariseParameterRestore(noFolder).line
                                                << "Parameter set: failed. The folder cannot be used: /none/.";

        maintenance::CardRestoreOutcome missing{QStringLiteral("/c.txt"), false, false, {}};
        maintenance::CardRestoreOutcome failed{QStringLiteral("/c.txt"), true, true, {}};
        // Seven lines sent plus one failed gives the total of 8 in "1 of 8 lines".
        failed.send.linesSent = 7;
        failed.send.linesFailed = 1;
        failed.send.failedLines = {4};
        failed.send.badLines = {cards::BadCard{9, {}, {}}};
        failed.send.linesSkipped = 1;
        QTest::newRow("card file missing") << maintenance::SummariseCardRestore(missing).line
                                           << "Card data: failed. No such card file: /c.txt.";
        QTest::newRow("card lines failed and skipped")
            << maintenance::SummariseCardRestore(failed).line
            << "Card data: failed. 7 lines written to the controller. 1 of 8 lines were not taken by the controller. "
               "1 bad lines not sent.";

        parameters::BackupReport backup;
        backup.folder = QStringLiteral("/b/");
        backup.folderUsable = true;
        const auto groups = parameters::ParameterGroups();
        // Three groups, the middle one unsaved with two lost reads: the other two give "2 files
        // saved" and the middle one's file name is listed as kept.
        for (int i = 0; i < 3; ++i) {
            parameters::GroupBackupOutcome group;
            group.entry = groups[i];
            group.saved = i != 1;
            group.lostReads = i == 1 ? 2 : 0;
            backup.groups << group;
        }
        QTest::newRow("backup with a file kept")
            << maintenance::SummariseParameterBackup(backup).line
            << QStringLiteral("Parameter set: failed. 2 files saved in /b/. Not brought up to date, earlier files kept: %1.")
                   .arg(QLatin1String(groups[1]->fileName));
    }
    void summariesOfEachPhase()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void summaryInTheInterfaceLanguage()
    {
        maintenance::CardRestoreOutcome missing{QStringLiteral("/c.txt"), false, false, {}};
        SetLanguageIndex(kTraditionalChinese);
        const QString line = maintenance::SummariseCardRestore(missing).line;
        SetLanguageIndex(kEnglish);
        // Built with an explicit language for each text, so the expectation does not depend on the
        // current language; the pieces are joined with a full-width colon, a full-width full stop
        // and a space before the detail.
        QCOMPARE(line, Text(text::kCardData, kTraditionalChinese) + QStringLiteral("：")
                           + Text(text::kPhaseFailed, kTraditionalChinese) + QStringLiteral("。")
                           + QStringLiteral(" ") + Text(text::kNoSuchCardFile, kTraditionalChinese).arg("/c.txt"));
        // No English word from the phase status may appear in the Chinese line.
        QVERIFY(!line.contains(QStringLiteral("failed")));
    }

    // The window: a backup of every parameter and card, then, after the
    // controller lost both, a restore that brings them back.
    void windowBacksUpAndRestoresEverything()
    {
        StoreCards(kCards);
        const QString folder = Path(QStringLiteral("window/params/"));
        const QString cardFile = Path(QStringLiteral("window/cards/card.txt"));
        const MessageRequest backup = RunWindow(false, folder, cardFile);
        QVERIFY2(backup.icon == QMessageBox::Information, qPrintable(backup.text));
        QCOMPARE(backup.text.split(u'\n'),
                 QStringList({QStringLiteral("Parameter set: done. 10 files saved in %1.").arg(folder),
                              QStringLiteral("Card data: done. %1 cards saved in %2.").arg(kCards).arg(cardFile)}));
        QCOMPARE(FileContent(cardFile).count("\r\n"), kCards);
        QCOMPARE(OpenSettingsStore()->value(setting::kCardSaveFileName).toString(), cardFile);
        // The card window read the stored range, no further.
        QCOMPARE(Requests("HB").size(), kLastCardNo);

        const QString before = Path(QStringLiteral("before/"));
        // A backup taken before the controller is wiped, to compare with one taken after the
        // restore.
        QVERIFY(parameters::RunBackup(before).Complete());
        // Parameters reset and cards and log cleared, so the restore must bring everything back
        // and the HK count covers the restore alone.
        m_controller->Initialise();
        m_controller->Cards()->Clear();
        m_controller->ClearLog();

        const MessageRequest restore = RunWindow(true, folder, cardFile);
        QVERIFY2(restore.icon == QMessageBox::Information, qPrintable(restore.text));
        QVERIFY2(restore.text.endsWith(QStringLiteral("Card data: done. %1 lines written to the controller.").arg(kCards)),
                 qPrintable(restore.text));
        QCOMPARE(m_controller->Cards()->Count(), kCards);
        QCOMPARE(Requests("HK").size(), 0); // the controller's other cards stay
        const QString after = Path(QStringLiteral("after/"));
        QVERIFY(parameters::RunBackup(after).Complete());
        // Every file of the earlier backup must match the later one byte for byte.
        for (const QString &name : QDir(before).entryList({QStringLiteral("*.txt")}, QDir::Files))
            QVERIFY2(FileContent(before + name) == FileContent(after + name), qPrintable(name));
    }

    // A card read that fails keeps the earlier card file, says so, and
    // does not stop the parameter phase from completing.
    void windowBackupKeepsTheEarlierCardFile()
    {
        StoreCards(3);
        const QString folder = Path(QStringLiteral("kept/"));
        const QString cardFile = Path(QStringLiteral("kept/card.txt"));
        QVERIFY(QDir().mkpath(folder));
        WriteFile(cardFile, "0001,0000CAFE,01,0,XXXX,0\r\n");
        sim::FaultOptions faults;
        QString error;
        // Makes the controller refuse the read of card 0002, so one number of the range is lost
        // and the card file must stay as written above.
        QVERIFY(faults.AddFault(QStringLiteral("refuse=HB0002:C"), &error));
        m_server->SetFaults(faults);

        const MessageRequest summary = RunWindow(false, folder, cardFile);
        // A warning box, because the card phase failed even though the parameter phase completed.
        QCOMPARE(summary.icon, QMessageBox::Warning);
        const QStringList lines = summary.text.split(u'\n');
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Parameter set: done.")), qPrintable(summary.text));
        QCOMPARE(lines.value(1), QStringLiteral("Card data: failed. 1 card numbers not read. The earlier card file was kept: %1.")
                                     .arg(cardFile));
        // The refused number and its reason appear in the same box as the summary.
        QVERIFY2(summary.text.contains(QStringLiteral("0002: refused (C)")), qPrintable(summary.text));
        QCOMPARE(FileContent(cardFile), QByteArray("0001,0000CAFE,01,0,XXXX,0\r\n"));
    }

    // The card file box: ".txt" added when "TXT" appears nowhere in the
    // name; the name remembered only when the file exists.
    void cardFileChoice_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("create");
        // "DATA" has no "TXT" anywhere, so ".txt" is added; the file does not exist, so the name
        // is not remembered.
        QTest::newRow("no extension") << false << "DATA" << "DATA.txt" << false << false;
        // "TXT" in the folder name is enough to stop ".txt" being added.
        QTest::newRow("TXT in a folder name") << true << "TXTDATA/cards" << "TXTDATA/cards" << true << true;
        QTest::newRow("existing, blanks trimmed") << true << "held.txt  " << "held.txt" << true << true;
        QTest::newRow("new file") << false << "new.txt" << "new.txt" << false << false;
    }
    void cardFileChoice()
    {
        QFETCH(bool, restore);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(bool, remembered);
        QFETCH(bool, create);
        const QString name = restore ? setting::kCardReadFileName : setting::kCardSaveFileName;
        OpenSettingsStore()->remove(name);
        const QString base = Path(QStringLiteral("choice/"));
        // The TXTDATA folder must exist for the second row's file to be written into it.
        QVERIFY(QDir().mkpath(base + "TXTDATA"));
        if (create)
            WriteFile(base + shown, "0001,0000CAFE,01,0,XXXX,0\r\n");
        parameters::TfrmParameter parameterWindow;
        cards::TfrmCardData cardWindow;
        TfrmDownload dialog(nullptr, parameterWindow, cardWindow, restore);
        dialog.show();
        // Two leading blanks are added to every answer, so each row also checks that the chosen
        // name is trimmed.
        m_dialogs.pathAnswers << QStringLiteral("  ") + base + chosen;
        dialog.btnOpenFile02->click();
        QCOMPARE(m_dialogs.fileRequests.size(), 1);
        // A restore asks to open an existing file; a backup asks for a file to save to.
        QCOMPARE(m_dialogs.fileRequests[0].kind, restore ? FileRequest::Kind::OpenFile : FileRequest::Kind::SaveFile);
        QCOMPARE(dialog.edPath02->text(), base + shown);
        // The setting was removed above, so a name that is not remembered reads back as an empty
        // string.
        QCOMPARE(OpenSettingsStore()->value(name).toString(), remembered ? base + shown : QString());
    }

    // A folder chosen in restore mode is where the next restore starts.
    void restoreFolderIsRemembered()
    {
        const QString folder = Path(QStringLiteral("chosen-folder"));
        QVERIFY(QDir().mkpath(folder));
        {
            parameters::TfrmParameter parameterWindow;
            cards::TfrmCardData cardWindow;
            TfrmDownload dialog(nullptr, parameterWindow, cardWindow, true);
            dialog.show();
            m_dialogs.pathAnswers << folder;
            dialog.btnOpenFile01->click();
            // Shown with native separators and a trailing separator added.
            QCOMPARE(dialog.edPath01->text(), QDir::toNativeSeparators(folder) + QDir::separator());
        }
        parameters::TfrmParameter parameterWindow;
        cards::TfrmCardData cardWindow;
        TfrmDownload dialog(nullptr, parameterWindow, cardWindow, true);
        dialog.show();
        QCOMPARE(dialog.edPath01->text(), QDir::toNativeSeparators(folder) + QDir::separator());
        // Restore mode shows only the restore button.
        QVERIFY(dialog.btnRestore->isVisible());
        QVERIFY(!dialog.btnBackup->isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Parameter & CardData Write To Device"));
    }

    // The main window's buttons open the dialog only for an identified
    // controller; the main window neither takes clicks nor closes while it
    // is open, and a run started there ends with the dialog and its hidden
    // windows gone and the main window usable again.
    void mainWindowRunsTheDialog()
    {
        StoreCards(2);
        TfrmQX440NT main;
        AttachAllBackup(main);
        // Not identified: the request must not open any modal dialog.
        Link().SetDeviceIdentified(false);
        emit main.AllBackupRequested(false);
        QVERIFY(!QApplication::activeModalWidget());

        Link().SetDeviceIdentified(true);
        const QString folder = Path(QStringLiteral("main/"));
        const QString cardFile = Path(QStringLiteral("main/card.txt"));
        bool seen = false;
        // Runs inside the dialog's modal loop; the emit below returns only after the dialog has
        // closed, so this is the only point where the open dialog can be driven.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TfrmDownload *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QVERIFY(dialog->BackupFlag());
            QVERIFY(!main.centralWidget()->isEnabled());
            // The main window refuses to close while the dialog is open.
            QVERIFY(!main.close());
            dialog->edPath01->setText(folder);
            dialog->edPath02->setText(cardFile);
            dialog->btnBackup->click();
        });
        emit main.AllBackupRequested(false);
        // seen being true proves the timer ran while the dialog was open.
        QVERIFY(seen);
        QVERIFY(main.centralWidget()->isEnabled());
        QVERIFY(!QApplication::activeModalWidget());
        // No dialog, parameter window or card window is left as a child once the run ends.
        QCOMPARE(main.findChildren<TfrmDownload *>().size(), 0);
        QCOMPARE(main.findChildren<parameters::TfrmParameter *>().size(), 0);
        QCOMPARE(main.findChildren<cards::TfrmCardData *>().size(), 0);
        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages[0].icon, QMessageBox::Information);
        QCOMPARE(FileContent(cardFile).count("\r\n"), 2);
        QVERIFY(QFile::exists(folder + "01.txt"));
    }

    // doralix-cli: the all backup and the all restore with a card file.
    void cliBacksUpAndRestoresWithCards()
    {
        StoreCards(kCards);
        const QString folder = Path(QStringLiteral("cli"));
        const QString cardFile = Path(QStringLiteral("cli/card.txt"));
        // The same range the window reads from settings, 1 to kLastCardNo.
        const CliRun backup = RunCli({"--tcp", Tcp(), "backup", folder, "--cards", cardFile, "--to",
                                      QString::number(kLastCardNo)});
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
        QVERIFY2(backup.out.endsWith(QStringLiteral("Parameter set: done. 10 files saved in %1.\n"
                                                    "Card data: done. %2 cards saved in %3.\n")
                                         .arg(folder).arg(kCards).arg(cardFile)),
                 qPrintable(backup.out));
        QCOMPARE(FileContent(cardFile).count("\r\n"), kCards);

        // Only the cards are cleared, so the restore is checked by the card count coming back to
        // kCards.
        m_controller->Cards()->Clear();
        const CliRun restore = RunCli({"--tcp", Tcp(), "restore", folder, "--cards", cardFile, "--no-snapshot"});
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.err));
        QVERIFY2(restore.out.endsWith(QStringLiteral("Card data: done. %1 lines written to the controller.\n").arg(kCards)),
                 qPrintable(restore.out));
        QCOMPARE(m_controller->Cards()->Count(), kCards);
    }

    void cliFailuresExitOne()
    {
        StoreCards(3);
        const QString folder = Path(QStringLiteral("cli-failing"));
        const QString cardFile = Path(QStringLiteral("cli-failing/card.txt"));
        QVERIFY(QDir().mkpath(folder));
        WriteFile(cardFile, "0001,0000CAFE,01,0,XXXX,0\r\n");
        sim::FaultOptions faults;
        QString error;
        QVERIFY(faults.AddFault(QStringLiteral("refuse=HB0003:C"), &error));
        m_server->SetFaults(faults);
        // Range 1 to 5, with the fault refusing card 3, so one number of five is lost.
        const CliRun backup = RunCli({"--tcp", Tcp(), "backup", folder, "--cards", cardFile, "--from", "1", "--to", "5"});
        // A failed phase gives exit code 1, whereas usage errors give 2.
        QCOMPARE(backup.exitCode, 1);
        QVERIFY2(backup.out.endsWith(QStringLiteral("Card data: failed. 1 card numbers not read. The earlier card "
                                                    "file was kept: %1.\n").arg(cardFile)),
                 qPrintable(backup.out));
        // The tool writes the refused number to standard error, while the summary lines go to
        // standard output.
        QVERIFY2(backup.err.contains(QStringLiteral("0003: refused (C)")), qPrintable(backup.err));
        QCOMPARE(FileContent(cardFile), QByteArray("0001,0000CAFE,01,0,XXXX,0\r\n"));

        // A card file that does not exist makes the restore fail with exit code 1.
        const CliRun restore = RunCli({"--tcp", Tcp(), "restore", folder, "--cards", Path("absent.txt"), "--no-snapshot"});
        QCOMPARE(restore.exitCode, 1);
        QVERIFY2(restore.out.contains(QStringLiteral("Card data: failed. No such card file: ")), qPrintable(restore.out));
    }

    void cliUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Range options are rejected without --cards.
        QTest::newRow("range without a card file") << QStringList{"backup", "d", "--from", "5"};
        // --from 9 with --to 3 is an empty range and is rejected.
        QTest::newRow("empty range") << QStringList{"backup", "d", "--cards", "c.txt", "--from", "9", "--to", "3"};
        QTest::newRow("--cards without a file") << QStringList{"restore", "d", "--cards"};
        // A restore takes no card range.
        QTest::newRow("no range for a restore") << QStringList{"restore", "d", "--cards", "c.txt", "--to", "3"};
        // --force is rejected for a backup.
        QTest::newRow("--force for a backup") << QStringList{"backup", "d", "--force"};
    }
    void cliUsageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = RunCli(QStringList{"--tcp", Tcp()} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        // An empty log shows each usage error is caught before any request reaches the controller.
        QVERIFY(m_controller->Log().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication the widget tests need.
QTEST_MAIN(AllBackupTest)
#include "test_all_backup.moc"
