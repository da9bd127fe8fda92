/*
 * Takes one snapshot: creates its folder, reads every parameter group into it through the backup
 * sequence, then, for reasons that change cards, reads the card range into the card file. Cancel
 * is checked between groups and carried into the card phase; a cancelled snapshot's folder is
 * deleted and retention is skipped, while a finished one, complete or not, is kept and older ones
 * are pruned. SnapshotOutcome turns the reports into a complete/incomplete answer and one problem
 * line per gap.
 */
#include "maintenance/snapshots/take_snapshot.h"

#include "parameters/core/parameter_link.h"
#include "platform/log_categories.h"

#include <QDir>

namespace doralix::snapshots {

namespace {

// Reads every group into `folder`, one group at a time; once the user has
// cancelled, the remaining groups are not read.
parameters::BackupReport ReadParameters(const QString &folder, SnapshotMonitor &monitor, bool &cancelled)
{
    monitor.PhaseStarted(SnapshotPhase::Parameters, parameters::BackupReadCount());
    const QString label = monitor.Label(cards::ProgressLabel::Reading);
    int sent = 0;
    // The hook counts every command sent during the backup and reports the count as progress; the
    // previous hook is kept so it can be put back afterwards.
    const parameters::SendHook previous = parameters::SetSendHook([&] {
        ++sent;
        monitor.Progress(sent, label);
    });
    parameters::BackupReport report =
        parameters::RunBackup(folder, [&](const parameters::GroupDefinition &group) {
            // Once set, cancelled stays true and the monitor is not asked again, so every later
            // group is skipped.
            cancelled = cancelled || monitor.CancelRequested();
            if (!cancelled)
                return parameters::BackupGroup(group, folder);
            // A skipped group comes back with only its entry set and nothing read.
            parameters::GroupBackupOutcome notRead;
            notRead.entry = &group;
            return notRead;
        });
    // Put back before returning, because the installed hook captures this function's locals by
    // reference.
    parameters::SetSendHook(previous);
    // Catches a Cancel pressed during the last group, so the card phase does not start.
    cancelled = cancelled || monitor.CancelRequested();
    return report;
}

} // namespace

bool SnapshotOutcome::Complete() const
{
    // Without a card backup the parameters alone decide; with one, both backups must be complete.
    return !folder.isEmpty() && !cancelled && parameterBackup.Complete() && (!cardBackup || cardBackup->Complete());
}

QStringList SnapshotOutcome::Problems() const
{
    QStringList problems;
    if (folder.isEmpty())
        problems << QStringLiteral("the snapshot folder cannot be created in %1").arg(QDir::toNativeSeparators(root));
    problems << parameterBackup.Problems();
    if (cardBackup && !cardBackup->Complete()) {
        // At most one card line is given, preferring read failures over a file error.
        if (!cardBackup->read.failures.isEmpty())
            problems << QStringLiteral("%1 card numbers not read").arg(cardBackup->read.failures.size());
        else if (!cardBackup->fileError.isEmpty())
            problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(cardBackup->file), cardBackup->fileError);
        else
            problems << QStringLiteral("the cards were not read");
    }
    return problems;
}

SnapshotOutcome TakeSnapshot(const SnapshotRequest &request, SnapshotMonitor &monitor)
{
    SnapshotOutcome outcome;
    outcome.reason = request.reason;
    // An empty root or an invalid time in the request falls back to the settings folder and the
    // current time.
    outcome.root = request.root.isEmpty() ? SnapshotsRoot() : request.root;
    outcome.folder = CreateSnapshotFolder(outcome.root, request.reason,
                                          request.now.isValid() ? request.now : QDateTime::currentDateTime());
    if (outcome.folder.isEmpty()) {
        qCInfo(lcMaintenance) << "no snapshot folder could be made in" << outcome.root;
        return outcome;
    }
    qCDebug(lcMaintenance) << "taking a snapshot (" << ReasonName(request.reason) << ") in" << outcome.folder;

    outcome.parameterBackup = ReadParameters(outcome.folder, monitor, outcome.cancelled);
    if (ReasonChangesCards(request.reason) && !outcome.cancelled) {
        // With the default range 1..9999 the card phase has 9999 steps.
        monitor.PhaseStarted(SnapshotPhase::Cards, request.lastCard - request.firstCard + 1);
        outcome.cardBackup = maintenance::BackupCards(QDir(outcome.folder).filePath(QLatin1String(kSnapshotCardFile)),
                                                 request.firstCard, request.lastCard, monitor);
        // The flag was false on entering this branch, so taking the card read's value loses
        // nothing.
        outcome.cancelled = outcome.cardBackup->read.cancelled;
    }
    if (outcome.cancelled) {
        // Nothing will be changed, so the unfinished snapshot is of no use.
        QDir(outcome.folder).removeRecursively();
        qCDebug(lcMaintenance) << "snapshot cancelled; removed" << outcome.folder;
        return outcome;
    }
    // Pruning runs after the new snapshot exists, so it counts towards the kept number;
    // request.kept of 0 uses the stored setting.
    outcome.removed = RemoveOldSnapshots(outcome.root, request.kept > 0 ? request.kept : SnapshotsKept());
    qCDebug(lcMaintenance) << "snapshot taken:" << outcome.folder << (outcome.Complete() ? "complete" : "incomplete")
                           << "; older snapshots removed:" << outcome.removed;
    return outcome;
}

} // namespace doralix::snapshots
