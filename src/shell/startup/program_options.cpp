/*
 * Answers the information options on standard output and returns the exit code 0 for them. With
 * none of them present it returns nothing and leaves every argument to the caller.
 */
#include "shell/startup/program_options.h"

#include "platform/program_version.h"

#include <cstdio>
#include <cstring>

namespace doralix {

namespace {

constexpr char kProgram[] = "doralix";

constexpr char kHelp[] =
    "Usage: doralix [--verbose] [QT-OPTIONS...]\n"
    "   or: doralix --help | --version\n"
    "\n"
    "The Doralix window: connects to one access-control door controller over a serial line, TCP or UDP,\n"
    "and reads, writes, backs up and restores its clock, parameters and cards.\n"
    "\n"
    "OPTIONS:\n"
    "  --verbose    log what every subsystem does, every exchange with its frames included, on\n"
    "               standard error (QT_LOGGING_RULES narrows it)\n"
    "  --help       print this help and exit\n"
    "  --version    print the program's name and version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -style NAME, are accepted as well.\n";

} // namespace

std::optional<int> AnswerInformationOptions(int argc, const char *const argv[])
{
    // The program's path at index 0 is skipped. The first information option wins, so "doralix
    // --version --help" prints only the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // The version line is converted to UTF-8 bytes for printf.
            std::printf("%s\n", VersionLine(QString::fromLatin1(kProgram)).toUtf8().constData());
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace doralix
