// doralix-cli desk-reader collect: "Quick add card" of the card window from
// the command line. Finds the desk card reader (on the port given, or on
// every serial port in the window's order), takes the new cards presented
// to it and adds them to a card file, numbered from the first free number of
// the cards already there. The same search, card rules and card file code as
// the window; no controller is involved.
//
// The file is written once, at the end, through the safe card file save: it
// changes only when every card asked for was collected, and the exit status
// is 0 only then.

#include "cli/verbs/verbs.h"

#include "cards/core/card_file.h"
#include "cards/core/desk_reader_intake.h"
#include "cards/core/desk_reader_ports.h"
#include "cards/core/desk_reader_protocol.h"
#include "cards/core/desk_reader_search.h"
#include "link/aux_channel.h"
#include "link/protocol_waits.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <optional>

namespace doralix::cli {

namespace {

using namespace doralix::cards;

constexpr char kVerb[] = "desk-reader collect";

struct CollectOptions
{
    QString port;
    int count = 0;
    int seconds = 0; // 0: no limit
    QString outFile;
    QString intoFile;
};

bool ParseOptions(const QStringList &args, CollectOptions &o, QTextStream &err)
{
    if (args.value(0) != u"collect") {
        err << "desk-reader: unknown sub-command \"" << args.value(0) << "\" (collect)\n";
        return false;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto number = [&](int &target) {
            bool ok = false;
            if (hasValue)
                target = args[++i].toInt(&ok);
            if (!ok || target < 1)
                err << kVerb << ": " << a << " needs a positive number\n";
            return ok && target >= 1;
        };
        auto text = [&](QString &target) {
            if (hasValue)
                target = args[++i];
            if (target.isEmpty())
                err << kVerb << ": " << a << " needs a value\n";
            return !target.isEmpty();
        };
        bool ok = false;
        if (a == u"--port")
            ok = text(o.port);
        else if (a == u"--count")
            ok = number(o.count);
        else if (a == u"--seconds")
            ok = number(o.seconds);
        else if (a == u"--out")
            ok = text(o.outFile);
        else if (a == u"--into")
            ok = text(o.intoFile);
        else
            err << kVerb << ": unexpected argument \"" << a << "\"\n";
        if (!ok)
            return false;
    }
    if (o.count < 1 || o.outFile.isEmpty()) {
        err << kVerb << ": --count K and --out FILE are required\n";
        return false;
    }
    return true;
}

class TableSink : public CardSink
{
public:
    const CardTable &Cards() const override { return table; }
    void Append(const CardRecord &card) override { table.Append(card); }
    CardTable table;
};

// Runs the search on the event loop; the found reader's poll command, or
// nullopt when no port answered.
std::optional<QByteArray> FindReader(AuxChannel &channel, const QStringList &ports, QTextStream &err)
{
    DeskReaderSearch search(channel);
    QEventLoop loop;
    bool found = false;
    QObject::connect(&search, &DeskReaderSearch::PortStarted, &loop, [&err](const QString &port) {
        err << "desk-reader: trying " << port << "\n";
        err.flush();
    });
    QObject::connect(&search, &DeskReaderSearch::Finished, &loop, [&](bool answered) {
        found = answered;
        loop.quit();
    });
    search.Start(ports);
    loop.exec();
    if (!found)
        return std::nullopt;
    err << "desk-reader: reader on " << search.FoundPort() << " (poll " << search.PollCommand() << ")\n";
    return search.PollCommand();
}

// Polls the reader until `count` new cards were taken or the time is up;
// prints each card as it is taken. Returns how many were taken.
int CollectCards(AuxChannel &channel, const QByteArray &poll, const CollectOptions &o, DeskReaderIntake &intake,
                  QTextStream &out)
{
    QEventLoop loop;
    PendingCard pending;
    int taken = 0;
    QTimer ticks;
    ticks.setInterval(kDeskReaderPoll);
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        if (channel.IsBusy())
            return; // one poll at a time
        channel.AuxExchange(poll, kDeskReaderSkip, [&](const TransactionReply &reply) {
            const DeskReaderIntake::Arrival arrival = intake.TakePoll(reply, pending);
            if (arrival.pendingAdded || arrival.kind == DeskReaderIntake::Arrival::Kind::AlreadyHeld)
                pending = {};
            if (arrival.kind != DeskReaderIntake::Arrival::Kind::NewCard)
                return;
            pending = {arrival.proposedNo, arrival.cardId, {}, 0, {}};
            out << arrival.proposedNo << ',' << arrival.cardId << "\n";
            out.flush();
            if (++taken == o.count) {
                intake.AddPending(pending);
                loop.quit();
            }
        });
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (o.seconds > 0)
        limit.start(std::chrono::seconds(o.seconds));
    ticks.start();
    loop.exec();
    // A poll still running ends here, before what its completion uses goes.
    channel.CloseAuxPort();
    return taken;
}

int Collect(const CollectOptions &o, Context &ctx)
{
    TableSink sink;
    CardPresenceMap presence;
    if (!o.intoFile.isEmpty()) {
        const std::optional<QStringList> lines = ReadCardFileLines(o.intoFile);
        if (!lines) {
            ctx.err << kVerb << ": cannot read " << o.intoFile << "\n";
            return kExitFailed;
        }
        AppendCardFileLines(*lines, sink.table, presence);
    }
    AuxChannel channel;
    const QStringList ports = o.port.isEmpty() ? DeskReaderPortOrder() : QStringList{o.port};
    const std::optional<QByteArray> poll = FindReader(channel, ports, ctx.err);
    if (!poll) {
        ctx.err << kVerb << ": couldn't find QXRWU5!\n";
        return kExitFailed;
    }
    DeskReaderIntake intake(sink, presence);
    const int taken = CollectCards(channel, *poll, o, intake, ctx.out);
    if (taken < o.count) {
        ctx.err << kVerb << ": " << taken << " of " << o.count << " cards taken before the time ran out; "
                << o.outFile << " not written" << (QFileInfo::exists(o.outFile) ? " (the earlier file is kept)" : "") << "\n";
        return kExitFailed;
    }
    QString error;
    if (!SaveCardFile(o.outFile, sink.table, &error)) {
        ctx.err << kVerb << ": cannot write " << o.outFile << ": " << error << "\n";
        return kExitFailed;
    }
    ctx.err << "desk-reader: " << o.count << " cards added; " << o.outFile << " holds " << sink.table.Count() << " cards\n";
    return kExitOk;
}

} // namespace

Verb DeskReaderVerb()
{
    Verb verb;
    verb.name = QStringLiteral("desk-reader");
    verb.synopsis = QStringLiteral("desk-reader collect [--port COMn|PATH] --count K --out FILE [--into CARDFILE] [--seconds S]");
    verb.description = QStringLiteral(
        "find the desk card reader (on PORT, or on every serial port in the card window's order) and take K new "
        "cards presented to it, printing each as NNNN,CARDID; they are numbered from the first free number of "
        "CARDFILE, and FILE is written with CARDFILE's cards and the new ones, only when all K were taken "
        "(--seconds: give up after S seconds, exit status 1); cards already in CARDFILE are not taken again");
    verb.needsConnection = false;
    verb.minArgs = 1;
    verb.maxArgs = 11;
    verb.checkArgs = [](const QStringList &args, QTextStream &err) {
        CollectOptions options;
        return ParseOptions(args, options, err);
    };
    verb.run = [](Context &ctx) {
        CollectOptions options;
        if (!ParseOptions(ctx.args, options, ctx.err))
            return kExitUsage;
        return Collect(options, ctx);
    };
    return verb;
}

} // namespace doralix::cli
