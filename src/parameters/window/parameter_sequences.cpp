// The parameter window's longer operations: the start-up sequence, the
// start-up read and the group read-alls and write-alls.

#include "parameters/window/parameter_window.h"
#include "parameters/window/read_frame.h"

#include "link/device_link.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/restore_lines.h"
#include "parameters/core/sequence_run.h"
#include "parameters/window/wait_cursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace doralix::parameters {

namespace {


// An empty memo gives an empty list instead of one empty line, so saving it writes no lines.
// Otherwise every '\n' splits a line, and a trailing newline adds a final empty line.
QStringList MemoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty() && memo->document()->blockCount() <= 1)
        return {};
    return text.split(QLatin1Char('\n'));
}

// QString::toLatin1 does not keep characters outside Latin-1.
QList<QByteArray> ToBytes(const QStringList &lines)
{
    QList<QByteArray> bytes;
    for (const QString &line : lines)
        bytes.append(line.toLatin1());
    return bytes;
}

} // namespace

void TfrmParameter::FormCreate() { m_backupTab->RestoreFolders(); }

void TfrmParameter::tmrStartTimer()
{
    // Stops the timer first so the start-up runs only once.
    tmrStart.stop();
    PumpEvents();
    // Kept non-interactive while the start-up runs, so reads show no outcome boxes; set back to
    // interactive before the busy frame ends.
    m_interactive = false;
    SequenceStop stop = SequenceStop::None;
    {
        BusyFrame busy(*this);
        PrepareTables();
        stop = ReadOnOpen();
        PumpEvents();
        // Items a cancelled read never asked for are not taken as missing.
        if (stop != SequenceStop::Cancelled)
            HideUnansweredItems();
        // findChild's result is used without a check, so the tab with edWie1 must exist. A
        // non-negative index there means the module reads were answered, which decides whether
        // tabs 0 and 3 show and which tab opens (tab 0 or tab 1).
        const bool modulesAnswered = findChild<QComboBox *>(QStringLiteral("edWie1"))->currentIndex() >= 0;
        pcMain->setTabVisible(0, modulesAnswered);
        pcMain->setTabVisible(3, modulesAnswered);
        pcMain->setCurrentIndex(modulesAnswered ? 0 : 1);
        m_interactive = true;
    }
    PumpEvents();
    // Reported after the busy frame has closed. ControllerLostText uses the point where ReadOnOpen
    // saw the run go silent.
    if (stop == SequenceStop::Cancelled)
        ShowMessageText(Text(text::kReadingCancelled));
    else if (stop == SequenceStop::ControllerLost)
        ShowOutcome(false, ControllerLostText(m_openingSilentFrom, CurrentText));
}

void TfrmParameter::HideUnansweredItems()
{
    for (GroupTab *tab : m_groupTabs)
        tab->HideUnanswered();
}

void TfrmParameter::PrepareTables()
{
    m_backupTab->PrepareTables();
    for (GroupTab *tab : m_groupTabs)
        tab->PrepareTables();
}

void TfrmParameter::StartSequenceProgress(TextId captionEntry, TextId textEntry)
{
    // The sequence announces its commands (ProgressWatch); each one sent
    // moves the bar on by one (OnSend).
    BeginProgress(Text(captionEntry), Text(textEntry), 0, 0);
    m_progress->StartProgress(true);
    SetStatus(QString(), Text(textEntry));
}

SequenceWatch TfrmParameter::ProgressWatch()
{
    return SequenceWatch{
        .cancelRequested = [] { return SharedProgress().CancelRequested; },
        .planChanged = [this](int delta) {
            // Clamped at zero, so a plan of 10 reduced by 15 leaves 0 rather than -5.
            SharedProgress().ProgressMax = qMax(0, SharedProgress().ProgressMax + delta);
            m_progress->RefreshProgress();
        },
    };
}

void TfrmParameter::StopProgress()
{
    EndProgress();
    // Clears the cancel request so the next sequence does not stop at once.
    SharedProgress().CancelRequested = false;
    m_progress->HideProgress();
}

SequenceStop TfrmParameter::ReadOnOpen()
{
    SequenceStop stop = SequenceStop::None;
    m_openingSilentFrom.clear();
    {
        BusyFrame busy(*this);
        m_interactive = false;
        m_backupMode = false;
        PumpEvents();
        // If the export folder cannot be started, nothing is read and the result stays
        // SequenceStop::None.
        if (m_backupTab->StartReadingInto(m_backupTab->ExportFolder())) {
            WaitCursor cursor;
            PumpEvents();
            SequenceRun run(ProgressWatch());
            // The reads of every group read on open are added up first, so the bar's maximum is
            // known before the first read.
            for (const GroupDefinition *group : ParameterGroups()) {
                if (group->readOnOpen)
                    run.ChangePlan(GroupReadCount(*group));
            }
            for (const GroupDefinition *group : ParameterGroups()) {
                // Once the run has stopped (cancelled or controller lost), the remaining groups
                // are skipped.
                if (group->readOnOpen && !run.Stopped())
                    RxAll(*group);
            }
            stop = run.Stop();
            m_openingSilentFrom = run.SilentFrom();
            m_backupTab->RememberExportFolder();
            StopProgress();
        }
        m_interactive = true;
        m_backupMode = false;
        SetStatus(QString(), QString());
        // Also reached when StartReadingInto fails, so status and progress are reset on both
        // paths.
        StopProgress();
    }
    PumpEvents();
    return stop;
}

GroupBackupOutcome TfrmParameter::RxAll(const GroupDefinition &group)
{
    QPlainTextEdit *memo = SaveMemo(group.group);
    // The save memo is emptied before and after the read; during the read it collects the group's
    // backup lines.
    memo->clear();
    PumpEvents();
    // Every tab hears of every group's read-all, so list tabs can clear their rows before the
    // group is read again.
    for (GroupTab *tab : m_groupTabs)
        tab->BeforeReadAll(group);
    ReadFrame frame(*this);
    const GroupReadResult result = ReadGroup(group, &frame);
    const GroupBackupOutcome outcome =
        m_backupMode ? SaveGroupBackup(group, result, BackupPath(group.group)) : ReadOutcome(group, result);
    PumpEvents();
    memo->clear();
    PumpEvents();
    return outcome;
}

GroupRestoreOutcome TfrmParameter::TxAll(const GroupDefinition &entry)
{
    GroupRestoreOutcome outcome;
    // Groups that send no file, and groups whose file is missing, return an outcome with fileFound
    // left unset.
    if (!entry.sendsFile)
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
    // Any bad line rejects the whole file, and nothing is sent. All bad lines are described
    // together, joined with "; ".
    if (!file.lines.badLines.isEmpty()) {
        QStringList bad;
        for (const BadRestoreLine &line : file.lines.badLines)
            bad.append(DescribeBadLine(line));
        outcome.fileFound = true;
        outcome.fileError = bad.join(QLatin1String("; "));
        m_restoreSuccess = false;
        return outcome;
    }
    return TxAllLines(entry, entry.RestoreCommands(file.lines.commands));
}

GroupRestoreOutcome TfrmParameter::TxAllLines(const GroupDefinition &entry, const QList<QByteArray> &commands)
{
    GroupRestoreOutcome outcome;
    // fileFound is always set here, even when `commands` is empty.
    outcome.fileFound = true;
    BusyFrame busy(*this);
    PumpEvents();
    QPlainTextEdit *memo = SaveMemo(entry.group);
    QStringList text;
    for (const QByteArray &command : commands)
        text.append(QString::fromLatin1(command));
    // The memo shows the commands while they are sent and is emptied afterwards.
    memo->setPlainText(text.join(QLatin1Char('\n')));
    PumpEvents();
    SetStatus(QString(), Text(text::kWriting) + QStringLiteral("  "));
    SendBackupLines(commands, &outcome);
    if (outcome.linesFailed > 0)
        m_restoreSuccess = false;
    SetStatus(QString(), QString());
    memo->clear();
    PumpEvents();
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
    // The memo is left empty when no lines were loaded.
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

} // namespace doralix::parameters
