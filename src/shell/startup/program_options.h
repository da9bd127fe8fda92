#pragma once
// The options the doralix program answers before any window or connection
// exists: --help and --version. Everything else on the command line (Qt's own
// options such as -platform or -style) is left to the application object.

#include <optional>

namespace doralix {

// The exit status when the command line asks for the help or the version
// (printed on standard output), nothing when the program is to start.
std::optional<int> AnswerInformationOptions(int argc, const char *const argv[]);

} // namespace doralix
