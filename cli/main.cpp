// doralix-cli: the scriptable companion of the Doralix window. It talks to a
// controller with the same link, commands and file formats as the window.

#include "cli/arguments.h"
#include "cli/cli_context.h"
#include "link/device_link.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using namespace doralix::cli;

namespace {

void PrintUsage(QTextStream &s)
{
    s << "usage: doralix-cli CONNECTION [--id NNNN] COMMAND [ARGS...]\n"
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
         "COMMANDS:\n";
    for (const Verb &verb : AllVerbs())
        s << "  " << verb.synopsis.leftJustified(32) << "  " << verb.description << "\n";
    s << "\n"
         "Exit status: 0 success, 1 the controller did not do it, 2 usage error.\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString error;
    const auto parsed = ParseCommandLine(app.arguments().mid(1), error);
    if (parsed && parsed->help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (!parsed) {
        err << "doralix-cli: " << error << "\n\n";
        PrintUsage(err);
        return kExitUsage;
    }
    for (const Verb &verb : AllVerbs()) {
        if (verb.name != parsed->verb)
            continue;
        const int argCount = int(parsed->verbArgs.size());
        if (argCount < verb.minArgs || argCount > verb.maxArgs) {
            err << "usage: doralix-cli CONNECTION " << verb.synopsis << "\n";
            return kExitUsage;
        }
        if (verb.needsConnection && parsed->connection.kind == Connection::Kind::None) {
            err << "doralix-cli: " << verb.name << " needs a connection (--tcp, --udp or --serial)\n"
                << "usage: doralix-cli CONNECTION " << verb.synopsis << "\n";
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
