/*
 * Wraps TakeSnapshot for windows: checks the switch, opens the link, shows the shared progress
 * window and a wait cursor while it runs, then turns the outcome into a SnapshotStep, asking the
 * user about an incomplete one. ProgressWindowMonitor writes into the shared progress state that
 * the progress window reads, and takes Cancel from the same state.
 */
#include "maintenance/snapshots_window/snapshot_step.h"

#include "link/device_link.h"
#include "parameters/core/backup_sequence.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QApplication>
#include <QDir>

namespace doralix::snapshots {

namespace {

// Beyond the expected number of steps, the progress maximum leaves this much room.
constexpr int kProgressHeadroom = 5;
// Problems named in the question; the rest are counted.
constexpr int kProblemsListed = 10;

// The snapshot's progress on the shared progress window, Cancel from its button.
class ProgressWindowMonitor : public SnapshotMonitor
{
public:
    QString Label(cards::ProgressLabel) const override { return Text(text::kTakingSnapshot); }
    void PhaseStarted(SnapshotPhase, int steps) override
    {
        ProgressState &progress = SharedProgress();
        // Each phase restarts the bar at 1; with the headroom a card phase of 9999 steps gets a
        // maximum of 10004.
        progress.ProgressPosition = 1;
        progress.ProgressMax = steps + kProgressHeadroom;
    }
    // The exchange that follows waits in the event loop; the progress
    // window's timer shows the values then.
    void Progress(int position, const QString &line) override
    {
        ProgressState &progress = SharedProgress();
        progress.ProgressPosition = position;
        progress.ProgressText = line;
    }
    bool CancelRequested() const override { return SharedProgress().CancelRequested; }
};

QString ListedProblems(const QStringList &problems)
{
    // Example: 13 problems give the first 10 lines and then "... (+3)".
    QStringList listed = problems.mid(0, kProblemsListed);
    if (problems.size() > kProblemsListed)
        listed << QStringLiteral("... (+%1)").arg(problems.size() - kProblemsListed);
    return listed.join(u'\n');
}

} // namespace

QString SnapshotStep::Note() const
{
    // A switched-off, cancelled or declined step gets no note.
    if (result != Result::Taken || outcome.folder.isEmpty())
        return {};
    return Text(outcome.Complete() ? text::kSnapshotSavedIn : text::kIncompleteSnapshotSavedIn)
        .arg(QDir::toNativeSeparators(outcome.folder));
}

SnapshotStep SnapshotBeforeAction(QWidget *parent, TfrmProcess &progress, SnapshotReason reason,
                                  SnapshotRequest request)
{
    SnapshotStep step;
    // The step stays SwitchedOff, which Proceed treats as go ahead.
    if (!SnapshotsEnabled())
        return step;
    request.reason = reason;
    Link().EnsureLinkOpen();
    // This first maximum covers the parameter reads; PhaseStarted sets it again for each phase.
    BeginProgress(Text(text::kTakingSnapshot), Text(text::kTakingSnapshot), 1, parameters::BackupReadCount());
    progress.StartProgress(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressWindowMonitor monitor;
    step.outcome = TakeSnapshot(request, monitor);
    // Cursor and progress are undone in the reverse order they were set up.
    QApplication::restoreOverrideCursor();
    progress.HideProgress();
    EndProgress();

    const QString caption = Text(text::kSystemMessage);
    if (step.outcome.cancelled) {
        step.result = SnapshotStep::Result::Cancelled;
        ShowMessage(parent, caption, Text(text::kSnapshotCancelled));
        return step;
    }
    if (!step.outcome.Complete()) {
        const QString question = Text(text::kSnapshotIncomplete) + u'\n' + ListedProblems(step.outcome.Problems())
                                 + QStringLiteral("\n\n") + Text(text::kGoOnWithoutSnapshot);
        // No is the default button, so only an explicit Yes lets the action run on an incomplete
        // snapshot.
        const auto answer = ShowMessage(parent, caption, question, QMessageBox::Warning,
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            step.result = SnapshotStep::Result::Declined;
            return step;
        }
    }
    // Reached for a complete snapshot, or an incomplete one the user chose to go on with.
    step.result = SnapshotStep::Result::Taken;
    return step;
}

} // namespace doralix::snapshots
