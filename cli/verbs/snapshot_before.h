#pragma once
// The snapshot doralix-cli takes before a verb changes the controller (a
// restore, a delete-all of the cards): its path on the output; an incomplete
// one stops the verb before anything is changed, and so does Ctrl+C while it
// is taken. `--no-snapshot` skips it.

#include "cli/cli_context.h"
#include "maintenance/snapshots/snapshot_store.h"

namespace doralix::cli {

inline constexpr char kNoSnapshotOption[] = "--no-snapshot";
// What the verbs' --help says about it.
inline constexpr char kNoSnapshotHelp[] =
    "before it changes the controller, the verb saves what it changes (parameters, and cards when cards change) "
    "into a new snapshot folder under the user's Doralix data folder and prints \"snapshot: PATH\"; old snapshots "
    "beyond the kept count (setting SnapshotsKept, default 10) are removed oldest first; when the snapshot is "
    "incomplete, or Ctrl+C stops it, nothing is changed and the exit status is 1; --no-snapshot skips it";

// Removes every --no-snapshot from `args`; true when there was one.
bool TakeNoSnapshotOption(QStringList &args);

// Takes the snapshot for `reason` (the link is open); true when the verb may
// go on: it is complete, or `skip` was asked for. `folder`, when given, gets
// the snapshot's folder (empty when none was made).
bool SnapshotBefore(snapshots::SnapshotReason reason, bool skip, Context &ctx, QString *folder = nullptr);

} // namespace doralix::cli
