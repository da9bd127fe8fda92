#pragma once
// The snapshot a window takes before an action that changes the controller:
// nothing when snapshots are switched off; otherwise the snapshot with its
// progress and Cancel on the progress window, and, when it is incomplete,
// the question whether to go on without a complete one (No unless the user
// says Yes). The window then runs its action only when the step allows it,
// and tells where the snapshot is.

#include "maintenance/snapshots/take_snapshot.h"

#include <QString>

class QWidget;

namespace doralix {
class TfrmProcess;
}

namespace doralix::snapshots {

struct SnapshotStep
{
    enum class Result {
        SwitchedOff, // no snapshot: go ahead
        Taken,       // complete, or incomplete and the user chose to go on
        Cancelled,   // the user pressed Cancel: the action must not run
        Declined,    // incomplete, and the user chose not to go on
    };
    Result result = Result::SwitchedOff;
    SnapshotOutcome outcome;

    bool Proceed() const { return result == Result::SwitchedOff || result == Result::Taken; }
    // "Snapshot saved in: ..." for the window's final message or status
    // line; empty when none was taken.
    QString Note() const;
};

// Takes the snapshot for `reason` when snapshots are on. `request` gives
// anything but the reason that differs from the defaults (tests narrow the
// card range). The link must be open.
SnapshotStep SnapshotBeforeAction(QWidget *parent, TfrmProcess &progress, SnapshotReason reason,
                                  SnapshotRequest request = {});

} // namespace doralix::snapshots
