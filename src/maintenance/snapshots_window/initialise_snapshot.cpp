/*
 * Registers a guard on the main window that takes the Initialise snapshot, hands back its note,
 * and allows the re-initialise only when the step says so.
 */
#include "maintenance/snapshots_window/initialise_snapshot.h"

#include "maintenance/snapshots_window/snapshot_step.h"
#include "shell/main_window/main_window.h"

namespace doralix::snapshots {

void AttachInitialiseSnapshot(TfrmQX440NT &mainWindow)
{
    mainWindow.SetInitialiseGuard([main = &mainWindow](QString *note) {
        const SnapshotStep step = SnapshotBeforeAction(main, *main->ProgressWindow(), SnapshotReason::Initialise);
        *note = step.Note();
        return step.Proceed();
    });
}

} // namespace doralix::snapshots
