/*
 * Connects the main window's search requests to modal search dialogs. Each request runs its dialog
 * with exec and asks it afterwards for a find. A find is copied into the main window's working
 * copy as a COM number and mode, or an address and port. The link's current device ID is then set
 * and SearchFound raised; with no find nothing changes.
 */
#include "maintenance/search_window/search_dialogs.h"

#include "link/device_link.h"
#include "maintenance/search_window/com_search_dialog.h"
#include "maintenance/search_window/net_search_dialog.h"
#include "platform/serial_port_directory.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/main_window.h"

namespace doralix {

namespace {

void RunComSearch(TfrmQX440NT &main)
{
    TfrmComSearch dialog(&main);
    ApplyLanguageFont(&dialog);
    dialog.exec();
    // Checked whatever button ended the dialog, so a cancelled serial search leaves no find and
    // changes nothing.
    if (const auto &found = dialog.Found()) {
        main.WorkingCopy().comPort = SerialPortDirectory::ComNumber(found->port);
        main.WorkingCopy().serialMode = found->mode;
        Link().SetCurrentDeviceId(found->deviceId);
        main.SearchFound = true;
    }
}

void RunNetSearch(TfrmQX440NT &main)
{
    TfrmNetSearch dialog(&main);
    ApplyLanguageFont(&dialog);
    dialog.exec();
    // The network find is the row selected in the list when the dialog closes, not necessarily the
    // first controller found.
    if (const auto found = dialog.Found()) {
        main.WorkingCopy().tcpAddress = found->host;
        main.WorkingCopy().tcpPort = found->port;
        Link().SetCurrentDeviceId(found->deviceId);
        main.SearchFound = true;
    }
}

} // namespace

void AttachSearchDialogs(TfrmQX440NT &mainWindow)
{
    // The main window is also the context, so the connections end with it and the captured pointer
    // cannot outlive it.
    QObject::connect(&mainWindow, &TfrmQX440NT::ComSearchRequested, &mainWindow,
                     [main = &mainWindow] { RunComSearch(*main); });
    QObject::connect(&mainWindow, &TfrmQX440NT::TcpSearchRequested, &mainWindow,
                     [main = &mainWindow] { RunNetSearch(*main); });
}

} // namespace doralix
