// doralix-cli cards: read a range of cards into a card file, write a card
// file to the controller, delete every card; delete one card, the card-ID
// length and enrolment come from cards_enrolment. The same card operations,
// card check and card file format as the card window.
//
// Nothing wrong is saved, sent or reported as success: a read replaces its
// file only when every number was read (unless --keep-partial), a write
// sends nothing while the file holds a bad line (unless --skip-bad), and the
// exit status is 0 only when everything asked for was done.

#include "cli/arguments.h"
#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "cli/transfer_meter.h"
#include "cli/verbs/card_json.h"
#include "cli/verbs/cards_enrolment.h"
#include "cli/verbs/cards_sync.h"
#include "cli/verbs/snapshot_before.h"
#include "cli/verbs/show_text_encoder.h"
#include "cli/verbs/verbs.h"

#include "cards/core/card_file.h"
#include "cards/core/card_reading.h"
#include "cards/core/card_writing.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_file_line.h"
#include "cards/records/card_wire.h"
#include "link/transaction_result.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QFileInfo>

namespace doralix::cli {

namespace {

using namespace doralix::cards;

// The default read range when --from or --to is not given.
constexpr int kDefaultFirst = 1;
constexpr int kDefaultLast = 9999;

// Options of the read, write and delete-all sub-commands; each field is set only by a sub-command
// that accepts its flag, and the others keep their defaults.
struct CardsOptions
{
    int first = kDefaultFirst;
    int last = kDefaultLast;
    QString outFile;
    QString inFile;
    bool keepPartial = false;
    bool highSpeed = false;
    bool showText = false;
    bool deleteAll = false;
    bool skipBad = false;
    bool noSnapshot = false;
};

// Parses and checks the arguments after the sub-command; false and a
// message on error. Nothing here touches a file or the controller.
bool ParseOptions(const QString &sub, const QStringList &args, CardsOptions &o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as an integer; a missing value or one that does not parse, e.g.
        // --from x, prints the message and returns false.
        auto value = [&](int &target) {
            bool ok = false;
            if (i + 1 < args.size())
                target = args[++i].toInt(&ok);
            if (!ok)
                err << "cards " << sub << ": " << a << " needs a number\n";
            return ok;
        };
        // Each option is accepted only after its own sub-command, so --from given to write falls
        // through to "unexpected argument".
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
        } else if (sub == u"read" && a == u"--keep-partial") {
            o.keepPartial = true;
        } else if (sub == u"write" && a == u"--high-speed") {
            o.highSpeed = true;
        } else if (sub == u"write" && a == u"--show-text") {
            o.showText = true;
        } else if (sub == u"write" && a == u"--delete-all") {
            o.deleteAll = true;
        } else if (sub == u"write" && a == u"--skip-bad") {
            o.skipBad = true;
        } else if ((sub == u"write" || sub == u"delete-all") && a == QLatin1String(kNoSnapshotOption)) {
            o.noSnapshot = true;
        } else if (sub == u"write" && !a.startsWith(u"--") && o.inFile.isEmpty()) {
            o.inFile = a;
        } else {
            err << "cards " << sub << ": unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    if (sub == u"read") {
        // Only read checks its range: --from 50 --to 10 fails, as does a --to above kMaxCards.
        if (o.first < kFirstCardNo || o.last > kMaxCards || o.first > o.last) {
            err << "cards read: the range " << o.first << ".." << o.last << " is empty or outside " << kFirstCardNo
                << ".." << kMaxCards << " (--from N --to M with N <= M)\n";
            return false;
        }
    }
    if (sub == u"write" && o.inFile.isEmpty()) {
        err << "cards write: FILE is required\n";
        return false;
    }
    return true;
}

// Reads the range into the card file --out names, or prints it on the
// output: the card file's lines, or with --json one document. Only a
// complete read is written or printed, unless --keep-partial.
int ReadCards(const CardsOptions &o, Context &ctx)
{
    CardTable table;
    ReadOutcome outcome;
    {
        ctx.err.flush();
        // The total is the count of numbers asked, so the default 1..9999 gives 9999.
        ProgressMeter meter(QStringLiteral("cards"), qint64(o.last) - o.first + 1);
        MeterMonitor monitor(meter);
        outcome = ReadCardRange(o.first, o.last, [&](const CardRecord &card, int) { table.Append(card); }, monitor);
        // The meter is moved to the full count asked; a draw that reaches the total is never
        // throttled.
        meter.Update(outcome.numbersAsked);
    }
    const bool toFile = !o.outFile.isEmpty();
    const bool complete = outcome.Complete();
    // --from 1 --to 100 gives 100, the figure the failure message compares against.
    const int asked = o.last - o.first + 1;
    // Printed cards keep the output a card file: the count goes to the error stream.
    (toFile ? ctx.out : ctx.err) << "cards found: " << outcome.cardsFound << "\n";
    if (!outcome.failures.isEmpty()) {
        ctx.err << "cards read: " << outcome.failures.size() << " of " << asked << " card numbers not read:\n";
        for (const QString &line : DescribeReadFailures(outcome.failures))
            ctx.err << "  " << line << "\n";
    }
    // A controller that stopped answering is reported with the first card number at which it went
    // silent.
    if (outcome.controllerLost)
        ReportFailure(ctx, QStringLiteral("cards read: ")
                               + Text(text::kStoppedAnsweringAtCard, kEnglish).arg(CardNumberDisplay(outcome.silentFromCardNo)));
    // An incomplete read without --keep-partial writes and prints nothing; an existing --out file
    // stays as it was, and the message says so.
    if (!complete && !o.keepPartial) {
        ReportFailure(ctx, toFile ? QStringLiteral("cards read: %1 not written%2; --keep-partial writes the cards that "
                                                   "were read")
                                        .arg(o.outFile, QFileInfo::exists(o.outFile)
                                                            ? QStringLiteral(" (the earlier file is kept)")
                                                            : QString())
                                  : QStringLiteral("cards read: no cards printed; --keep-partial prints the cards "
                                                   "that were read"));
        return kExitFailed;
    }
    QString error;
    // A save failure returns before any document is set, so with --json only the error is printed.
    if (toFile && !SaveCardFile(o.outFile, table, &error)) {
        ReportFailure(ctx, QStringLiteral("cards read: cannot write %1: %2").arg(o.outFile, error));
        return kExitFailed;
    }
    // With --keep-partial an incomplete read is still saved or printed, but it is reported as a
    // failure and the exit status stays 1.
    if (!complete)
        ReportFailure(ctx, QStringLiteral("cards read: %1 without the %2 card numbers not read")
                               .arg(toFile ? o.outFile + QStringLiteral(" written") : QStringLiteral("cards printed"))
                               .arg(outcome.failures.size()));
    // With --json the cards go into the document rather than onto the output; a plain read to a
    // file prints only its count.
    if (ctx.json)
        ctx.json->SetDocument(CardsReadDocument(o.first, o.last, outcome, table, toFile ? o.outFile : QString()));
    else if (!toFile) {
        for (int row = 0; row < table.Count(); ++row)
            ctx.out << FormatCardFileLine(table.Row(row)) << "\n";
    }
    return complete ? kExitOk : kExitFailed;
}

bool DeleteAll(Context &ctx)
{
    // The delete-all command must get a good reply before the wait starts; any other result is
    // printed with its code.
    const TransactionResult result = SendDeleteAll();
    if (result != kGoodReply) {
        ctx.err << "cards: delete all failed: " << DescribeResult(result) << " (result " << result << ")\n";
        return false;
    }
    ctx.err.flush();
    // The meter is moved to the full step count only when the wait succeeded.
    ProgressMeter meter(QStringLiteral("delete-all wait"), kDeleteAllSteps);
    MeterMonitor monitor(meter);
    const bool waited = DeleteAllWait(monitor);
    if (waited)
        meter.Update(kDeleteAllSteps);
    return waited;
}

void PrintBadLines(QTextStream &err, const QList<BadCard> &bad)
{
    for (const BadCard &card : bad)
        err << "  " << DescribeBadCard(card, QStringLiteral("line")) << "\n";
}

int WriteCardsFromFile(const CardsOptions &o, Context &ctx)
{
    // An unreadable file fails before any check, snapshot or send.
    const auto lines = ReadCardFileLines(o.inFile);
    if (!lines) {
        ctx.err << "cards write: cannot read " << o.inFile << "\n";
        return kExitFailed;
    }
    std::optional<QStringEncoder> encoder = StoredShowTextEncoder();
    // Show texts are sent only when both --high-speed and --show-text are given; without a stored
    // encoder, nullptr is passed.
    const WriteOptions options{o.highSpeed, o.highSpeed && o.showText, encoder ? &*encoder : nullptr};
    // The check options are derived from the same write options the write uses.
    const CardCheckOptions check = CheckOptionsFor(options);

    // Every line is checked before anything is sent, the delete-all included.
    const QList<BadCard> bad = FindBadCardFileLines(*lines, check);
    // Without --skip-bad, one bad line stops everything, before the snapshot and the delete-all.
    if (!bad.isEmpty() && !o.skipBad) {
        ctx.err << "cards write: " << o.inFile << " has " << bad.size()
                << " bad lines; nothing was sent (--skip-bad sends the other lines):\n";
        PrintBadLines(ctx.err, bad);
        return kExitFailed;
    }
    if (!bad.isEmpty()) {
        ctx.err << "cards write: skipping " << bad.size() << " bad lines:\n";
        PrintBadLines(ctx.err, bad);
    }

    CardTable table;
    CardPresenceMap presence;
    AppendCardFileLines(*lines, table, presence);
    // With --delete-all the snapshot comes first and the delete runs only if it succeeded; if
    // either fails, no card is sent.
    if (o.deleteAll
        && !(SnapshotBefore(snapshots::SnapshotReason::CardWriteDeleteAll, o.noSnapshot, ctx) && DeleteAll(ctx)))
        return kExitFailed;
    WriteOutcome outcome;
    {
        ctx.err.flush();
        // The total counts only the good cards of the table, judged with the same check options.
        ProgressMeter meter(QStringLiteral("cards"), CountGoodCards(table, check));
        MeterMonitor monitor(meter);
        outcome = WriteCards(table, options, monitor);
        meter.Update(outcome.cardsSent);
    }
    // The count and the time are printed even when the write then fails.
    ctx.out << "cards written: " << outcome.cardsSent << " in " << outcome.elapsedMs << " ms\n";
    if (outcome.failed) {
        ctx.err << "Error Code:" << outcome.lastResult << " Error!\n";
        const CardRecord card = table.Row(outcome.failedRow);
        ctx.err << "cards write: line " << (outcome.failedRow + 1) << " (card " << card.cardNo << ")"
                << (o.highSpeed ? " and its batch" : "") << " not taken: " << DescribeResult(outcome.lastResult)
                << "; " << outcome.cardsNotSent << " cards not sent\n";
        return kExitFailed;
    }
    // Skipped bad lines make the exit status 1 even when every other card was taken.
    if (!outcome.skipped.isEmpty()) {
        ctx.err << "cards write: " << outcome.skipped.size() << " bad lines not sent\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

Verb CardsVerb()
{
    Verb verb;
    verb.name = QStringLiteral("cards");
    verb.synopsis = QStringLiteral("cards read [--from N] [--to N] [--out FILE] [--keep-partial]\n"
                                   "cards write FILE [--high-speed] [--show-text] [--delete-all] [--skip-bad] "
                                   "[--no-snapshot]\n"
                                   "cards delete-all [--no-snapshot]\n")
                    + QLatin1String(kSyncSynopsis) + u'\n' + QLatin1String(kEnrolmentSynopsis);
    verb.description = QStringLiteral(
        "read cards N..M (default 1..9999, within 1..100000) into a card file, written only when every number was "
        "read (--keep-partial writes the cards read and lists the missing numbers, exit status still 1); without "
        "--out the cards are printed as card file lines, under the same rule\n"
        "write a card file to the controller (one card per exchange, or 20 with --high-speed; --show-text sends the "
        "show texts in the code page of the language the program last ran in): every line is checked first and "
        "nothing is sent while one is bad, unless --skip-bad sends the others (exit status 1); --delete-all deletes "
        "every card first, as cards delete-all does\n"
        "delete every card; before a delete-all (cards delete-all, cards write --delete-all) ")
                       + QLatin1String(kNoSnapshotHelp) + u'\n' + QLatin1String(kSyncDescription) + u'\n'
                       + QLatin1String(kEnrolmentDescription);
    verb.minArgs = 1;
    verb.maxArgs = 10;
    verb.checkArgs = [](const QStringList &args, QTextStream &err) {
        const QString sub = args.value(0);
        // Enrolment and sync sub-commands are checked by their own modules before the three
        // handled here.
        if (IsEnrolmentSubCommand(sub))
            return CheckEnrolmentArguments(sub, args.mid(1), err);
        if (IsSyncSubCommand(sub))
            return CheckSyncArguments(sub, args.mid(1), err);
        // The message lists every sub-command the verb accepts, including those the enrolment and
        // sync modules handle.
        if (sub != u"read" && sub != u"write" && sub != u"delete-all") {
            err << "cards: unknown sub-command \"" << sub
                << "\" (read, write, delete-all, diff, sync, delete, id-bits or enrol)\n";
            return false;
        }
        CardsOptions options;
        return ParseOptions(sub, args.mid(1), options, err);
    };
    // Only read and diff have a --json form.
    verb.jsonForm = [](const QStringList &args) { return args.value(0) == u"read" || args.value(0) == u"diff"; };
    verb.run = [](Context &ctx) {
        const QString sub = ctx.args[0];
        if (IsEnrolmentSubCommand(sub))
            return RunEnrolmentSubCommand(sub, ctx);
        if (IsSyncSubCommand(sub))
            return RunSyncSubCommand(sub, ctx);
        CardsOptions options;
        // Any other sub-command yields the usage status.
        if (sub != u"read" && sub != u"write" && sub != u"delete-all")
            return kExitUsage;
        if (!ParseOptions(sub, ctx.args.mid(1), options, ctx.err))
            return kExitUsage;
        if (sub == u"read")
            return ReadCards(options, ctx);
        if (sub == u"write")
            return WriteCardsFromFile(options, ctx);
        // delete-all passes --no-snapshot to SnapshotBefore and deletes only if that call
        // succeeds.
        return SnapshotBefore(snapshots::SnapshotReason::DeleteAllCards, options.noSnapshot, ctx) && DeleteAll(ctx)
                   ? kExitOk
                   : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
