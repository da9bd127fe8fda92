#pragma once
// How the main window's "Parameter & CardData Backup To PC" and "Parameter &
// CardData Write To Device" buttons open the all-backup window.

namespace doralix {

class TfrmQX440NT;

// Runs an all backup (`restore` false) or an all restore over `mainWindow`
// for an identified controller: hidden parameter and card windows, the
// dialog shown modally, all three destroyed afterwards. The main window
// takes no clicks and does not close while the run goes on.
void RunAllBackup(TfrmQX440NT &mainWindow, bool restore);
// Opens it each time the main window asks for it.
void AttachAllBackup(TfrmQX440NT &mainWindow);

} // namespace doralix
