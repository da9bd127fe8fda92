// The snapshot each window takes before it overwrites the controller: the
// parameter window's restore, the all restore (parameters and cards, before
// both phases) and the main window's re-initialise, each against a virtual
// controller. A snapshot must hold the controller as it was before anything
// was written, its folder must be named to the user, and Cancel during it
// must leave the controller untouched and no folder behind.

#include "test_parameter_window_fixture.h"

#include "cards/core/transfer_monitor.h"
#include "cards/window/card_data_window.h"
#include "link/command_index.h"
#include "maintenance/all_backup/card_backup.h"
#include "maintenance/all_backup_window/download_dialog.h"
#include "maintenance/snapshots/snapshot_store.h"
#include "maintenance/snapshots/take_snapshot.h"
#include "maintenance/snapshots_window/initialise_snapshot.h"
#include "parameters/core/backup_sequence.h"
#include "platform/settings_store.h"
#include "platform/user_data_folder.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/progress_window.h"
#include "sim/cards/card_store.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::snapshots;
using doralix::test::FileContent;
using doralix::test::WriteFile;

namespace {

constexpr int kIdentifyWaitMs = 15000; // only reached when a test fails
// The address every request of the tests starts with.
const QString kAddress = QStringLiteral("0001");
// A card number range that holds every card the tests store.
constexpr int kLastStoredCard = 50;

cards::CardRecord Card(int cardNo, const char *pin)
{
    return {QString::number(cardNo).rightJustified(4, u'0'), QStringLiteral("00A1B2%1").arg(cardNo, 4, 10, QChar(u'0')),
            QStringLiteral("01"), QStringLiteral("0"), QLatin1String(pin), QStringLiteral("0"), QString()};
}

// The parameter files of a folder ("01.txt"...) and their content: what a
// backup and a snapshot have in common (a snapshot may hold card.txt too).
QMap<QString, QByteArray> ParameterFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("[0-9][0-9].txt")}, QDir::Files))
        files.insert(name, FileContent(QDir(folder).filePath(name)));
    return files;
}

// The reason a snapshot folder's name gives.
std::optional<SnapshotReason> ReasonOf(const QString &folder)
{
    const std::optional<SnapshotName> name = ParseSnapshotName(QFileInfo(folder).fileName());
    return name ? std::optional(name->reason) : std::nullopt;
}

// Whether anything, snapshot or not, is left in the snapshots folder.
bool SnapshotsRootEmpty()
{
    return QDir(SnapshotsRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

} // namespace

class ActionSnapshotsTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // A backup of the controller as it stands, into `folder`; the requests it took.
    QStringList BackupNow(const QString &folder)
    {
        m_sim.controller->ClearLog();
        [&] { QVERIFY(parameters::RunBackup(folder).Complete()); }();
        const QStringList requests = m_sim.Requests();
        m_sim.controller->ClearLog();
        return requests;
    }

    // The requests that send a line of the restore folder `folder`.
    static QSet<QString> RestoreWrites(const QString &folder)
    {
        QSet<QString> writes;
        for (const parameters::RestoreFile &file : parameters::PlanRestore(folder).files)
            for (const QByteArray &command : file.commands)
                writes.insert(kAddress + QString::fromLatin1(command));
        return writes;
    }

    static int FirstOf(const QStringList &requests, const QSet<QString> &wanted)
    {
        for (int i = 0; i < requests.size(); ++i)
            if (wanted.contains(requests[i]))
                return i;
        return -1;
    }

    // Clicks Cancel on `progress` when the controller handles `request`.
    void CancelAt(const QString &request, TfrmProcess *progress)
    {
        const QPointer<TfrmProcess> window(progress);
        connect(m_sim.controller.get(), &sim::VirtualController::RequestHandled, this,
                [=](const QByteArray &handled) {
                    if (window && QString::fromLatin1(handled) == request)
                        window->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
                });
    }

    // A request in the middle of the snapshot's parameter read, not one of its identity reads.
    static QString MidSnapshotRead(const QStringList &backupRequests)
    {
        return backupRequests.value(backupRequests.size() / 2);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        QVERIFY(OpenWindow());
        QDir(SnapshotsRoot()).removeRecursively();
        QVERIFY(SnapshotsRoot().startsWith(UserDataFolder()));
        WriteSetting(setting::kSnapshotsKept, QString());
        // The value the restored folders hold; the tests change it on the
        // controller after their backup.
        m_sim.SetRecord(records::kPinLockTime, 14, "0042");
    }

    void cleanup()
    {
        CloseWindow();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The parameter window's restore: the snapshot is read before the first
    // line is sent and holds the value the restore then overwrites; Cancel
    // during it sends nothing and leaves nothing; switched off, no snapshot.
    void parameterWindowRestore_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("taken") << "" << false << true << true;
        QTest::newRow("cancelled") << "1" << true << false << false;
        QTest::newRow("switched off") << "0" << false << true << false;
    }

    void parameterWindowRestore()
    {
        QFETCH(QString, enabled);
        QFETCH(bool, cancel);
        QFETCH(bool, written);
        QFETCH(bool, snapshot);
        const QString folder = Path(QStringLiteral("backup/"));
        BackupNow(folder);
        m_sim.SetRecord(records::kPinLockTime, 14, "1234");
        const QString before = Path(QStringLiteral("before/"));
        const QStringList backupReads = BackupNow(before);
        QVERIFY(ParameterFiles(before) != ParameterFiles(folder));
        WriteSetting(setting::kSnapshotsEnabled, enabled);
        if (cancel)
            CancelAt(MidSnapshotRead(backupReads), &m_window->ProgressWindow());

        Control<QLineEdit>(QStringLiteral("edPath02"))->setText(folder);
        m_window->btnRestoreClick();

        const QStringList requests = m_sim.Requests();
        const int firstWrite = FirstOf(requests, RestoreWrites(folder));
        QCOMPARE(firstWrite >= 0, written);
        QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray(written ? "0042" : "1234"));
        // The snapshot's reads are a backup's reads, all before the first line
        // sent; without a snapshot only the guard's identity reads go first.
        const QStringList beforeWrite = requests.mid(0, written ? firstWrite : requests.size());
        if (snapshot)
            QCOMPARE(beforeWrite.mid(beforeWrite.size() - backupReads.size()), backupReads);
        else if (written)
            QVERIFY2(beforeWrite.size() < backupReads.size(), qPrintable(beforeWrite.join(u' ')));

        const QStringList snapshots = ListSnapshots(SnapshotsRoot());
        QCOMPARE(snapshots.size(), snapshot ? 1 : 0);
        QVERIFY(snapshot || SnapshotsRootEmpty());
        const QStringList messages = m_sim.MessageTexts();
        QCOMPARE(messages.size(), 1);
        if (cancel) {
            // No outcome box: the only message says nothing was changed.
            QCOMPARE(messages[0], Text(text::kSnapshotCancelled));
            QVERIFY(m_window->LastRestore().cancelled);
        }
        if (snapshot) {
            QCOMPARE(ReasonOf(snapshots[0]), SnapshotReason::Restore);
            // The controller as it was: the changed value, not the restored one.
            QCOMPARE(ParameterFiles(snapshots[0]), ParameterFiles(before));
            QVERIFY(!QFileInfo::exists(QDir(snapshots[0]).filePath(QLatin1String(kSnapshotCardFile))));
            QVERIFY2(messages[0].contains(Text(text::kSnapshotSavedIn).arg(QDir::toNativeSeparators(snapshots[0]))),
                     qPrintable(messages[0]));
        }
    }

    // The all restore: one snapshot of the parameters and the cards as they
    // were, read before either phase writes, named in the summary.
    void allRestoreSnapshotsParametersAndCards()
    {
        const QString folder = Path(QStringLiteral("all/params/"));
        BackupNow(folder);
        m_sim.SetRecord(records::kPinLockTime, 14, "1234");
        for (int n : {3, 12})
            QVERIFY(m_sim.controller->Cards()->Put(n, Card(n, "1111")));
        const QString cardFile = Path(QStringLiteral("all/card.txt"));
        WriteFile(cardFile, "0003,0000BEEF,01,0,4321,0\r\n0005,0000CAFE,01,0,5555,0\r\n");
        const QString before = Path(QStringLiteral("before/"));
        BackupNow(before);
        const QString cardsBefore = Path(QStringLiteral("before/cards.txt"));
        cards::TransferMonitor quiet;
        QVERIFY(maintenance::BackupCards(cardsBefore, 1, kLastStoredCard, quiet).Complete());
        m_sim.controller->ClearLog();
        WriteSetting(setting::kSnapshotsEnabled, QString());

        parameters::TfrmParameter parameterWindow;
        cards::TfrmCardData cardWindow;
        TfrmDownload dialog(nullptr, parameterWindow, cardWindow, true);
        dialog.show();
        dialog.edPath01->setText(folder);
        dialog.edPath02->setText(cardFile);
        dialog.btnRestore->click();

        // Both phases ran.
        QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray("0042"));
        QCOMPARE(m_sim.controller->Cards()->Get(3)->pin, QStringLiteral("4321"));
        QVERIFY(m_sim.controller->Cards()->Get(5));
        const QStringList snapshots = ListSnapshots(SnapshotsRoot());
        QCOMPARE(snapshots.size(), 1);
        QCOMPARE(ReasonOf(snapshots[0]), SnapshotReason::AllRestore);
        QCOMPARE(ParameterFiles(snapshots[0]), ParameterFiles(before));
        QCOMPARE(FileContent(QDir(snapshots[0]).filePath(QLatin1String(kSnapshotCardFile))), FileContent(cardsBefore));

        // Every card read (the snapshot's) comes before the first parameter
        // line, and that before the first card written.
        const QStringList requests = m_sim.Requests();
        const QString readCard = kAddress + QLatin1String(cmd::ReadCard);
        const QString writeCard = kAddress + QLatin1String(cmd::WriteCard);
        const int lastCardRead = int(requests.lastIndexOf(QRegularExpression(readCard + QStringLiteral(".*"))));
        const int firstParameterWrite = FirstOf(requests, RestoreWrites(folder));
        const int firstCardWrite = int(requests.indexOf(QRegularExpression(writeCard + QStringLiteral(".*"))));
        QVERIFY(lastCardRead >= 0);
        QVERIFY2(lastCardRead < firstParameterWrite && firstParameterWrite < firstCardWrite,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(lastCardRead).arg(firstParameterWrite).arg(firstCardWrite)));

        QCOMPARE(m_sim.dialogs->messages.size(), 1);
        const QString summary = m_sim.dialogs->messages[0].text;
        QVERIFY2(summary.contains(Text(text::kSnapshotSavedIn).arg(QDir::toNativeSeparators(snapshots[0]))),
                 qPrintable(summary));
    }

    // The main window's re-initialise with the snapshot attached as the
    // program attaches it: AR01 only after a snapshot of the parameters;
    // Cancel during it sends no AR01 and keeps the connection.
    void reinitialise_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("taken") << "" << false;
        QTest::newRow("cancelled") << "" << true;
        QTest::newRow("switched off") << "0" << false;
    }

    void reinitialise()
    {
        QFETCH(QString, enabled);
        QFETCH(bool, cancel);
        const bool snapshot = enabled != u"0" && !cancel;
        const QString before = Path(QStringLiteral("before/"));
        const QStringList backupReads = BackupNow(before);
        WriteSetting(setting::kSnapshotsEnabled, enabled);

        // The main window connects to the same controller over UDP itself.
        Link().CloseLink();
        OpenSettingsStore()->setValue(QStringLiteral("MainActivePage"), QStringLiteral("3"));
        OpenSettingsStore()->setValue(QStringLiteral("UdpIP"), QStringLiteral("127.0.0.1"));
        OpenSettingsStore()->setValue(QStringLiteral("UdpNo1"), int(m_sim.server->UdpPort()));
        OpenSettingsStore()->setValue(QStringLiteral("UdpNo2"), 0);
        TfrmQX440NT mainWindow;
        AttachInitialiseSnapshot(mainWindow);
        mainWindow.show();
        QTRY_VERIFY_WITH_TIMEOUT(Link().DeviceIdentified() && !mainWindow.IsConnecting(), kIdentifyWaitMs);
        m_sim.controller->ClearLog();
        if (cancel)
            CancelAt(MidSnapshotRead(backupReads), mainWindow.ProgressWindow());

        // Yes to the question before anything is read or sent.
        m_sim.dialogs->buttonAnswers << QMessageBox::Yes;
        mainWindow.findChild<QPushButton *>(QStringLiteral("btnInitial"))->click();
        const QString question = Text(text::kConfirmInitialise).arg(QStringLiteral("%1 (S/N %2)").arg(
            kAddress, QString::fromLatin1(m_sim.controller->State().identity.serialNumber)));

        const QStringList requests = m_sim.Requests();
        const QString initialise = kAddress + QLatin1String(cmd::Restart) + QStringLiteral("01");
        QCOMPARE(requests.contains(initialise), !cancel);
        QCOMPARE(Link().DeviceIdentified(), cancel);
        const QStringList snapshots = ListSnapshots(SnapshotsRoot());
        QCOMPARE(snapshots.size(), snapshot ? 1 : 0);
        QVERIFY(snapshot || SnapshotsRootEmpty());
        if (cancel) {
            QVERIFY(Link().IsOpen());
            QVERIFY(mainWindow.findChild<QPushButton *>(QStringLiteral("btnGet"))->isEnabled());
            QCOMPARE(m_sim.MessageTexts(), (QStringList{question, Text(text::kSnapshotCancelled)}));
            return;
        }
        QCOMPARE(requests.last(), initialise);
        // Before AR01: exactly the snapshot's parameter reads, or nothing.
        QCOMPARE(requests.mid(0, requests.indexOf(initialise)), snapshot ? backupReads : QStringList());
        QCOMPARE(m_sim.MessageTexts(), QStringList{question});
        if (snapshot) {
            QCOMPARE(ReasonOf(snapshots[0]), SnapshotReason::Initialise);
            QCOMPARE(ParameterFiles(snapshots[0]), ParameterFiles(before));
            QVERIFY(!QFileInfo::exists(QDir(snapshots[0]).filePath(QLatin1String(kSnapshotCardFile))));
            const QString status = mainWindow.findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
            QVERIFY2(status.contains(QDir::toNativeSeparators(snapshots[0])), qPrintable(status));
        }
    }
};

QTEST_MAIN(ActionSnapshotsTest)
#include "test_action_snapshots.moc"
