#include "shell/main_window/main_window.h"
#include "shell/startup/doralix_application.h"
#include "shell/startup/program_start.h"

int main(int argc, char *argv[])
{
    doralix::DoralixApplication app(argc, argv);
    return doralix::RunProgram([] { return std::make_unique<doralix::TfrmQX440NT>(); });
}
