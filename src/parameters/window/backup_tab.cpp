/*
 * Reads every parameter group from the controller into a folder, writes a folder back to the
 * controller, and compares a folder with the controller. Two read-only boxes hold the export
 * folder, used when reading, and the import folder, used when writing and comparing. Each box is
 * saved to settings after a run or a folder choice. UseFolder maps each group to its file in the
 * working folder through m_paths. Each action turns off the host's interaction, runs its sequence
 * under the host's progress watch, keeps its report in m_lastBackup, m_lastRestore or
 * m_lastComparison, and then turns interaction back on and clears status and progress.
 */
#include "parameters/window/backup_tab.h"

#include "link/device_link.h"
#include "maintenance/snapshots_window/snapshot_step.h"
#include "maintenance/snapshots_window/snapshot_switch.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/restore_verify.h"
#include "parameters/window/item_row.h"
#include "parameters/window/restore_question.h"
#include "parameters/window/wait_cursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/documents_folder.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/report/text_report_dialog.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace doralix::parameters {

namespace {

// Maximum length of text in both path boxes.
constexpr int kPathLength = 100;
// First line of the outcome message, chosen by the host's restore success flag.
constexpr char kRestoreOk[] = "OK!";
constexpr char kRestoreError[] = "ERROR!";
constexpr char kFolderDialogTitle[] = "Select a Path";

// Empty text is rejected before QFileInfo is asked, so a blank box never counts as a folder.
bool IsFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

BackupTab::BackupTab(ParameterHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    auto *grid = new QGridLayout(this);
    // Builds one label, box and browse-button row. The box is a reference to a member pointer, so
    // the member is assigned here. The button is connected straight to the member function
    // `choose`.
    auto pathRow = [&](const char *label, QLineEdit *&box, const char *boxName, const char *buttonName, int row,
                       void (BackupTab::*choose)()) {
        auto *caption = new QLabel(this);
        caption->setObjectName(QLatin1String(label));
        box = new QLineEdit(this);
        box->setObjectName(QLatin1String(boxName));
        box->setReadOnly(true);
        box->setMaxLength(kPathLength);
        auto *button = NewButton(QLatin1String(buttonName), QStringLiteral("..."), this);
        connect(button, &QPushButton::clicked, this, choose);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row, 2);
    };
    pathRow("lbl101", edPath01, "edPath01", "btnOpenFile01", 0, &BackupTab::btnOpenFile01Click);
    pathRow("lbl102", edPath02, "edPath02", "btnOpenFile02", 1, &BackupTab::btnOpenFile02Click);
    btnBackup = NewButton(QStringLiteral("btnBackup"), QStringLiteral("Read from device"), this);
    btnRestore = NewButton(QStringLiteral("btnRestore"), QStringLiteral("Write to device"), this);
    btnCompare = NewButton(QStringLiteral("btnCompare"), QStringLiteral("Compare with controller"), this);
    btnExit01 = NewButton(QStringLiteral("btnExit01"), QStringLiteral("&Exit"), this);
    connect(btnBackup, &QPushButton::clicked, this, &BackupTab::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &BackupTab::btnRestoreClick);
    connect(btnCompare, &QPushButton::clicked, this, &BackupTab::btnCompareClick);
    // Closes the top-level window that holds this tab, not just the tab.
    connect(btnExit01, &QPushButton::clicked, this, [this] { window()->close(); });
    grid->addWidget(btnBackup, 2, 1);
    grid->addWidget(btnRestore, 3, 1);
    // Reviewing the import folder belongs with writing it.
    grid->addWidget(btnCompare, 4, 1);
    grid->addWidget(new snapshots::SnapshotSwitch(this), 5, 1);
    grid->addWidget(btnExit01, 6, 1);
    // Stretching the row below the last widget keeps all rows packed at the top.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    // The working folder starts as the user's documents folder for Doralix.
    m_workingFolder = DocumentsFolder();
    // m_paths is filled before either box shows the folder, so group paths exist before any button
    // is clicked. RestoreFolders can later replace the box texts from settings.
    UseFolder(m_workingFolder);
    edPath01->setText(m_workingFolder);
    edPath02->setText(m_workingFolder);
}

void BackupTab::ApplyCaptions()
{
    btnExit01->setText(Text(text::kExitButton));
    btnBackup->setText(Text(text::kReadFromDevice));
    btnBackup->setToolTip(Text(text::kReadFromDevice));
    btnRestore->setText(Text(text::kWriteToDevice));
    btnRestore->setToolTip(Text(text::kWriteToDevice));
    btnCompare->setText(Text(text::kCompareWithController));
    btnCompare->setToolTip(Text(text::kCompareWithController));
    // The labels are found by the object names given in pathRow, so those names must stay in step.
    findChild<QLabel *>(QStringLiteral("lbl101"))->setText(TextWithColon(text::kExportPath));
    findChild<QLabel *>(QStringLiteral("lbl102"))->setText(TextWithColon(text::kImportPath));
}

void BackupTab::EnableSequences(bool enabled)
{
    // Only the three sequence buttons change; the browse and exit buttons stay enabled.
    btnBackup->setEnabled(enabled);
    btnRestore->setEnabled(enabled);
    btnCompare->setEnabled(enabled);
}

void BackupTab::RestoreFolders()
{
    // The export box pairs with kParameterSavePath and the import box with kParameterReadPath, the
    // same pairs the browse buttons write.
    RestorePathBox(edPath01, setting::kParameterSavePath);
    RestorePathBox(edPath02, setting::kParameterReadPath);
}

void BackupTab::RestorePathBox(QLineEdit *box, const QString &settingName)
{
    // The stored setting is passed to StartFolder with the working folder as the alternative.
    box->setText(StartFolder(ReadSetting(settingName), m_workingFolder));
}

void BackupTab::UseFolder(const QString &folder)
{
    // Every group's file path is rebuilt under the new folder, indexed by the group's enum value.
    m_workingFolder = folder;
    for (const GroupDefinition *group : ParameterGroups())
        m_paths[std::size_t(group->group)] = GroupFilePath(folder, *group);
}

// Rebuilds the group paths from the working folder with a trailing separator.
void BackupTab::PrepareTables() { UseFolder(WithTrailingSeparator(m_workingFolder)); }

QString BackupTab::ExportFolder() const { return FolderOfPathText(edPath01->text()); }

void BackupTab::SetExportPath(const QString &path) { edPath01->setText(path); }
void BackupTab::SetImportPath(const QString &path) { edPath02->setText(path); }

// Non-empty text is created with mkpath, parents included. If it is still not a folder, the call
// returns false before progress starts. Otherwise UseFolder runs before progress and the link
// open, so the backup writes into this folder.
bool BackupTab::StartReadingInto(const QString &folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    if (!IsFolder(folder))
        return false;
    UseFolder(folder);
    m_host.StartSequenceProgress(text::kReadFromDevice, text::kReading);
    Link().EnsureLinkOpen();
    return true;
}

void BackupTab::RememberExportFolder() { WriteSetting(setting::kParameterSavePath, edPath01->text()); }

void BackupTab::btnBackupClick()
{
    BusyFrame busy(m_host);
    m_host.SetInteractive(false);
    PumpEvents();
    const QString folder = ExportFolder();
    // The report is reset and given the box text first, so a backup that never starts still
    // reports against that folder.
    m_lastBackup = BackupReport();
    m_lastBackup.folder = edPath01->text();
    if (StartReadingInto(folder)) {
        WaitCursor cursor;
        PumpEvents();
        // Backup mode is on only around RunBackup, which reads each group through the host's
        // RxAll. It is turned off below on both paths.
        m_host.SetBackupMode(true);
        m_lastBackup = RunBackup(folder, [this](const GroupDefinition &group) { return m_host.RxAll(group); },
                                 m_host.ProgressWatch());
        PumpEvents();
        // The export folder is saved only when a backup actually ran.
        RememberExportFolder();
        PumpEvents();
        m_host.StopProgress();
    }
    m_host.SetBackupMode(false);
    m_host.SetInteractive(true);
    m_host.SetStatus(QString(), QString());
    PumpEvents();
    // StopProgress runs again here so a backup that failed to start also leaves no progress
    // showing.
    m_host.StopProgress();
    PumpEvents();
    // The backup says nothing when it is complete; an incomplete one says
    // why it stopped early, if it did, and which files it could not bring
    // up to date.
    if (!m_lastBackup.Complete()) {
        // The message is "ERROR!", then the stop reason if there is one, then each problem, one
        // per line.
        QStringList lines{QLatin1String(kRestoreError)};
        if (const QString stop = StopText(m_lastBackup, CurrentText); !stop.isEmpty())
            lines << stop;
        m_host.ShowMessageText((lines + m_lastBackup.Problems()).join(QLatin1Char('\n')));
    }
}

void BackupTab::btnRestoreClick()
{
    BusyFrame busy(m_host);
    m_host.SetInteractive(false);
    PumpEvents();
    const QString folder = FolderOfPathText(edPath02->text());
    m_lastRestore = RestoreReport();
    m_lastRestore.folder = edPath02->text();
    // A restore plan is built only for a folder that exists; otherwise an empty plan is used.
    const bool folderExists = IsFolder(folder);
    const RestorePlan plan = folderExists ? PlanRestore(folder) : RestorePlan();
    // A folder whose manifest names another controller or changed files is
    // written only when the user says so, and what the restore overwrites is
    // saved first when it will send anything. The all restore, which drives
    // this window silently, asks and takes its snapshot itself. Cancelled or
    // not wanted: nothing sent and no outcome box.
    snapshots::SnapshotStep snapshot;
    // A missing folder counts as confirmed so the no-such-folder branch below reports it. Silent
    // mode skips the question.
    const bool confirmed = !folderExists || SilentMode() || ConfirmRestore(this, plan);
    // A snapshot is taken only when the run is interactive, the folder exists and the plan sends
    // something. Otherwise the step stays default-constructed, and its Proceed() still decides
    // below.
    if (confirmed && folderExists && !SilentMode() && plan.Sendable())
        snapshot = snapshots::SnapshotBeforeAction(this, m_host.ProgressWindow(), snapshots::SnapshotReason::Restore);
    if (!confirmed || !snapshot.Proceed()) {
        // On cancel, the report is only marked cancelled; no outcome box is shown and no setting
        // is written.
        m_lastRestore.cancelled = true;
    } else if (folderExists) {
        UseFolder(folder);
        PumpEvents();
        WaitCursor cursor;
        m_host.StartSequenceProgress(text::kWriteToDevice, text::kWriting);
        PumpEvents();
        Link().EnsureLinkOpen();
        // Success starts true and is cleared when RunRestore reports problems, verification finds
        // a line that did not take, or the sequence stopped.
        m_host.SetRestoreSuccess(true);
        // Every file is read and every line checked before the first line is
        // sent: a folder with a bad line is refused whole, with the list.
        m_lastRestore = RunRestore(plan, [this](const GroupDefinition &group, const QList<QByteArray> &commands) {
            return m_host.TxAllLines(group, commands);
        }, m_host.ProgressWatch());
        // Verification runs after every line has been sent and fills m_lastRestore.verification,
        // which the check below and NotTakenLines read.
        VerifyRestore(plan, &m_lastRestore, m_host.ProgressWatch());
        if (!m_lastRestore.problems.isEmpty() || !m_lastRestore.verification.AllTook()
            || m_lastRestore.stop != SequenceStop::None)
            m_host.SetRestoreSuccess(false);
        PumpEvents();
        // The import folder is saved only after a restore actually ran.
        WriteSetting(setting::kParameterReadPath, edPath02->text());
        PumpEvents();
        m_host.StopProgress();
        PumpEvents();
        // The outcome text is built line by line: OK! or ERROR!, the stop reason, the problems,
        // the lead-in and lines that did not take, and the snapshot note.
        QString text = QLatin1String(m_host.RestoreSuccess() ? kRestoreOk : kRestoreError);
        if (const QString stop = StopText(m_lastRestore, CurrentText); !stop.isEmpty())
            text += QLatin1Char('\n') + stop;
        if (!m_lastRestore.problems.isEmpty())
            text += QLatin1Char('\n') + m_lastRestore.problems.join(QLatin1Char('\n'));
        const QStringList notTaken = NotTakenLines(m_lastRestore.verification, CurrentText);
        if (!notTaken.isEmpty())
            text += QLatin1Char('\n') + Text(text::kLinesDidNotTakeLeadIn) + QLatin1Char('\n') + notTaken.join(QLatin1Char('\n'));
        if (!snapshot.Note().isEmpty())
            text += QLatin1Char('\n') + snapshot.Note();
        m_host.ShowMessageText(text);
    } else {
        // With no such folder, nothing is sent and no setting is written; the box shows ERROR! and
        // the folder text.
        m_lastRestore.problems.append(QStringLiteral("%1: no such folder").arg(edPath02->text()));
        m_host.ShowMessageText(QLatin1String(kRestoreError) + QLatin1Char('\n') + m_lastRestore.problems.first());
    }
    // This cleanup runs after all three branches.
    m_host.SetInteractive(true);
    m_host.SetStatus(QString(), QString());
    m_host.StopProgress();
}

void BackupTab::btnCompareClick()
{
    m_lastComparison = FolderComparison();
    {
        BusyFrame busy(m_host);
        m_host.SetInteractive(false);
        PumpEvents();
        WaitCursor cursor;
        m_host.StartSequenceProgress(text::kCompareWithController, text::kReading);
        PumpEvents();
        Link().EnsureLinkOpen();
        // The import box text goes to CompareFolder without the folder check the other actions
        // make.
        m_lastComparison = CompareFolder(FolderOfPathText(edPath02->text()), m_host.ProgressWatch());
        m_host.SetInteractive(true);
        m_host.SetStatus(QString(), QString());
        m_host.StopProgress();
        PumpEvents();
    }
    // In silent mode the result stays in m_lastComparison for the caller and nothing is shown.
    if (SilentMode())
        return;
    if (m_lastComparison.Agrees()) {
        m_host.ShowMessageText(Text(text::kCompareAgrees));
        return;
    }
    // The report is the summary, then a blank line, then one line per difference.
    QStringList lines{ComparisonSummary(m_lastComparison, CurrentText), QString()};
    lines << ComparisonLines(m_lastComparison, CurrentText);
    ShowTextReport(window(), Text(text::kCompareWithController), lines.join(QLatin1Char('\n')));
}

// The dialog opens at the box's folder when it exists, otherwise the documents folder. A cancelled
// dialog leaves both box and setting unchanged. A chosen folder is stored with native separators
// and a trailing separator.
void ChooseBackupFolder(QLineEdit *box, const QString &settingName)
{
    const QString start = IsFolder(box->text()) ? box->text() : DocumentsFolder();
    const QString chosen = ChooseFolder(box->window(), QLatin1String(kFolderDialogTitle), start);
    if (chosen.isEmpty())
        return;
    box->setText(WithTrailingSeparator(QDir::toNativeSeparators(chosen)));
    WriteSetting(settingName, box->text());
}

// Each browse button edits its own box and saves it under the same setting that RestoreFolders
// reads back.
void BackupTab::btnOpenFile01Click() { ChooseBackupFolder(edPath01, setting::kParameterSavePath); }
void BackupTab::btnOpenFile02Click() { ChooseBackupFolder(edPath02, setting::kParameterReadPath); }

} // namespace doralix::parameters
