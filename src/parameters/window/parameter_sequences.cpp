// The parameter window's longer operations: the start-up sequence, the
// start-up read, the group read-alls and write-alls, backup and restore, and
// the backup folder boxes.

#include "parameters/window/parameter_window.h"

#include "link/device_link.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/restore_lines.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace doralix::parameters {

namespace {

constexpr int kReadFromDeviceEntry = 43;
constexpr int kWriteToDeviceEntry = 44;
constexpr int kReadingEntry = 184;
constexpr int kWritingEntry = 185;
constexpr char kRestoreOk[] = "OK!";
constexpr char kRestoreError[] = "ERROR!";
constexpr char kFolderDialogTitle[] = "Select a Path";

// Controls hidden together when the first box has no selection after the
// start-up read: items that a controller may not have.
struct HideRule
{
    const char *box;
    std::initializer_list<const char *> controls;
};

const HideRule kHideRules[] = {
    {"cbxBaudRate4A", {"lblBaudRate4A", "cbxBaudRate4A", "btnAE100", "btnAE200"}},
    {"cbxBaudRate4R", {"lblBaudRate4R", "cbxBaudRate4R", "btnAE101", "btnAE201"}},
    {"cbx49", {"lbl49", "cbx49", "btn149", "btn249"}},
    {"cbx74", {"lbl74", "cbx74", "btn174", "btn274"}},
    {"cbx75", {"lbl75", "cbx75", "btn175", "btn275"}},
    {"cbx76", {"lbl76", "cbx76", "btn176", "btn276"}},
    {"cbx73", {"lbl73", "cbx73", "btn173", "btn273"}},
    {"cbxJG101", {"gboxPushButton"}},
    {"cbx03", {"lbl03", "cbx03", "btn103", "btn203"}},
    {"cbx43", {"lbl43", "cbx43", "btn143", "btn243"}},
    {"cbx44", {"lbl44", "cbx44", "btn144", "btn244"}},
    {"cbx47", {"lbl47", "cbx47", "btn147", "btn247"}},
    {"cbx64", {"lbl64", "cbx64", "btn164", "btn264"}},
    {"cbx65", {"lbl65", "cbx65", "btn165", "btn265"}},
    {"cbx66", {"lbl66", "cbx66", "btn166", "btn266"}},
};

// The hourglass for the life of an operation.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QStringList MemoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty() && memo->document()->blockCount() <= 1)
        return {};
    return text.split(QLatin1Char('\n'));
}

QList<QByteArray> ToBytes(const QStringList &lines)
{
    QList<QByteArray> bytes;
    for (const QString &line : lines)
        bytes.append(line.toLatin1());
    return bytes;
}

bool IsFolder(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

void TfrmParameter::FormCreate()
{
    RestorePathBox(edPath01, setting::kParameterSavePath);
    RestorePathBox(edPath02, setting::kParameterReadPath);
}

void TfrmParameter::RestorePathBox(QLineEdit *box, const QString &settingName)
{
    box->setText(m_workingFolder);
    const QString stored = ReadSetting(settingName);
    if (stored.isEmpty())
        return;
    QDir().mkpath(stored);
    const QString folder = FolderOfPathText(stored);
    if (IsFolder(folder))
        box->setText(folder);
}

void TfrmParameter::SetPaths(const QString &folder)
{
    for (const GroupEntry &entry : ParameterGroups())
        m_paths[std::size_t(entry.group)] = GroupFilePath(folder, entry);
}

void TfrmParameter::tmrStartTimer()
{
    tmrStart.stop();
    PumpEvents();
    m_interactive = false;
    EnterBusy();
    PrepareTables();
    ReadOnOpen();
    PumpEvents();
    HideUnansweredItems();
    const bool modulesAnswered = findChild<QComboBox *>(QStringLiteral("edWie1"))->currentIndex() >= 0;
    pcMain->setTabVisible(0, modulesAnswered);
    pcMain->setTabVisible(3, modulesAnswered);
    pcMain->setCurrentIndex(modulesAnswered ? 0 : 1);
    m_interactive = true;
    LeaveBusy();
    PumpEvents();
}

void TfrmParameter::HideUnansweredItems()
{
    for (const HideRule &rule : kHideRules) {
        const auto *box = findChild<QComboBox *>(QLatin1String(rule.box));
        const bool answered = box && box->currentIndex() >= 0;
        for (const char *name : rule.controls) {
            if (auto *control = findChild<QWidget *>(QLatin1String(name)))
                control->setVisible(answered);
        }
    }
}

void TfrmParameter::PrepareTables()
{
    for (auto *lists : {&m_eventIdLists, &m_eventChannelLists, &m_actionIdLists, &m_actionChannelLists}) {
        for (QStringList &list : *lists)
            list.clear();
    }
    SetPaths(WithTrailingSeparator(m_workingFolder));
    for (GroupTab *tab : m_groupTabs)
        tab->PrepareTables();
}

void TfrmParameter::StartSequenceProgress(int captionEntry, int textEntry)
{
    BeginProgress(Text(captionEntry), Text(textEntry), 1, kProgressMaximum);
    m_progress->StartProgress(false);
    SetStatus(QString(), Text(textEntry));
}

void TfrmParameter::StopProgress()
{
    EndProgress();
    m_progress->HideProgress();
}

bool TfrmParameter::StartReadingInto(const QString &folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    if (!IsFolder(folder))
        return false;
    m_workingFolder = folder;
    SetPaths(folder);
    StartSequenceProgress(kReadFromDeviceEntry, kReadingEntry);
    Link().EnsureLinkOpen();
    return true;
}

void TfrmParameter::ReadOnOpen()
{
    EnterBusy();
    m_interactive = false;
    m_backupMode = false;
    PumpEvents();
    const QString folder = FolderOfPathText(edPath01->text());
    if (StartReadingInto(folder)) {
        WaitCursor cursor;
        PumpEvents();
        for (const GroupEntry &entry : ParameterGroups()) {
            if (entry.readOnOpen)
                RxAll(entry);
        }
        WriteSetting(setting::kParameterSavePath, edPath01->text());
        StopProgress();
    }
    m_interactive = true;
    m_backupMode = false;
    SetStatus(QString(), QString());
    StopProgress();
    LeaveBusy();
    PumpEvents();
}

GroupBackupOutcome TfrmParameter::RxAll(const GroupEntry &entry)
{
    QPlainTextEdit *memo = SaveMemo(entry.group);
    memo->clear();
    PumpEvents();
    GroupBackupOutcome outcome;
    outcome.entry = &entry;
    if (entry.group == ParameterGroup::Module) {
        // Its reads belong to the System file; its own file stays empty.
        RunReads({WiegandStep(), ModuleTableStep()});
        if (m_backupMode)
            outcome.saved = SaveLinesToFile(memo, BackupPath(entry.group), &outcome.fileError);
    } else if (entry.readAll) {
        ReadFrame frame(*this);
        const GroupReadResult result = entry.readAll(&frame);
        outcome = m_backupMode ? SaveGroupBackup(entry, result, BackupPath(entry.group)) : ReadOutcome(entry, result);
    }
    PumpEvents();
    memo->clear();
    PumpEvents();
    return outcome;
}

GroupRestoreOutcome TfrmParameter::TxAll(const GroupEntry &entry)
{
    GroupRestoreOutcome outcome;
    if (entry.group == ParameterGroup::Module)
        return outcome;
    // The group's file on its own: checked whole before any line is sent.
    const CheckedRestoreFile file = ReadRestoreFile(BackupPath(entry.group));
    switch (file.read) {
    case FileRead::Missing:
        return outcome;
    case FileRead::Failed:
        outcome.fileFound = true;
        outcome.fileError = QStringLiteral("cannot read: %1").arg(file.error);
        m_restoreSuccess = false;
        return outcome;
    case FileRead::Read:
        break;
    }
    if (!file.lines.badLines.isEmpty()) {
        QStringList bad;
        for (const BadRestoreLine &line : file.lines.badLines)
            bad.append(DescribeBadLine(line));
        outcome.fileFound = true;
        outcome.fileError = bad.join(QLatin1String("; "));
        m_restoreSuccess = false;
        return outcome;
    }
    return TxAllLines(entry, file.lines.commands);
}

GroupRestoreOutcome TfrmParameter::TxAllLines(const GroupEntry &entry, const QList<QByteArray> &commands)
{
    GroupRestoreOutcome outcome;
    outcome.fileFound = true;
    EnterBusy();
    PumpEvents();
    QPlainTextEdit *memo = SaveMemo(entry.group);
    QStringList text;
    for (const QByteArray &command : commands)
        text.append(QString::fromLatin1(command));
    memo->setPlainText(text.join(QLatin1Char('\n')));
    PumpEvents();
    SetStatus(QString(), Text(kWritingEntry) + QStringLiteral("  "));
    SendBackupLines(commands, &outcome);
    if (outcome.linesFailed > 0)
        m_restoreSuccess = false;
    SetStatus(QString(), QString());
    memo->clear();
    PumpEvents();
    LeaveBusy();
    return outcome;
}

bool TfrmParameter::LoadLinesFromFile(QPlainTextEdit *memo, const QString &path, QString *error)
{
    PumpEvents();
    memo->clear();
    bool ok = true;
    const QList<QByteArray> lines = LoadLines(path, &ok, error);
    QStringList text;
    for (const QByteArray &line : lines)
        text.append(QString::fromLatin1(line));
    if (!text.isEmpty())
        memo->setPlainText(text.join(QLatin1Char('\n')));
    PumpEvents();
    return ok;
}

bool TfrmParameter::SaveLinesToFile(QPlainTextEdit *memo, const QString &path, QString *error)
{
    PumpEvents();
    const bool ok = SaveLines(path, ToBytes(MemoLines(memo)), error);
    PumpEvents();
    return ok;
}

void TfrmParameter::btnBackupClick()
{
    EnterBusy();
    m_interactive = false;
    PumpEvents();
    const QString folder = FolderOfPathText(edPath01->text());
    m_lastBackup = BackupReport();
    m_lastBackup.folder = edPath01->text();
    if (StartReadingInto(folder)) {
        WaitCursor cursor;
        PumpEvents();
        m_backupMode = true;
        m_lastBackup = RunBackup(folder, [this](const GroupEntry &entry) { return RxAll(entry); });
        PumpEvents();
        WriteSetting(setting::kParameterSavePath, edPath01->text());
        PumpEvents();
        StopProgress();
    }
    m_backupMode = false;
    m_interactive = true;
    SetStatus(QString(), QString());
    PumpEvents();
    StopProgress();
    PumpEvents();
    // The backup says nothing when it is complete; an incomplete one says
    // which files it could not bring up to date.
    if (!m_lastBackup.Complete())
        ShowMessageText(QLatin1String(kRestoreError) + QLatin1Char('\n') + m_lastBackup.Problems().join(QLatin1Char('\n')));
    LeaveBusy();
}

void TfrmParameter::btnRestoreClick()
{
    EnterBusy();
    m_interactive = false;
    PumpEvents();
    const QString folder = FolderOfPathText(edPath02->text());
    m_lastRestore = RestoreReport();
    m_lastRestore.folder = edPath02->text();
    if (IsFolder(folder)) {
        m_workingFolder = folder;
        SetPaths(folder);
        PumpEvents();
        WaitCursor cursor;
        StartSequenceProgress(kWriteToDeviceEntry, kWritingEntry);
        PumpEvents();
        Link().EnsureLinkOpen();
        m_restoreSuccess = true;
        // Every file is read and every line checked before the first line is
        // sent: a folder with a bad line is refused whole, with the list.
        m_lastRestore = RunRestore(folder, [this](const GroupEntry &entry, const QList<QByteArray> &commands) {
            return TxAllLines(entry, commands);
        });
        if (!m_lastRestore.problems.isEmpty())
            m_restoreSuccess = false;
        PumpEvents();
        WriteSetting(setting::kParameterReadPath, edPath02->text());
        PumpEvents();
        StopProgress();
        PumpEvents();
        QString text = QLatin1String(m_restoreSuccess ? kRestoreOk : kRestoreError);
        if (!m_lastRestore.problems.isEmpty())
            text += QLatin1Char('\n') + m_lastRestore.problems.join(QLatin1Char('\n'));
        ShowMessageText(text);
    } else {
        m_lastRestore.problems.append(QStringLiteral("%1: no such folder").arg(edPath02->text()));
        ShowMessageText(QLatin1String(kRestoreError) + QLatin1Char('\n') + m_lastRestore.problems.first());
    }
    m_interactive = true;
    SetStatus(QString(), QString());
    StopProgress();
    LeaveBusy();
}

void TfrmParameter::ChooseFolderFor(QLineEdit *box, const QString &settingName)
{
    const QString start = IsFolder(box->text()) ? box->text() : QDir::rootPath();
    const QString chosen = ChooseFolder(this, QLatin1String(kFolderDialogTitle), start);
    if (chosen.isEmpty())
        return;
    box->setText(WithTrailingSeparator(QDir::toNativeSeparators(chosen)));
    WriteSetting(settingName, box->text());
}

void TfrmParameter::btnOpenFile01Click() { ChooseFolderFor(edPath01, setting::kParameterSavePath); }
void TfrmParameter::btnOpenFile02Click() { ChooseFolderFor(edPath02, setting::kParameterReadPath); }

} // namespace doralix::parameters
