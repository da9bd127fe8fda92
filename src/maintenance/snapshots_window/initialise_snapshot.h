#pragma once
// The snapshot of the controller's parameters before the main window
// re-initialises it.

namespace doralix {
class TfrmQX440NT;
}

namespace doralix::snapshots {

// Makes `mainWindow` take the snapshot (SnapshotBeforeAction) before every re-initialise.
void AttachInitialiseSnapshot(TfrmQX440NT &mainWindow);

} // namespace doralix::snapshots
