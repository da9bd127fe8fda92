// doralix-cli cards: read a range of cards into a card file, write a card
// file to the controller, delete every card. The same card operations and
// card file format as the card window.

#include "cli/arguments.h"
#include "cli/verbs/verbs.h"

#include "cards/core/card_file.h"
#include "cards/core/card_reading.h"
#include "cards/core/card_writing.h"
#include "cards/core/transfer_monitor.h"
#include "platform/settings_store.h"
#include "shell/settings/setting_names.h"

#include <QFileInfo>

namespace doralix::cli {

namespace {

using namespace doralix::cards;

constexpr int kDefaultFirst = 1;
constexpr int kDefaultLast = 9999;

// Progress goes nowhere; events keep running for the link.
class QuietMonitor : public TransferMonitor
{
};

struct CardsOptions
{
    int first = kDefaultFirst;
    int last = kDefaultLast;
    QString outFile;
    QString inFile;
    bool highSpeed = false;
    bool showText = false;
    bool deleteAll = false;
};

// Parses the arguments after the sub-command; false and a message on error.
bool ParseOptions(const QString &sub, const QStringList &args, CardsOptions &o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](int &target) {
            bool ok = false;
            if (i + 1 < args.size())
                target = args[++i].toInt(&ok);
            if (!ok)
                err << "cards " << sub << ": " << a << " needs a number\n";
            return ok;
        };
        if (sub == u"read" && a == u"--from") {
            if (!value(o.first))
                return false;
        } else if (sub == u"read" && a == u"--to") {
            if (!value(o.last))
                return false;
        } else if (sub == u"read" && a == u"--out") {
            if (i + 1 >= args.size()) {
                err << "cards read: --out needs a file name\n";
                return false;
            }
            o.outFile = args[++i];
        } else if (sub == u"write" && a == u"--high-speed") {
            o.highSpeed = true;
        } else if (sub == u"write" && a == u"--show-text") {
            o.showText = true;
        } else if (sub == u"write" && a == u"--delete-all") {
            o.deleteAll = true;
        } else if (sub == u"write" && !a.startsWith(u"--") && o.inFile.isEmpty()) {
            o.inFile = a;
        } else {
            err << "cards " << sub << ": unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    return true;
}

int ReadCards(const CardsOptions &o, Context &ctx)
{
    if (o.outFile.isEmpty()) {
        ctx.err << "cards read: --out FILE is required\n";
        return kExitUsage;
    }
    CardTable table;
    QuietMonitor monitor;
    const ReadOutcome outcome = ReadCardRange(o.first, o.last, [&](const CardRecord &card, int) { table.Append(card); }, monitor);
    QString error;
    if (!SaveCardFile(o.outFile, table, &error)) {
        ctx.err << "cards read: cannot write " << o.outFile << ": " << error << "\n";
        return kExitFailed;
    }
    ctx.out << "cards found: " << outcome.cardsFound << "\n";
    if (outcome.unanswered > 0) {
        ctx.err << "cards read: " << outcome.unanswered << " card numbers got no answer\n";
        return kExitFailed;
    }
    return kExitOk;
}

bool DeleteAll(Context &ctx)
{
    QuietMonitor monitor;
    const TransactionResult result = SendDeleteAll();
    if (result != kGoodReply) {
        ctx.err << "cards: delete all failed, result " << result << "\n";
        return false;
    }
    DeleteAllWait(monitor);
    return true;
}

// Show texts go out in the code page of the language the program last ran
// in, as the card window sends them.
std::optional<QStringEncoder> StoredShowTextEncoder()
{
    return ShowTextEncoder(OpenSettingsStore()->value(setting::kLanguageIndex).toInt());
}

int WriteCardsFromFile(const CardsOptions &o, Context &ctx)
{
    if (o.inFile.isEmpty()) {
        ctx.err << "cards write: FILE is required\n";
        return kExitUsage;
    }
    const auto lines = ReadCardFileLines(o.inFile);
    if (!lines) {
        ctx.err << "cards write: cannot read " << o.inFile << "\n";
        return kExitFailed;
    }
    CardTable table;
    CardPresenceMap presence;
    AppendCardFileLines(*lines, table, presence);
    if (o.deleteAll && !DeleteAll(ctx))
        return kExitFailed;
    QuietMonitor monitor;
    std::optional<QStringEncoder> encoder = StoredShowTextEncoder();
    const WriteOptions options{o.highSpeed, o.highSpeed && o.showText, encoder ? &*encoder : nullptr};
    const WriteOutcome outcome = WriteCards(table, options, monitor);
    ctx.out << "cards written: " << outcome.cardsSent << " in " << outcome.elapsedMs << " ms\n";
    if (outcome.failed) {
        ctx.err << "Error Code:" << outcome.lastResult << " Error!\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

Verb CardsVerb()
{
    Verb verb;
    verb.name = QStringLiteral("cards");
    verb.synopsis = QStringLiteral("cards read [--from N] [--to N] --out FILE\n"
                                   "cards write FILE [--high-speed] [--show-text] [--delete-all]\n"
                                   "cards delete-all");
    verb.description = QStringLiteral(
        "read cards N..M (default 1..9999) into a card file; write a card file to the controller (one card per "
        "exchange, or 20 with --high-speed; --show-text sends the show texts in the code page of the language the "
        "program last ran in); delete every card");
    verb.minArgs = 1;
    verb.maxArgs = 8;
    verb.run = [](Context &ctx) {
        const QString sub = ctx.args[0];
        CardsOptions options;
        if (sub != u"read" && sub != u"write" && sub != u"delete-all") {
            ctx.err << "cards: unknown sub-command \"" << sub << "\" (read, write or delete-all)\n";
            return kExitUsage;
        }
        if (!ParseOptions(sub, ctx.args.mid(1), options, ctx.err))
            return kExitUsage;
        if (sub == u"read")
            return ReadCards(options, ctx);
        if (sub == u"write")
            return WriteCardsFromFile(options, ctx);
        return DeleteAll(ctx) ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
