#pragma once
// How the main window's COM and TCP Search buttons open the search dialogs:
// each dialog is shown modally with the language font, and a controller it
// found is handed to the main window (SearchFound, the working copy's COM
// port and serial mode or TCP address and port, and CurrentDeviceId in its
// two-digit form), which then connects.

namespace doralix {

class TfrmQX440NT;

void AttachSearchDialogs(TfrmQX440NT &mainWindow);

} // namespace doralix
