// Snapshots before a controller is changed: the store's folder names and
// retention (which never touches a folder it did not make), doralix-cli's
// snapshot before a delete-all (restorable, skipped with --no-snapshot, and
// refusing to delete when a card could not be read), and the card window's
// "Delete all cards" with its snapshot taken, cancelled, incomplete or
// switched off.

#include "cli/command_line.h"
#include "link/protocol_waits.h"
#include "maintenance/snapshots/snapshot_store.h"
#include "maintenance/snapshots/take_snapshot.h"
#include "platform/user_data_folder.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"
#include "test_card_window_fixture.h"

#include "support/cli_run.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

using namespace doralix;
using namespace doralix::snapshots;

namespace {

// A fixed moment, so folder names built from it are predictable; the expected names below start
// with the date and the 120000 time it gives.
const QDateTime kNoon(QDate(2024, 5, 1), QTime(12, 0, 0));

using doralix::test::CliRun;

// Keeps only the last path component, so expected names can be compared without depending on where
// the snapshots root lies.
QStringList Names(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

// QVERIFY here returns only from this helper, so a failed mkpath is recorded but the calling test
// goes on.
void MakeFolder(const QString &path) { QVERIFY(QDir().mkpath(path)); }

} // namespace

// One fixture serves every test function: it is started once in initTestCase, and init resets its
// controller, settings and snapshots before each test.
class TestSnapshots : public QObject
{
    Q_OBJECT
    CardWindowFixture f;

    // doralix-cli in this process (the delete-all wait is shortened), talking
    // to the fixture's controller over TCP.
    CliRun Cli(const QStringList &arguments)
    {
        CliRun run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        // Every command is prefixed with the TCP connection to the fixture's simulated server, so
        // the arguments given by the tests hold only the command itself.
        const QStringList connection{"--tcp", QStringLiteral("127.0.0.1:%1").arg(f.server->TcpPort())};
        run.exitCode = cli::RunCommandLine(connection + arguments, out, err);
        // The streams buffer their text, and without these flushes run.out and run.err could lack
        // the last lines the command printed.
        out.flush();
        err.flush();
        // The command line closed the shared link: the window's link comes back.
        Link().OpenTcpLink(QStringLiteral("127.0.0.1"), f.server->TcpPort());
        // QVERIFY needs a function returning void, so it is wrapped in a lambda; a failure is
        // still recorded, waiting up to 5000 ms for the link to come back.
        [&] { QVERIFY(QTest::qWaitFor([] { return Link().IsTcpConnected(); }, 5000)); }();
        // The window expects an identified device, and the reopened link does not carry that state
        // over by itself.
        Link().SetDeviceIdentified(true);
        return run;
    }

    // The path the command line printed after "snapshot: ".
    static QString PrintedSnapshot(const QString &out)
    {
        // The first line with the prefix wins; mid(10) skips the ten characters of "snapshot: ",
        // and the separators are converted so the path compares equal to those from ListSnapshots.
        for (const QString &line : out.split(u'\n'))
            if (line.startsWith(u"snapshot: "))
                return QDir::fromNativeSeparators(line.mid(10));
        // No printed path gives an empty string, which then fails ParseSnapshotName in the caller.
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.Start());
        // Snapshots must live under the user data folder.
        QVERIFY(SnapshotsRoot().startsWith(UserDataFolder()));
    }
    void cleanupTestCase() { f.Stop(); }

    // Runs before every test, so each one starts with no snapshots, both snapshot settings at
    // their stored default, and the same three cards.
    void init()
    {
        f.Reset();
        QDir(SnapshotsRoot()).removeRecursively();
        WriteSetting(setting::kSnapshotsEnabled, QString());
        WriteSetting(setting::kSnapshotsKept, QString());
        // Card ids are n*1111 padded to 16 digits, e.g. card 3 gets 0000000000003333.
        for (int n : {3, 12, 40})
            f.StoreCard(n, QStringLiteral("%1").arg(n * 1111, 16, 10, QLatin1Char('0')), "02", "1234");
    }

    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("snapshot");
        // Rows cover the same-second number suffix, reason names, an impossible month, a "_1"
        // suffix (the first of a second has none), trailing text, and an unrelated folder.
        QTest::newRow("restore") << "2024-05-01_120000_restore" << true;
        QTest::newRow("second of its second") << "2024-05-01_120000_all-restore_2" << true;
        QTest::newRow("every reason") << "2024-05-01_120000_card-write-delete-all" << true;
        QTest::newRow("unknown reason") << "2024-05-01_120000_backup" << false;
        QTest::newRow("no such date") << "2024-13-01_120000_restore" << false;
        QTest::newRow("number 1 is never written") << "2024-05-01_120000_restore_1" << false;
        QTest::newRow("something after") << "2024-05-01_120000_restore_2 copy" << false;
        QTest::newRow("user folder") << "my backups" << false;
    }

    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, snapshot);
        const std::optional<SnapshotName> parsed = ParseSnapshotName(name);
        QCOMPARE(parsed.has_value(), snapshot);
        // A parsed name must format back to exactly the same string, so parsing and naming cannot
        // drift apart.
        if (parsed)
            QCOMPARE(SnapshotFolderName(*parsed), name);
    }

    // Snapshots of one second get numbers in the order they were taken, and
    // retention removes the oldest, never a folder or file it did not make.
    void retentionKeepsTheNewestOnly()
    {
        const QString root = SnapshotsRoot();
        const QString first = CreateSnapshotFolder(root, SnapshotReason::Restore, kNoon);
        // 400 ms later is still the same second, so this folder gets the "_2" suffix, while the
        // one a second later gets none.
        const QString second = CreateSnapshotFolder(root, SnapshotReason::Initialise, kNoon.addMSecs(400));
        const QString third = CreateSnapshotFolder(root, SnapshotReason::DeleteAllCards, kNoon.addSecs(1));
        const QString older = CreateSnapshotFolder(root, SnapshotReason::AllRestore, kNoon.addDays(-1));
        QCOMPARE(Names({first, second}), (QStringList{"2024-05-01_120000_restore", "2024-05-01_120000_initialise_2"}));
        // Look-alike folders and a plain file with a valid snapshot name; retention and listing
        // must skip them all.
        const QStringList foreign{root + "/my backups", root + "/2024-04-01_090000_restore copy"};
        for (const QString &folder : foreign)
            MakeFolder(folder);
        QFile file(root + "/2024-01-01_000000_restore");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Listed oldest first, with the day-old snapshot ahead of the three from noon.
        QCOMPARE(ListSnapshots(root), (QStringList{older, first, second, third}));
        // Keeping 2 of 4 removes the two oldest and returns their paths.
        QCOMPARE(RemoveOldSnapshots(root, 2), (QStringList{older, first}));
        QCOMPARE(ListSnapshots(root), (QStringList{second, third}));
        for (const QString &folder : foreign)
            QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(file.exists());
    }

    // The command line's delete-all first saves the cards; the snapshot
    // restores them, and the oldest snapshots beyond the kept count go.
    void cliDeleteAllSnapshotRestores()
    {
        // With two older snapshots plus the new one there are three, so keeping 2 must drop the
        // earliest.
        WriteSetting(setting::kSnapshotsKept, QStringLiteral("2"));
        const QString earlier = CreateSnapshotFolder(SnapshotsRoot(), SnapshotReason::Restore, kNoon.addDays(-2));
        const QString previous = CreateSnapshotFolder(SnapshotsRoot(), SnapshotReason::Restore, kNoon.addDays(-1));
        MakeFolder(SnapshotsRoot() + "/notes");
        // Saved before the delete so the restored card can be compared field by field.
        const std::optional<cards::CardRecord> card12 = f.controller->Cards()->Get(12);

        const CliRun run = Cli({"cards", "delete-all"});
        QCOMPARE(run.exitCode, 0);
        const QString snapshot = PrintedSnapshot(run.out);
        QVERIFY2(ParseSnapshotName(QFileInfo(snapshot).fileName()).has_value(), qPrintable(run.out));
        QCOMPARE(ParseSnapshotName(QFileInfo(snapshot).fileName())->reason, SnapshotReason::DeleteAllCards);
        QCOMPARE(f.controller->Cards()->Count(), 0);
        // Exactly one HK request, so delete-all is sent once after the snapshot.
        QCOMPARE(f.Requests("HK").size(), 1);
        QCOMPARE(ListSnapshots(SnapshotsRoot()), (QStringList{previous, snapshot}));
        QVERIFY(!QFileInfo::exists(earlier));
        QVERIFY(QFileInfo(SnapshotsRoot() + "/notes").isDir());

        const QString cardFile = QDir(snapshot).filePath(QLatin1String(kSnapshotCardFile));
        // --no-snapshot keeps the restore from taking a snapshot of the now empty controller.
        const CliRun restore = Cli({"restore", snapshot, "--cards", cardFile, "--no-snapshot"});
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.out + restore.err));
        QCOMPARE(f.controller->Cards()->Count(), 3);
        QCOMPARE(f.controller->Cards()->Get(12)->cardId, card12->cardId);
        QCOMPARE(f.controller->Cards()->Get(12)->pin, card12->pin);
    }

    // Nothing destructive is sent when the snapshot is incomplete (unless
    // --no-snapshot), and --no-snapshot reads nothing and saves nothing.
    void cliSnapshotGate_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("snapshotRead");
        // The fault makes one card read fail, so the snapshot is incomplete.
        QTest::newRow("delete-all, a card unread") << QStringList{"cards", "delete-all"}
                                                   << QStringList{"refuse=HB0012:C"} << 1 << false << true;
        QTest::newRow("write --delete-all, a card unread")
            << QStringList{"cards", "write", "new.txt", "--delete-all"} << QStringList{"refuse=HB0012:C"} << 1
            << false << true;
        QTest::newRow("delete-all --no-snapshot")
            << QStringList{"cards", "delete-all", "--no-snapshot"} << QStringList{} << 0 << true << false;
        QTest::newRow("--no-snapshot, a card unreadable")
            << QStringList{"cards", "delete-all", "--no-snapshot"} << QStringList{"refuse=HB0012:C"} << 0 << true
            << false;
    }

    void cliSnapshotGate()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, faults);
        QFETCH(int, exitCode);
        QFETCH(bool, deleted);
        QFETCH(bool, snapshotRead);
        f.WriteFile("new.txt", "1,AAAA\r\n");
        // The file is written into the fixture's folder, so the relative name is swapped for its
        // full path.
        arguments.replaceInStrings(QStringLiteral("new.txt"), f.Path("new.txt"));
        sim::FaultOptions options;
        for (const QString &text : faults)
            QVERIFY(options.AddFault(text, nullptr));
        f.server->SetFaults(options);

        const CliRun run = Cli(arguments);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        // An HK request is sent exactly when the cards were deleted; an unwritten card file must
        // not send HA either.
        QCOMPARE(f.Requests("HK").isEmpty(), !deleted);
        if (!deleted)
            QVERIFY(f.Requests("HA").isEmpty());
        QCOMPARE(f.Requests("HB").isEmpty(), !snapshotRead);
        QCOMPARE(f.controller->Cards()->Count() == 3, !deleted);
        if (!deleted)
            QVERIFY2(run.err.contains("snapshot: incomplete") && run.err.contains("--no-snapshot"),
                     qPrintable(run.err));
        // Even an incomplete snapshot leaves its folder, so a folder exists exactly when cards
        // were read.
        QCOMPARE(ListSnapshots(SnapshotsRoot()).isEmpty(), !snapshotRead);
    }

    // The card window's "Delete all cards": the snapshot goes first; Cancel
    // during it, or No after an incomplete one, deletes nothing.
    void windowDeleteAll_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("snapshotsLeft");
        // An empty setting counts as enabled; answer 0 queues no second dialog answer.
        QTest::newRow("complete") << "" << "" << false << 0 << true << 1;
        QTest::newRow("cancelled") << "1" << "" << true << 0 << false << 0;
        QTest::newRow("incomplete, No") << "" << "refuse=HB0012:C" << false << int(QMessageBox::No) << false << 1;
        QTest::newRow("incomplete, Yes") << "" << "refuse=HB0012:C" << false << int(QMessageBox::Yes) << true << 1;
        QTest::newRow("switched off") << "0" << "" << false << 0 << true << 0;
    }

    void windowDeleteAll()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, fault);
        QFETCH(bool, cancel);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(int, snapshotsLeft);
        WriteSetting(setting::kSnapshotsEnabled, enabled);
        // The window's switch shows the stored setting.
        f.window->hide();
        f.window->show();
        QCOMPARE(f.window->findChild<QCheckBox *>("cbxSnapshot")->isChecked(), enabled != u"0");
        if (!fault.isEmpty()) {
            sim::FaultOptions options;
            QVERIFY(options.AddFault(fault, nullptr));
            f.server->SetFaults(options);
        }
        // Yes to "Delete every card ...?", then the answer about the snapshot.
        f.dialogs.buttonAnswers << QMessageBox::Yes;
        if (answer)
            f.dialogs.buttonAnswers << QMessageBox::StandardButton(answer);
        bool cancelVisible = false;
        // At a set read request during the snapshot, records whether Cancel is visible and clicks
        // it, so the cancel lands mid-snapshot.
        connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
            if (cancel && request.endsWith("HB0020")) {
                cancelVisible = f.CancelButton()->isVisible();
                f.CancelButton()->click();
            }
        });
        // The checks below rely on the whole delete-all, dialogs included, finishing before
        // click() returns.
        f.window->btnClearAll->click();
        // The lambda holds references to locals of this test, so it must not stay connected after
        // it.
        disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

        QCOMPARE(cancelVisible, cancel);
        QCOMPARE(f.Requests("HK").isEmpty(), !deleted);
        QCOMPARE(f.controller->Cards()->Count() == 0, deleted);
        QCOMPARE(f.Requests("HB").isEmpty(), enabled == u"0");
        const QStringList snapshots = ListSnapshots(SnapshotsRoot());
        QCOMPARE(snapshots.size(), snapshotsLeft);
        // The confirmation always appears; a cancel or an incomplete snapshot adds one more, e.g.
        // "incomplete, No" gives 2.
        QCOMPARE(f.dialogs.messages.size(), 1 + (cancel || !fault.isEmpty() ? 1 : 0));
        QCOMPARE(f.dialogs.messages[0].text, Text(text::kConfirmDeleteAllCards).arg(QStringLiteral("0001")));
        // After a delete, the status line names the snapshot folder in native separators.
        if (deleted && snapshotsLeft)
            QVERIFY2(f.window->StatusText(1).contains(QDir::toNativeSeparators(snapshots[0])),
                     qPrintable(f.window->StatusText(1)));
        if (fault.isEmpty() && snapshotsLeft) {
            // A complete snapshot holds every card the controller had.
            const auto lines = cards::ReadCardFileLines(QDir(snapshots[0]).filePath(kSnapshotCardFile));
            QVERIFY(lines);
            // One line for each of the three cards stored in init.
            QCOMPARE(lines->size(), 3);
        }
        // Only the cancelled row may leave the shared cancel request set.
        QVERIFY(!SharedProgress().CancelRequested || cancel);
        // The progress window is closed whatever the outcome.
        QVERIFY(!f.window->ProgressWindow().isVisible());
    }
};

QTEST_MAIN(TestSnapshots)
#include "test_snapshots.moc"
