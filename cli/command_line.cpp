/*
 * Runs one doralix-cli invocation. It parses the arguments and answers --help and --version, then
 * finds the verb by name and checks its argument count, its own argument check, its --json form
 * and its need for a connection. All of these run before any link is opened, so every usage error
 * exits with kExitUsage. Only then does it open the link, run the verb with a Context and close
 * the link.
 */
#include "cli/command_line.h"

#include "cli/arguments.h"
#include "cli/cli_context.h"
#include "cli/json_output.h"
#include "link/device_link.h"
#include "platform/log_output.h"
#include "platform/program_version.h"

#include <optional>

namespace doralix::cli {

namespace {

constexpr int kSynopsisWidth = 32;
// Two blanks, the synopsis column and two more blanks: descriptions start at column 36 and wrap at
// 100 - 36 = 64 characters.
constexpr int kDescriptionColumn = 2 + kSynopsisWidth + 2;
constexpr int kLineWidth = 100;

// `text` cut into lines of at most `width` characters at blanks.
QStringList Wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word longer than the width is never split and stands on a line of its own. With width
        // 10, "aaa bbb cccc" gives "aaa bbb" and "cccc", since 7 + 1 + 4 exceeds 10.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Synopsis lines with their description beside (or below) them.
void PrintEntry(QTextStream &s, const QStringList &synopsis, const QString &text)
{
    const QStringList description = Wrapped(text, kLineWidth - kDescriptionColumn);
    const QString indent(kDescriptionColumn, u' ');
    qsizetype next = 0;
    // Only a single synopsis that fits its column shares a line with the first description line,
    // and value(0) yields an empty string when there is no description. Otherwise every synopsis
    // line stands alone and the whole description follows at the indent.
    if (synopsis.size() == 1 && synopsis[0].size() <= kSynopsisWidth) {
        s << "  " << synopsis[0].leftJustified(kSynopsisWidth) << "  " << description.value(0) << "\n";
        next = 1;
    } else {
        for (const QString &line : synopsis)
            s << "  " << line << "\n";
    }
    for (; next < description.size(); ++next)
        s << indent << description[next] << "\n";
}

// A verb's forms, each with its own paragraph when the description has one
// per form (so that every form reads as an entry of its own), else all forms
// above the one description.
void PrintVerb(QTextStream &s, const Verb &verb)
{
    const QStringList forms = verb.synopsis.split(u'\n');
    const QStringList paragraphs = verb.description.split(u'\n');
    // Pairing needs more than one form and exactly as many paragraphs. A synopsis with two forms
    // and one paragraph prints both forms above that paragraph.
    if (forms.size() > 1 && paragraphs.size() == forms.size()) {
        for (qsizetype i = 0; i < forms.size(); ++i)
            PrintEntry(s, {forms[i]}, paragraphs[i]);
    } else {
        PrintEntry(s, forms, verb.description);
    }
}

// "usage:" and one line per form of the verb.
void PrintVerbUsage(QTextStream &s, const Verb &verb)
{
    // Verbs that need a link show the CONNECTION placeholder in their usage lines.
    const char *connection = verb.needsConnection ? "CONNECTION " : "";
    for (const QString &form : verb.synopsis.split(u'\n'))
        s << "usage: doralix-cli " << connection << form << "\n";
}

void PrintUsage(QTextStream &s)
{
    s << "Usage: doralix-cli CONNECTION [--id NNNN] [--json] [--verbose] COMMAND [ARGS...]\n"
         "   or: doralix-cli --help | --version\n"
         "\n"
         "CONNECTION (one of):\n"
         "  --tcp HOST[:PORT]                 TCP, port 5001 unless given\n"
         "  --udp HOST[:PORT[:LOCALPORT]]     UDP, both ports 5001 unless given; LOCALPORT 0 takes any\n"
         "                                    free port (replies come back to the port requests leave from)\n"
         "  --serial PORT[:MODE]              PORT is COMn (see the SerialPorts settings) or a device\n"
         "                                    path such as /dev/ttyUSB0; MODE defaults to 19200,e,8,1\n"
         "  --id NNNN                         controller address, default 0001 (a shorter number is\n"
         "                                    written with four digits: --id 7 sends 0007)\n"
         "\n"
         "OPTIONS:\n"
         "  --json                            print the result as one JSON document (identify, clock,\n"
         "                                    cards read, cards diff, search, diff, backup, restore);\n"
         "                                    a failure prints {\"error\": ...}; other commands refuse it\n"
         "  --verbose                         log every exchange with its frames, and what the command\n"
         "                                    does, on standard error (QT_LOGGING_RULES narrows it)\n"
         "  --help                            print this help and exit\n"
         "  --version                         print the program's name and version and exit\n"
         "\n"
         "COMMANDS:\n";
    for (const Verb &verb : AllVerbs())
        PrintVerb(s, verb);
    s << "\n"
         "Exit status: 0 success, 1 the controller did not do it, 2 usage error.\n";
}

} // namespace

int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString error;
    const auto parsed = ParseCommandLine(arguments, error);
    // Help and version are honoured only when parsing reached them, because ParseCommandLine
    // returns as soon as it sees either. A malformed option before them makes this a usage error.
    if (parsed && parsed->help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (parsed && parsed->version) {
        out << VersionLine(QStringLiteral("doralix-cli")) << "\n";
        return kExitOk;
    }
    if (!parsed) {
        err << "doralix-cli: " << error << "\n\n";
        PrintUsage(err);
        return kExitUsage;
    }
    // Logging is set up before the verb is looked up, so the verbose log is in place before the
    // link opens.
    SetUpLogging(parsed->verbose);
    for (const Verb &verb : AllVerbs()) {
        if (verb.name != parsed->verb)
            continue;
        const int argCount = int(parsed->verbArgs.size());
        if (argCount < verb.minArgs || argCount > verb.maxArgs) {
            PrintVerbUsage(err, verb);
            return kExitUsage;
        }
        if (verb.checkArgs && !verb.checkArgs(parsed->verbArgs, err)) {
            PrintVerbUsage(err, verb);
            return kExitUsage;
        }
        if (parsed->json && !(verb.jsonForm && verb.jsonForm(parsed->verbArgs))) {
            // A verb with a --json form for some sub-commands names the one that has none.
            const QString what = verb.jsonForm ? verb.name + u' ' + parsed->verbArgs.value(0) : verb.name;
            err << "doralix-cli: " << what << " has no --json form\n";
            PrintVerbUsage(err, verb);
            return kExitUsage;
        }
        if (verb.needsConnection && parsed->connection.kind == Connection::Kind::None) {
            err << "doralix-cli: " << verb.name << " needs a connection (--tcp, --udp or --serial)\n";
            PrintVerbUsage(err, verb);
            return kExitUsage;
        }
        std::optional<JsonOutput> json;
        // JsonOutput is created before the link is opened, so a connection failure is also
        // reported as a JSON error document.
        if (parsed->json)
            json.emplace(out);
        if (verb.needsConnection) {
            QString reason;
            // The reason is written into a string first so that the same text reaches standard
            // error and, trimmed, the JSON error.
            QTextStream reasonStream(&reason);
            const bool opened = OpenConnection(parsed->connection, reasonStream);
            reasonStream.flush();
            err << reason;
            if (!opened) {
                if (json) {
                    json->NoteError(reason.trimmed());
                    json->Finish(kExitFailed, verb.name);
                }
                return kExitFailed;
            }
        }
        // With --json the verb's plain output goes to the discarded stream, which leaves out for
        // the JSON document alone.
        Context ctx{parsed->connection, parsed->verbArgs, json ? json->Discarded() : out, err,
                    json ? &*json : nullptr};
        const int status = verb.run(ctx);
        if (json)
            json->Finish(status, verb.name);
        out.flush();
        err.flush();
        // The link is closed after every verb that ran, whether or not the verb needed one.
        doralix::Link().CloseLink();
        return status;
    }
    // An unknown verb is a usage error like a malformed option: the message and the full help go
    // to standard error.
    err << "doralix-cli: unknown command \"" << parsed->verb << "\"\n\n";
    PrintUsage(err);
    return kExitUsage;
}

} // namespace doralix::cli
