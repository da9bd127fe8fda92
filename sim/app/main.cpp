// doralix-sim: a virtual door controller on TCP, UDP and a pseudo-terminal.

#include "sim/app/sim_options.h"
#include "sim/cards/card_program_options.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "platform/log_output.h"
#include "platform/program_version.h"
#include "platform/stop_signals.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>


using namespace doralix::sim;

namespace {

// Reports a startup failure on standard error under the program's name and yields exit status 2.
// Every failing step before the ready line ends this way.
int Fail(const QString &text)
{
    std::fprintf(stderr, "doralix-sim: %s\n", qPrintable(text));
    return 2;
}

// Everything a started controller needs to stop cleanly.
struct Program
{
    VirtualController controller;
    // Members are built in declaration order, so the controller exists before the server is
    // constructed from it.
    SimServer server{controller};
    // Left empty when --state is not given; Stop then saves nothing.
    QString statePath;

    // Runs on SIGINT or SIGTERM. It saves the state while the controller is still intact, then
    // closes the server, then ends the event loop so app.exec() returns. A failed save is only
    // reported, and the program still stops.
    void Stop()
    {
        if (!statePath.isEmpty()) {
            QString error;
            if (!controller.SaveState(statePath, &error))
                std::fprintf(stderr, "doralix-sim: saving %s: %s\n", qPrintable(statePath), qPrintable(error));
        }
        server.Close();
        QCoreApplication::quit();
    }
};

QString Endpoint(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + address.toString() + ']' : address.toString();
    return host + ':' + QString::number(port);
}

} // namespace

// Options are read, state loaded, identity overridden, transports opened, extensions started and
// stop signals installed before the ready line is printed. Whatever watches standard output
// therefore sees that line only once every endpoint it lists is open.
int main(int argc, char *argv[])
{
    // Qt's own event dispatcher costs fewer system calls per exchange than the
    // GLib one; a controller answering back to back notices.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // QT_NO_GLIB must be set before this object exists, because the event dispatcher is chosen
    // when the application object is built.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("doralix-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A virtual door controller. It answers the controller protocol on TCP, UDP and a pseudo-terminal, keeps a "
        "complete controller state and can inject faults. When it is ready it prints one line, e.g.\n"
        "  doralix-sim ready tcp 127.0.0.1:5001 udp 127.0.0.1:5002 pty /tmp/com7\n"
        "and it stops cleanly on SIGINT or SIGTERM, saving its state when --state is given.\n"
        "It answers requests for its own four-digit address; for 0000 it answers the address read (AC) and the "
        "set-by-serial-number command (AV); for its address as two digits (01 for 0001) it answers the search probes "
        "AS, AU and DB. Requests for any other address get no answer, as on a bus shared with other controllers. What "
        "it cannot do it refuses with 0x0E and a letter: A unknown command, B malformed request, C number or value out "
        "of range, D not possible now.");
    parser.addHelpOption();
    const QCommandLineOption versionOption("version", "Print the program's name and version and exit.");
    parser.addOption(versionOption);
    AddSimOptions(parser);
    AddCardProgramOptions(parser);
    // process() handles --help itself and exits the program on an unknown option or a missing
    // value.
    parser.process(app);
    if (parser.isSet(versionOption)) {
        std::printf("%s\n", qPrintable(doralix::VersionLine(QCoreApplication::applicationName())));
        return 0;
    }

    SimOptions options;
    QString error;
    if (!ReadSimOptions(parser, options, error))
        return Fail(error);
    doralix::SetUpLogging(options.verbose);

    Program program;
    VirtualController &controller = program.controller;
    // A state file that does not exist yet is not an error: the controller keeps its built-in
    // state, and the file is written there on stop.
    if (!options.statePath.isEmpty() && QFileInfo::exists(options.statePath) && !controller.LoadState(options.statePath, &error))
        return Fail(QStringLiteral("--state %1: %2").arg(options.statePath, error));
    // Each identity field given on the command line replaces the field from the loaded state or
    // the default; fields not given keep that value.
    ControllerIdentity identity = controller.State().identity;
    identity.address = options.address.value_or(identity.address);
    identity.serialNumber = options.serialNumber.value_or(identity.serialNumber);
    identity.version = options.firmware.value_or(identity.version);
    controller.SetIdentity(identity);
    if (options.cards)
        controller.FillRandomCards(*options.cards, options.seed);
    if (!options.logPath.isEmpty() && !controller.Logger().OpenFile(options.logPath, &error))
        return Fail(QStringLiteral("--log %1: %2").arg(options.logPath, error));
    // The program's log lives in the file; memory keeps only a short tail.
    controller.Logger().SetMemoryLimit(1000);

    SimServer &server = program.server;
    server.SetFaults(options.faults);
    QStringList ready{"doralix-sim", "ready"};
    // When no transport option was given, ReadSimOptions has set the default TCP port, so at least
    // one transport is opened.
    if (options.tcpPort) {
        if (!server.ListenTcp(options.bindAddress, *options.tcpPort, &error))
            return Fail(error);
        // The address and port come from the server rather than the options, so --tcp 0 shows the
        // port actually chosen.
        ready << "tcp" << Endpoint(server.TcpAddress(), server.TcpPort());
    }
    if (options.udpPort) {
        if (!server.ListenUdp(options.bindAddress, *options.udpPort, &error))
            return Fail(error);
        ready << "udp" << Endpoint(server.UdpAddress(), server.UdpPort());
    }
    if (!options.ptyLink.isEmpty()) {
        if (!server.OpenPty(options.ptyLink, &error))
            return Fail(QStringLiteral("--pty %1: %2").arg(options.ptyLink, error));
        ready << "pty" << server.PtyLink();
    }
    // The application is the owner, so objects that extensions create are its children and live
    // until the program ends.
    ProgramContext context{controller, server, &app};
    // Extensions may append their own parts, such as a desk reader link, to the ready line.
    if (!StartCardProgramOptions(parser, context, ready, error))
        return Fail(error);

    program.statePath = options.statePath;
    doralix::StopSignals stopSignals;
    // Captures program by reference; program lives in main's frame until app.exec() returns, so it
    // outlives every signal delivery.
    QObject::connect(&stopSignals, &doralix::StopSignals::StopRequested, &app, [&program] { program.Stop(); });
    if (!stopSignals.Install())
        return Fail(QStringLiteral("cannot watch for stop signals"));

    std::printf("%s\n", qPrintable(ready.join(' ')));
    // Flushed at once because standard output is fully buffered when it is a pipe; without this a
    // parent process could wait for the line indefinitely.
    std::fflush(stdout);
    return app.exec();
}
