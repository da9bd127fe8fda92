/*
 * Opens the link a parsed Connection names on the shared DeviceLink and reports on the error
 * stream why it could not. A serial or UDP open reports its result from the call itself. A TCP
 * open waits in a local event loop until the link signals that it connected, signals an error, or
 * a time limit runs out.
 */
#include "cli/cli_context.h"

#include "link/device_link.h"
#include "link/protocol_waits.h"

#include <QEventLoop>
#include <QTimer>

namespace doralix::cli {

bool OpenConnection(const Connection &c, QTextStream &err)
{
    DeviceLink &link = Link();
    link.SetCurrentDeviceId(c.deviceId);
    switch (c.kind) {
    case Connection::Kind::None:
        err << "no connection given (--tcp, --udp or --serial)\n";
        return false;
    case Connection::Kind::Serial:
        if (c.serialDevice.isEmpty()) {
            err << "unknown serial port\n";
            return false;
        }
        if (!link.OpenSerialDevice(c.serialDevice, c.serialMode)) {
            err << "cannot open " << c.serialDevice << "\n";
            return false;
        }
        return true;
    case Connection::Kind::Udp:
        if (!link.OpenUdpLink(c.host, c.port, c.localPort)) {
            err << "cannot use local UDP port " << c.localPort << "\n";
            return false;
        }
        return true;
    case Connection::Kind::Tcp: {
        // The loop ends on whichever comes first: TcpConnected, TcpError with its text kept as the
        // reason, or the single-shot limit timer with its own reason.
        QEventLoop loop;
        QString error;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&link, &DeviceLink::TcpConnected, &loop, &QEventLoop::quit);
        QObject::connect(&link, &DeviceLink::TcpError, &loop, [&](const QString &text) {
            error = text;
            loop.quit();
        });
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            error = QStringLiteral("no answer within %1 s").arg(kCliTcpConnectLimit.count());
            loop.quit();
        });
        link.OpenTcpLink(c.host, c.port);
        limit.start(kCliTcpConnectLimit);
        // The link may already be connected when OpenTcpLink returns, and a quit issued before
        // exec is lost, so the loop runs only while it is not connected; otherwise it would wait
        // out the whole limit.
        if (!link.IsTcpConnected())
            loop.exec();
        if (!link.IsTcpConnected()) {
            err << "cannot connect to " << c.host << ":" << c.port << ": " << error << "\n";
            // The attempt is closed after an error and after a timeout alike, before false is
            // returned.
            link.CloseLink();
            return false;
        }
        return true;
    }
    }
    // Reached only for a kind value outside the four handled above.
    return false;
}

} // namespace doralix::cli
