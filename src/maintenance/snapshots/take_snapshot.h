#pragma once
// Taking a snapshot: the controller's parameters read into a new snapshot
// folder as a backup folder (so the normal restore, with --cards for the
// card file, puts everything back) and, when
// the action changes cards, its cards into the card file "card.txt" there.
// Progress and Cancel go through a monitor; Cancel removes the unfinished
// snapshot, so the caller can give up its action without leaving anything
// half done. After a snapshot, the oldest ones beyond the kept count go.

#include "maintenance/all_backup/card_backup.h"
#include "maintenance/snapshots/snapshot_store.h"
#include "parameters/core/backup_sequence.h"
#include "cards/core/transfer_monitor.h"

#include <QDateTime>
#include <optional>

namespace doralix::snapshots {

// The card file of a snapshot.
inline constexpr char kSnapshotCardFile[] = "card.txt";
// The card numbers a snapshot reads: the range every card operation offers first.
inline constexpr int kSnapshotFirstCard = 1;
inline constexpr int kSnapshotLastCard = 9999;

enum class SnapshotPhase { Parameters, Cards };

// Follows a snapshot: Progress and CancelRequested as for a card operation,
// for both phases, and the start of each phase with its number of steps.
class SnapshotMonitor : public cards::TransferMonitor
{
public:
    virtual void PhaseStarted(SnapshotPhase phase, int steps)
    {
        (void)phase;
        (void)steps;
    }
};

struct SnapshotRequest
{
    SnapshotReason reason = SnapshotReason::Restore;
    QString root;                 // empty: SnapshotsRoot()
    int kept = 0;                 // 0: SnapshotsKept()
    int firstCard = kSnapshotFirstCard;
    int lastCard = kSnapshotLastCard;
    QDateTime now;                // invalid: the current time
};

struct SnapshotOutcome
{
    SnapshotReason reason = SnapshotReason::Restore;
    QString folder;    // the snapshot's folder; empty when it could not be created
    QString root;
    bool cancelled = false; // the user stopped it; the folder is gone again
    parameters::BackupReport parameterBackup;
    std::optional<maintenance::CardBackupOutcome> cardBackup; // when the action changes cards
    QStringList removed; // older snapshots removed to keep the count

    // The folder exists and holds every group and every card it should.
    bool Complete() const;
    // What is missing, one line each (English, as the backup's own problems).
    QStringList Problems() const;
};

// Takes the snapshot for `request` (the link must be open).
SnapshotOutcome TakeSnapshot(const SnapshotRequest &request, SnapshotMonitor &monitor);

} // namespace doralix::snapshots
