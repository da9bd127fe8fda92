#include "cli/command_line.h"

#include "cli/arguments.h"
#include "cli/cli_context.h"
#include "link/device_link.h"
#include "platform/log_output.h"

namespace doralix::cli {

namespace {

constexpr int kSynopsisWidth = 32;
constexpr int kDescriptionColumn = 2 + kSynopsisWidth + 2;
constexpr int kLineWidth = 100;

// `text` cut into lines of at most `width` characters at blanks.
QStringList Wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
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

// A verb's synopsis lines with its description beside (or below) them.
void PrintVerb(QTextStream &s, const Verb &verb)
{
    const QStringList synopsis = verb.synopsis.split(u'\n');
    const QStringList description = Wrapped(verb.description, kLineWidth - kDescriptionColumn);
    const QString indent(kDescriptionColumn, u' ');
    qsizetype next = 0;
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

// "usage:" and one line per form of the verb.
void PrintVerbUsage(QTextStream &s, const Verb &verb)
{
    const char *connection = verb.needsConnection ? "CONNECTION " : "";
    for (const QString &form : verb.synopsis.split(u'\n'))
        s << "usage: doralix-cli " << connection << form << "\n";
}

void PrintUsage(QTextStream &s)
{
    s << "usage: doralix-cli CONNECTION [--id NNNN] [--verbose] COMMAND [ARGS...]\n"
         "\n"
         "CONNECTION (one of):\n"
         "  --tcp HOST[:PORT]                 TCP, port 5001 unless given\n"
         "  --udp HOST[:PORT[:LOCALPORT]]     UDP, both ports 5001 unless given; LOCALPORT 0 takes any\n"
         "                                    free port (replies come back to the port requests leave from)\n"
         "  --serial PORT[:MODE]              PORT is COMn (see the SerialPorts settings) or a device\n"
         "                                    path such as /dev/ttyUSB0; MODE defaults to 19200,e,8,1\n"
         "  --id NNNN                         controller address, default 0001 (a shorter number is\n"
         "                                    written with four digits: --id 7 sends 0007)\n"
         "  --verbose                         log every exchange with its frames, and what the command\n"
         "                                    does, on standard error (QT_LOGGING_RULES narrows it)\n"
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
    if (parsed && parsed->help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (!parsed) {
        err << "doralix-cli: " << error << "\n\n";
        PrintUsage(err);
        return kExitUsage;
    }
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
        if (verb.needsConnection && parsed->connection.kind == Connection::Kind::None) {
            err << "doralix-cli: " << verb.name << " needs a connection (--tcp, --udp or --serial)\n";
            PrintVerbUsage(err, verb);
            return kExitUsage;
        }
        if (verb.needsConnection && !OpenConnection(parsed->connection, err))
            return kExitFailed;
        Context ctx{parsed->connection, parsed->verbArgs, out, err};
        const int status = verb.run(ctx);
        out.flush();
        err.flush();
        doralix::Link().CloseLink();
        return status;
    }
    err << "doralix-cli: unknown command \"" << parsed->verb << "\"\n\n";
    PrintUsage(err);
    return kExitUsage;
}

} // namespace doralix::cli
