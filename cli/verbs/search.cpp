// doralix-cli search: the search dialogs' network and serial searches, one
// line per controller found: where it answered, the mode, its device ID and
// serial number (or one JSON document listing them).

#include "cli/verbs/verbs.h"

#include "cli/json_output.h"
#include "cli/printable_text.h"
#include "cli/verbs/controller_json.h"
#include "link/command_index.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "maintenance/search/network_search.h"
#include "maintenance/search/probe_replies.h"
#include "maintenance/search/serial_search.h"
#include "platform/serial_port.h"
#include "platform/serial_port_directory.h"

#include <QEventLoop>
#include <QHostAddress>
#include <algorithm>
#include <optional>

namespace doralix::cli {

namespace {

// Highest device ID that --ids accepts.
constexpr int kHighestId = 99;

// One parsed search. network picks which of range (tcp) or plan (serial) the run uses, while --ids
// is copied into both.
struct SearchRequest
{
    bool network = false;
    search::NetworkSearchRange range;
    search::SerialSearchPlan plan;
};

// "N" or "N-M", each 0..`highest`, M not below N.
bool ParseRange(const QString &text, int highest, int &first, int &last)
{
    // "5" gives first = last = 5 and "3-7" gives 3 and 7. "7-3", "3-" and "-3" fail, since an
    // empty part fails toInt. With highest 99, "3-200" fails too.
    const QStringList parts = text.split(u'-');
    if (parts.size() > 2)
        return false;
    // ok2 starts true so a single number needs only ok1.
    bool ok1 = false, ok2 = true;
    first = parts[0].toInt(&ok1);
    last = parts.size() > 1 ? parts[1].toInt(&ok2) : first;
    return ok1 && ok2 && first >= 0 && last >= first && last <= highest;
}

// "A.B.C.X" or "A.B.C.X-Y".
bool ParseAddressRange(const QString &text, search::NetworkSearchRange &range)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok || n < 0 || n > 255)
            return false;
    }
    // The prefix keeps the first three parts as typed, leading zeros included.
    range.prefix = parts.mid(0, 3).join(u'.');
    return ParseRange(parts[3], 255, range.first, range.last);
}

// Accepts "tcp RANGE" or "serial", then option/value pairs. On the first problem it writes one
// message to err and returns nullopt. Serial starts from every COM port name and every search
// mode, which --port and --mode narrow.
std::optional<SearchRequest> ParseSearch(const QStringList &args, QTextStream &err)
{
    SearchRequest request;
    const QString kind = args.value(0);
    request.network = kind == u"tcp";
    if (!request.network && kind != u"serial") {
        err << "search: tcp or serial expected, got \"" << kind << "\"\n";
        return std::nullopt;
    }
    // i indexes the first option: 2 after a tcp range, 1 for serial.
    int i = 1;
    if (request.network) {
        if (!ParseAddressRange(args.value(1), request.range)) {
            err << "search: an address range A.B.C.X or A.B.C.X-Y expected, got \"" << args.value(1) << "\"\n";
            return std::nullopt;
        }
        i = 2;
    }
    if (!request.network) {
        request.plan.ports = SerialPortDirectory::ComPortNames();
        request.plan.modes = search::SerialSearchModes();
    }
    for (; i < args.size(); i += 2) {
        const QString &option = args[i];
        // value() yields an empty string past the end, so the missing-value check below can still
        // name the option.
        const QString value = args.value(i + 1);
        if (i + 1 >= args.size()) {
            err << "search: " << option << " needs a value\n";
            return std::nullopt;
        }
        bool ok = true;
        if (option == u"--ids") {
            // The same ID range goes to both request kinds, so whichever search runs gets it.
            ok = ParseRange(value, kHighestId, request.range.firstId, request.range.lastId);
            request.plan.firstId = request.range.firstId;
            request.plan.lastId = request.range.lastId;
        } else if (option == u"--port" && request.network) {
            const int port = value.toInt(&ok);
            ok = ok && port > 0 && port <= 65535;
            request.range.port = quint16(port);
        } else if (option == u"--port") {
            if (value != u"all")
                request.plan.ports = {value};
            ok = value == u"all" || !SerialPortDirectory::ResolveDevice(value).isEmpty();
        } else if (option == u"--mode" && !request.network) {
            if (value != u"all")
                request.plan.modes = {value};
            ok = value == u"all" || ParseSerialMode(value).has_value();
        } else {
            err << "search: unknown option " << option << "\n";
            return std::nullopt;
        }
        if (!ok) {
            err << "search: bad value \"" << value << "\" for " << option << "\n";
            return std::nullopt;
        }
    }
    return request;
}

// Runs the network search to completion by spinning a local event loop until Finished, then orders
// the finds by address.
QList<search::NetworkFind> SearchNetwork(const search::NetworkSearchRange &range)
{
    search::NetworkSearch net;
    QEventLoop loop;
    QObject::connect(&net, &search::NetworkSearch::Finished, &loop, &QEventLoop::quit);
    net.Start(range);
    loop.exec();
    QList<search::NetworkFind> found = net.Found();
    // In address order, whichever answered first.
    std::sort(found.begin(), found.end(), [](const search::NetworkFind &a, const search::NetworkFind &b) {
        return QHostAddress(a.host).toIPv4Address() < QHostAddress(b.host).toIPv4Address();
    });
    return found;
}

// The serial search asks no serial number; it is read once the controller is found.
QByteArray ReadSerialNumber(const search::SerialFind &found)
{
    // Reopens the found port in its mode and asks the serial number up to kSerialSearchAttempts
    // times, stopping at the first good reply. The result is empty when the port does not open or
    // no reply is good.
    QByteArray serialNumber;
    if (search::OpenSearchPort(found.port, found.mode)) {
        for (int attempt = 0; attempt < kSerialSearchAttempts && serialNumber.isEmpty(); ++attempt) {
            const TransactionReply reply = Link().Transact(found.deviceId + cmd::ReadSerialNumber, search::kProbeSkip);
            if (reply.Good())
                serialNumber = reply.data;
        }
    }
    // The link is closed whether or not the port opened.
    Link().CloseLink();
    return serialNumber;
}

} // namespace

Verb SearchVerb()
{
    Verb verb;
    verb.name = QStringLiteral("search");
    verb.synopsis = QStringLiteral("search tcp A.B.C.X[-Y] [--port P] [--ids N-M]\n"
                                   "search serial [--port COMn|PATH|all] [--mode TEXT|all] [--ids N-M]");
    verb.description = QStringLiteral(
        "search for controllers as the network search dialog does (no connection option needed) on the addresses "
        "A.B.C.X to A.B.C.Y (port 5001 unless given), asking device IDs N to M (default 1); prints one line per "
        "controller found: address:port, tcp, device ID, serial number\n"
        "search for a controller as the serial search dialog does (no connection option needed) on the serial ports "
        "(every port and every mode unless given; the first controller found ends it), asking device IDs N to M "
        "(default 1); prints one line for the controller found: port, mode, device ID, serial number");
    verb.needsConnection = false;
    verb.minArgs = 1;
    verb.maxArgs = 7;
    // Parsing fully here reports usage errors before any search starts.
    verb.checkArgs = [](const QStringList &args, QTextStream &err) { return ParseSearch(args, err).has_value(); };
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        const std::optional<SearchRequest> request = ParseSearch(ctx.args, ctx.err);
        if (!request)
            return kExitUsage;
        bool anyFound = false;
        QJsonObject document;
        if (request->network) {
            const QList<search::NetworkFind> found = SearchNetwork(request->range);
            for (const search::NetworkFind &f : found) {
                ctx.out << f.host << ":" << f.port << " tcp " << PrintableText(f.deviceId) << " "
                        << PrintableText(f.serialNumber) << "\n";
            }
            anyFound = !found.isEmpty();
            document = NetworkSearchDocument(found);
        } else {
            // The command line prints only what was found.
            search::SerialSearchMonitor quiet;
            // The serial search stops at the first controller found, so at most one line is
            // printed.
            search::SerialSearch serial;
            const auto found = serial.Run(request->plan, quiet);
            // The serial number is asked only once a controller was found.
            const QByteArray serialNumber = found ? ReadSerialNumber(*found) : QByteArray();
            if (found) {
                ctx.out << found->port << " " << found->mode << " " << PrintableText(found->deviceId) << " "
                        << PrintableText(serialNumber) << "\n";
            }
            anyFound = found.has_value();
            // A null pointer tells the document that no controller was found.
            document = SerialSearchDocument(found ? &*found : nullptr, serialNumber);
        }
        if (!anyFound)
            ReportFailure(ctx, QStringLiteral("search: no controller found"));
        if (ctx.json)
            ctx.json->SetDocument(document);
        // Finding nothing gives the failed exit status, after the JSON document is still set.
        return anyFound ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
