/*
 * Starts the program: answers the information options before any application object exists,
 * creates the application, sets up logging from --verbose and runs the program with a factory for
 * the main window.
 */
#include "cards/window/card_data_window.h"
#include "maintenance/all_backup_window/all_backup_dialogs.h"
#include "maintenance/search_window/search_dialogs.h"
#include "maintenance/snapshots_window/initialise_snapshot.h"
#include "parameters/window/parameter_window.h"
#include "platform/log_output.h"
#include "shell/main_window/main_window.h"
#include "shell/startup/doralix_application.h"
#include "shell/startup/program_options.h"
#include "shell/startup/program_start.h"

namespace {

// The main window with the windows its function buttons open.
std::unique_ptr<QWidget> NewMainWindow()
{
    auto window = std::make_unique<doralix::TfrmQX440NT>();
    // Each Attach call wires one group of windows to the main window before it is handed back, so
    // RunProgram gets it fully wired.
    doralix::parameters::AttachParameterWindow(*window);
    doralix::cards::AttachCardWindow(*window);
    doralix::AttachSearchDialogs(*window);
    doralix::AttachAllBackup(*window);
    doralix::snapshots::AttachInitialiseSnapshot(*window);
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version need no display, so they are answered first.
    if (const std::optional<int> status = doralix::AnswerInformationOptions(argc, argv))
        return *status;
    doralix::DoralixApplication app(argc, argv);
    // Reads the application's argument list, so logging can only be set up after the application
    // exists.
    doralix::SetUpLogging(app.arguments().contains(QStringLiteral("--verbose")));
    // RunProgram gets the factory, not a window, so it decides when the main window is created.
    return doralix::RunProgram(&NewMainWindow);
}
