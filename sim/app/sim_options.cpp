/*
 * Declares the doralix-sim command-line options and turns the parsed values into one SimOptions,
 * checking each value. AddSimOptions must run on the parser before it processes the arguments, and
 * ReadSimOptions reads them afterwards. ReadSimOptions stops at the first value that does not fit,
 * puts a message in error and returns false. An option that is not given keeps its SimOptions
 * default or an empty optional, except that giving no transport at all selects the default TCP
 * port. The fault seed takes the value of --seed, whether given or default, and each --fault value
 * goes to FaultOptions in the order given.
 */
#include "sim/app/sim_options.h"

namespace doralix::sim {

namespace {

constexpr int kAddressLength = 4;
constexpr int kSerialNumberLength = 8;

// Accepts 0 to 65535 and writes port only on success; "70000" parses but is refused, while "abc"
// or "-1" fail to parse.
bool ReadPort(const QString &text, quint16 &port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = quint16(value);
    return true;
}

// value is written even on failure (0 for text that does not parse, or the negative number
// itself), so a caller must not use it after false.
bool ReadNonNegative(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0;
}

// QChar::isDigit also accepts non-ASCII digits; the unicode check keeps only '0' to '9', so
// toLatin1 later yields the same digits. Empty text is refused.
bool IsDigits(const QString &text)
{
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return !text.isEmpty();
}

// Space (0x20) to tilde (0x7E) only, and not empty, so toLatin1 gives exactly one byte per
// character.
bool IsPrintableAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return !text.isEmpty();
}

} // namespace

// Options given a value name take a value; --verbose has none and is a flag.
void AddSimOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {"tcp", "Listen for TCP connections on PORT (0: any free port). Without --tcp, --udp or --pty the "
                "controller listens on TCP port 5001.", "PORT"},
        {"udp", "Answer UDP datagrams on PORT (0: any free port); replies go to the sender's address and port.", "PORT"},
        {"pty", "Create a pseudo-terminal and make LINK a symbolic link to its serial side (Unix-like systems).", "LINK"},
        {"bind", "Listen on ADDR instead of 127.0.0.1.", "ADDR"},
        {"address", "Device address of the controller, four digits (default 0001).", "NNNN"},
        {"serial-number", "Serial number of the controller, 8 characters (default 44000001).", "TEXT"},
        {"firmware", "Firmware version text the controller reports (default 05.20-01).", "TEXT"},
        {"state", "Load the controller's state from this JSON file if it exists, and save it there on SIGINT or "
                  "SIGTERM.", "FILE"},
        {"cards", "Fill the card database with N random cards.", "N"},
        {"seed", "Seed for --cards and for the badcrc and drop faults (default 1).", "N"},
        {"latency", "Delay every reply by MS milliseconds.", "MS"},
        {"baud", "Delay every reply by the time its request and reply take on a serial line at RATE baud "
                 "(11 bits per byte).", "RATE"},
        {"fault", "Inject a fault; repeat the option for several. silent=CMD[,CMD...]: never answer those "
                  "commands. refuse=CMD:LETTER: answer CMD with 0x0E and LETTER (A to G). reply=CMD:TEXT: answer CMD "
                  "with the data TEXT, whatever it asks, \\xNN spelling any byte (e.g. a malformed card record). late=CMD:MS: answer CMD MS milliseconds late (replies still "
                  "go out in order). CMD is two command letters, optionally followed by the start "
                  "of the data (AE, AF49, HB0003; the longest match wins). badcrc=P: send a reply "
                  "with a wrong checksum with probability P (0 to 1). drop=P: leave a reply out with probability "
                  "P. scope=CMD[,CMD...]: apply badcrc, drop and split to the replies of those commands only. split=N: send replies in N-byte pieces a few ms apart. disconnect-after=N: close a TCP "
                  "connection after N replies.", "FAULT"},
        {"log", "Write one line per request, reply and injected fault to FILE (direction, transport, text with "
                "control bytes as \\xNN), flushed per line.", "FILE"},
        {"verbose", "Log every request, reply and injected fault, and what the link does, on standard error "
                    "(QT_LOGGING_RULES narrows it)."},
    });
}

bool ReadSimOptions(const QCommandLineParser &parser, SimOptions &options, QString &error)
{
    // Stores the message and returns false, so each check can end with a single return fail(...).
    const auto fail = [&error](const QString &text) {
        error = text;
        return false;
    };
    if (parser.isSet("tcp")) {
        quint16 port = 0;
        if (!ReadPort(parser.value("tcp"), port))
            return fail(QStringLiteral("--tcp: port 0 to 65535 expected"));
        options.tcpPort = port;
    }
    if (parser.isSet("udp")) {
        quint16 port = 0;
        if (!ReadPort(parser.value("udp"), port))
            return fail(QStringLiteral("--udp: port 0 to 65535 expected"));
        options.udpPort = port;
    }
    options.ptyLink = parser.value("pty");
    // The default TCP port applies only when none of the three transports is asked for; --udp
    // alone opens no TCP listener.
    if (!options.tcpPort && !options.udpPort && options.ptyLink.isEmpty())
        options.tcpPort = kDefaultTcpPort;
    if (parser.isSet("bind") && !options.bindAddress.setAddress(parser.value("bind")))
        return fail(QStringLiteral("--bind: an IP address expected"));
    if (parser.isSet("address")) {
        const QString address = parser.value("address");
        // The size check counts characters, and IsDigits makes them ASCII digits. 0000 is refused
        // because the controller answers that address only for the address read and
        // set-by-serial-number requests.
        if (address.size() != kAddressLength || !IsDigits(address) || address == QLatin1String("0000"))
            return fail(QStringLiteral("--address: four digits 0001 to 9999 expected"));
        options.address = address.toLatin1();
    }
    if (parser.isSet("serial-number")) {
        const QString serial = parser.value("serial-number");
        // Eight printable ASCII characters make exactly eight bytes after toLatin1.
        if (serial.size() != kSerialNumberLength || !IsPrintableAscii(serial))
            return fail(QStringLiteral("--serial-number: 8 printable characters expected"));
        options.serialNumber = serial.toLatin1();
    }
    if (parser.isSet("firmware")) {
        // Empty firmware text is refused as well, since IsPrintableAscii is false on empty text.
        if (!IsPrintableAscii(parser.value("firmware")))
            return fail(QStringLiteral("--firmware: printable text expected"));
        options.firmware = parser.value("firmware").toLatin1();
    }
    options.statePath = parser.value("state");
    if (parser.isSet("cards")) {
        int count = 0;
        if (!ReadNonNegative(parser.value("cards"), count))
            return fail(QStringLiteral("--cards: a number of cards expected"));
        options.cards = count;
    }
    if (parser.isSet("seed")) {
        bool ok = false;
        // toUInt rejects negative text, so the seed ranges from 0 to 4294967295.
        options.seed = parser.value("seed").toUInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--seed: a non-negative number expected"));
    }
    // Set even without --seed, so the faults then use the default seed 1.
    options.faults.seed = options.seed;
    if (parser.isSet("latency") && !ReadNonNegative(parser.value("latency"), options.faults.latencyMs))
        return fail(QStringLiteral("--latency: milliseconds expected"));
    // Zero is refused as well as negative and non-numeric text.
    if (parser.isSet("baud") && (!ReadNonNegative(parser.value("baud"), options.faults.baudRate) || options.faults.baudRate == 0))
        return fail(QStringLiteral("--baud: a baud rate expected"));
    for (const QString &fault : parser.values("fault")) {
        // AddFault writes its own message into error, so this returns false without calling fail.
        if (!options.faults.AddFault(fault, &error))
            return false;
    }
    options.logPath = parser.value("log");
    options.verbose = parser.isSet("verbose");
    return true;
}

} // namespace doralix::sim
