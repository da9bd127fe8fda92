/*
 * Turns doralix-cli's arguments into a ParsedCommandLine. Leading options starting with "--" fill
 * the connection and the flags, and the first other argument becomes the verb, with everything
 * after it kept as the verb's arguments. The network and serial helpers write into the shared
 * Connection and report failures through the same error text.
 */
#include "cli/arguments.h"

#include "link/device_link.h"
#include "platform/serial_port.h"
#include "platform/serial_port_directory.h"

namespace doralix::cli {

namespace {

bool ParsePort(const QString &text, quint16 &port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > 65535)
        return false;
    port = quint16(value);
    return true;
}

bool ParseNetwork(const QString &value, Connection &c, bool withLocalPort, QString &error)
{
    const QStringList parts = value.split(u':');
    // Each call resets both ports to the default, so a later --tcp or --udp without ports does not
    // keep an earlier one's. For TCP a third part is rejected.
    const int maxParts = withLocalPort ? 3 : 2;
    if (parts.isEmpty() || parts[0].isEmpty() || parts.size() > maxParts) {
        error = QStringLiteral("expected HOST[:PORT%1], got \"%2\"").arg(withLocalPort ? ":LOCALPORT]" : "]", value);
        return false;
    }
    c.host = parts[0];
    c.port = kDefaultNetworkPort;
    c.localPort = kDefaultNetworkPort;
    // "host:7000" sets port 7000, while "host:" fails because the empty text is no number.
    if (parts.size() > 1 && !ParsePort(parts[1], c.port)) {
        error = QStringLiteral("bad port \"%1\"").arg(parts[1]);
        return false;
    }
    if (parts.size() > 2 && !ParsePort(parts[2], c.localPort)) {
        error = QStringLiteral("bad local port \"%1\"").arg(parts[2]);
        return false;
    }
    return true;
}

bool ParseSerial(const QString &value, Connection &c, QString &error)
{
    // Only the first colon splits, so "COM3:19200,e,8,1" gives port COM3 with mode 19200,e,8,1,
    // and a bare device path takes the default mode.
    const qsizetype colon = value.indexOf(u':');
    const QString port = colon < 0 ? value : value.left(colon);
    c.serialMode = colon < 0 ? QString::fromLatin1(kDefaultSerialMode) : value.mid(colon + 1);
    // The mode is checked before the port is resolved, so a bad mode is reported even for an
    // unknown port.
    if (!ParseSerialMode(c.serialMode)) {
        error = QStringLiteral("bad serial mode \"%1\" (expected e.g. 19200,e,8,1)").arg(c.serialMode);
        return false;
    }
    c.serialDevice = SerialPortDirectory::ResolveDevice(port);
    if (c.serialDevice.isEmpty()) {
        error = QStringLiteral("%1 is not a known serial port").arg(port);
        return false;
    }
    return true;
}

} // namespace

int NumberOr(const QString &text, int fallback)
{
    bool ok = false;
    // Any integer passes after trimming, including zero and negatives: " 12 " gives 12, "-3" gives
    // -3 and "12x" gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

std::optional<ParsedCommandLine> ParseCommandLine(const QStringList &arguments, QString &error)
{
    ParsedCommandLine parsed;
    int i = 0;
    auto value = [&](const QString &option) -> std::optional<QString> {
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        return arguments[++i];
    };
    for (; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"-h" || a == u"--help") {
            parsed.help = true;
            return parsed;
        }
        if (a == u"--version") {
            parsed.version = true;
            return parsed;
        }
        // The first argument without the "--" prefix ends the options, so a single-dash word such
        // as -x is taken as the verb.
        if (!a.startsWith(u"--"))
            break;
        if (a == u"--json") {
            parsed.json = true;
            continue;
        }
        if (a == u"--verbose") {
            parsed.verbose = true;
            continue;
        }
        // Every other option takes a value, and value() advances i past it so the loop's increment
        // lands on the next option.
        const auto v = value(a);
        if (!v)
            return std::nullopt;
        if (a == u"--tcp") {
            parsed.connection.kind = Connection::Kind::Tcp;
            if (!ParseNetwork(*v, parsed.connection, false, error))
                return std::nullopt;
        } else if (a == u"--udp") {
            parsed.connection.kind = Connection::Kind::Udp;
            if (!ParseNetwork(*v, parsed.connection, true, error))
                return std::nullopt;
        } else if (a == u"--serial") {
            parsed.connection.kind = Connection::Kind::Serial;
            if (!ParseSerial(*v, parsed.connection, error))
                return std::nullopt;
        } else if (a == u"--id") {
            bool ok = false;
            const int id = v->toInt(&ok);
            if (!ok || id < 0 || id > 9999) {
                error = QStringLiteral("--id takes a number 0..9999, got \"%1\"").arg(*v);
                return std::nullopt;
            }
            // --id 7 becomes "0007", and the range check keeps the result at four digits.
            parsed.connection.deviceId = QByteArray::number(id).rightJustified(4, '0');
        } else {
            error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
    }
    if (i >= arguments.size()) {
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    parsed.verb = arguments[i];
    parsed.verbArgs = arguments.mid(i + 1);
    return parsed;
}

} // namespace doralix::cli
