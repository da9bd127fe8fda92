/*
 * Implements "cards diff" and "cards sync". ParseSync reads the file name and options. Prepare
 * then loads the card file, settles the range, checks the lines, reads the controller's cards over
 * the range behind a progress meter, and compares the two sides. Diff prints that comparison. Sync
 * turns it into a plan with PlanSync and either runs it through RunSync or, with --dry-run, only
 * prints it. Both return failure when Prepare gives nothing, and sync also stops on an incomplete
 * comparison, so nothing is sent while any number is unread.
 */
#include "cli/verbs/cards_sync.h"

#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "cli/transfer_meter.h"
#include "cli/verbs/card_json.h"
#include "cli/verbs/show_text_encoder.h"

#include "cards/core/card_compare.h"
#include "cards/core/card_file.h"
#include "cards/core/card_sync.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "link/transaction_result.h"

#include <QStringEncoder>
#include <optional>

namespace doralix::cli {

const char kSyncSynopsis[] = "cards diff FILE [--from N] [--to M]\n"
                             "cards sync FILE [--from N] [--to M] [--show-text] [--dry-run]";
const char kSyncDescription[] =
    "compare a card file with the controller's cards N..M (default 1..9999, or up to the file's highest card number "
    "when that is higher; the file's cards outside the range are left out): prints the cards only in the file, only "
    "in the controller and stored differently (card ID, AppNo, Type, PIN and APB, as a read returns them; show texts "
    "are not read back and not compared), exit 0 when they are equal, 1 when they differ or a number could not be "
    "read\n"
    "make the controller's cards over the range N..M (as for diff) equal to the file without emptying it: writes the "
    "cards only in the file or different (20 per exchange; --show-text also sends their show texts in the code page of the language the program last ran in), then deletes one by one the "
    "numbers the file does not hold (up to 9999), then reads every number it changed back; nothing is sent while "
    "the file has a bad line or a number could not be read, the controller's cards outside the range are never "
    "touched, and an interrupted sync is finished by running it again; --dry-run prints what would be added, "
    "changed and deleted and sends nothing (exit 0 when the plan could be made); sync exits 0 only when the "
    "controller now holds exactly the file's cards over the range";

namespace {

using namespace doralix::cards;

constexpr int kDefaultFirst = 1;
// The lowest default for the last number; DefaultLast only raises it.
constexpr int kDefaultLast = 9999;

// first and last stay empty when not given, so Prepare can tell a default from an explicit value.
struct SyncOptions
{
    QString file;
    std::optional<int> first;
    std::optional<int> last;
    bool dryRun = false;
    bool showText = false;
};

bool ParseSync(const QString &sub, const QStringList &args, SyncOptions &o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto number = [&](std::optional<int> &target) {
            bool ok = false;
            // A missing value leaves ok false, so it fails like a non-number. No bounds are
            // checked here; the range check follows the loop.
            const int value = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok) {
                err << "cards " << sub << ": " << a << " needs a number\n";
                return false;
            }
            target = value;
            return true;
        };
        // --from and --to may repeat, and the last one given wins.
        if (a == u"--from") {
            if (!number(o.first))
                return false;
        } else if (a == u"--to") {
            if (!number(o.last))
                return false;
        } else if (sub == u"sync" && a == u"--dry-run") {
            o.dryRun = true;
        } else if (sub == u"sync" && a == u"--show-text") {
            o.showText = true;
        } else if (!a.startsWith(u"--") && o.file.isEmpty()) {
            o.file = a;
        } else {
            err << "cards " << sub << ": unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    if (o.file.isEmpty()) {
        err << "cards " << sub << ": FILE is required\n";
        return false;
    }
    const int first = o.first.value_or(kDefaultFirst);
    // kMaxCards stands in for the unknown default here only to check the given values. Prepare
    // settles the real default from the file.
    const int last = o.last.value_or(kMaxCards);
    // For example, --from 10 --to 5 fails, and so does --from 0.
    if (first < kFirstCardNo || last > kMaxCards || first > last) {
        err << "cards " << sub << ": the range " << first << ".." << last << " is empty or outside " << kFirstCardNo << ".." << kMaxCards << " (--from N --to M with N <= M)\n";
        return false;
    }
    return true;
}

// The last number of the range when --to is not given: 9999, or the file's
// highest card number when that is higher.
int DefaultLast(const CardTable &table)
{
    // The result never drops below kDefaultLast, and only card numbers up to kMaxCards can raise
    // it.
    int last = kDefaultLast;
    for (int i = 0; i < table.Count(); ++i) {
        const int cardNo = ParseNumber(table.Cell(i, 0), 0);
        if (cardNo <= kMaxCards)
            last = std::max(last, cardNo);
    }
    return last;
}

// The write options of a sync; diff checks the file's lines as a sync
// without show texts would.
WriteOptions OptionsFor(const SyncOptions &o, std::optional<QStringEncoder> &encoder)
{
    // The encoder lives in the caller's optional, so the pointer kept in WriteOptions stays valid
    // only while the caller keeps that optional in scope; Diff and Sync hold it across Prepare and
    // RunSync.
    if (o.showText)
        encoder = StoredShowTextEncoder();
    // Without --show-text the optional stays empty and a null encoder is passed.
    return SyncWriteOptions(o.showText, encoder ? &*encoder : nullptr);
}

// Everything diff and sync share: the file's cards, the controller's cards
// over the range, and their comparison.
struct Prepared
{
    FileCards file;
    CardComparison comparison;
    // first and last hold the range after defaults are applied.
    int first = 0;
    int last = 0;
};

// Returns nothing when the file cannot be read, when the settled range is empty, or, for sync
// only, when a line is bad. Diff carries on past bad lines. An incomplete controller read is
// reported but still returned, and the caller decides what to do with it.
std::optional<Prepared> Prepare(const QString &sub, const SyncOptions &o, const WriteOptions &write, Context &ctx)
{
    const auto lines = ReadCardFileLines(o.file);
    if (!lines) {
        ReportFailure(ctx, QStringLiteral("cards %1: cannot read %2").arg(sub, o.file));
        return std::nullopt;
    }
    CardTable table;
    CardPresenceMap presence;
    AppendCardFileLines(*lines, table, presence);
    Prepared p;
    p.first = o.first.value_or(kDefaultFirst);
    // The default is taken from every line of the table, including lines later rejected as bad.
    p.last = o.last.value_or(DefaultLast(table));
    // ParseSync checked the range against kMaxCards; this catches a --from that is above the
    // default taken from the file when --to is absent.
    if (p.first > p.last) {
        ReportFailure(ctx, QStringLiteral("cards %1: the range %2..%3 is empty").arg(sub).arg(p.first).arg(p.last));
        return std::nullopt;
    }
    // The file's lines are checked with the options the writes would use, so diff rejects exactly
    // what sync would.
    p.file = CollectFileCards(table, p.first, p.last, CheckOptionsFor(write));
    if (!p.file.badLines.isEmpty()) {
        const QString failure = QStringLiteral("cards %1: %2 has %3 bad lines%4")
                                    .arg(sub, o.file)
                                    .arg(p.file.badLines.size())
                                    .arg(sub == u"sync" ? QStringLiteral("; nothing was sent")
                                                        : QStringLiteral(", not compared"));
        ReportFailure(ctx, failure, true);
        for (const BadCard &bad : p.file.badLines)
            ctx.err << "  " << DescribeBadCard(bad, QStringLiteral("line")) << "\n";
        // A sync on a file with a bad line could delete the card that line
        // means: it does not start.
        if (sub == u"sync")
            return std::nullopt;
    }
    // For a repeated card number the later line is kept.
    for (int line : p.file.supersededLines)
        ctx.err << "cards " << sub << ": line " << line << " is left out: a later line gives its card number again\n";
    if (p.file.outsideRange > 0)
        ctx.err << "cards " << sub << ": " << p.file.outsideRange << " cards of the file outside " << p.first << ".."
                << p.last << " left out\n";

    ControllerCards controller;
    {
        // Earlier messages are flushed so they appear before the meter's output.
        ctx.err.flush();
        // The total is the count of numbers in the range, computed in qint64; 1..9999 gives 9999.
        ProgressMeter meter(QStringLiteral("cards read"), qint64(p.last) - p.first + 1);
        MeterMonitor monitor(meter);
        controller = ReadControllerCards(p.first, p.last, monitor);
        // A final update with the numbers actually asked shows where reading stopped.
        meter.Update(controller.read.numbersAsked);
    }
    p.comparison = CompareCards(p.file, controller);
    // Both diff and sync report an incomplete read here. Diff still prints what it has, while Sync
    // returns failure.
    if (!p.comparison.Complete()) {
        const QString failure = QStringLiteral("cards %1: %2 card numbers not read (%3); the comparison is incomplete%4")
                                    .arg(sub)
                                    .arg(p.comparison.unread.size())
                                    .arg(DescribeNumbers(p.comparison.unread),
                                         sub == u"sync" ? QStringLiteral(" and nothing was sent") : QString());
        ReportFailure(ctx, failure, true);
        for (const QString &line : DescribeReadFailures(p.comparison.readFailures))
            ctx.err << "  " << line << "\n";
    }
    return p;
}

QString RangeText(int first, int last)
{
    return CardNumberDisplay(first) + u'-' + CardNumberDisplay(last);
}

int Diff(const SyncOptions &o, Context &ctx)
{
    std::optional<QStringEncoder> encoder;
    // Diff builds write options only to check lines as a sync would. ParseSync rejects --show-text
    // for diff, so here no encoder is made.
    const WriteOptions write = OptionsFor(o, encoder);
    const auto p = Prepare(QStringLiteral("diff"), o, write, ctx);
    if (!p)
        return kExitFailed;
    const CardComparison &c = p->comparison;
    for (const CardRecord &card : c.onlyInFile)
        ctx.out << "only in file: " << DescribeComparedCard(card) << "\n";
    for (const CardRecord &card : c.onlyInController)
        ctx.out << "only in controller: " << DescribeComparedCard(card) << "\n";
    for (const CardDifference &difference : c.different)
        ctx.out << "different: " << DescribeDifference(difference) << "\n";
    const QString summary = QStringLiteral("cards %1: %2 same, %3 only in file, %4 only in controller, %5 different%6")
                                .arg(RangeText(p->first, p->last))
                                .arg(c.same)
                                .arg(c.onlyInFile.size())
                                .arg(c.onlyInController.size())
                                .arg(c.different.size())
                                .arg(c.Complete() ? QString() : QStringLiteral(", comparison incomplete"));
    ctx.out << summary << "\n";
    // A bad line makes diff fail even when every compared card agrees.
    const bool agree = c.Equal() && p->file.badLines.isEmpty();
    if (!agree)
        NoteFailure(ctx, QStringLiteral("cards diff: ") + summary);
    // The JSON document is set in addition to the text output above.
    if (ctx.json)
        ctx.json->SetDocument(CardsDiffDocument(p->file, c));
    return agree ? kExitOk : kExitFailed;
}

// Deletions are filtered through plan.toDelete, so cards only in the controller that cannot be
// deleted are not listed as removed.
void PrintPlan(const SyncPlan &plan, const char *add, const char *change, const char *remove, QTextStream &out)
{
    const CardComparison &c = plan.comparison;
    for (const CardRecord &card : c.onlyInFile)
        out << add << ": " << DescribeComparedCard(card) << "\n";
    for (const CardDifference &difference : c.different)
        out << change << ": " << DescribeDifference(difference) << "\n";
    for (const CardRecord &card : c.onlyInController)
        if (plan.toDelete.contains(ParseNumber(card.cardNo, 0)))
            out << remove << ": " << DescribeComparedCard(card) << "\n";
}

int Sync(const SyncOptions &o, Context &ctx)
{
    std::optional<QStringEncoder> encoder;
    const WriteOptions write = OptionsFor(o, encoder);
    const QString sub = QStringLiteral("sync");
    const auto p = Prepare(sub, o, write, ctx);
    // Prepare has already reported the incomplete comparison, so only the exit code is left to
    // give.
    if (!p || !p->comparison.Complete())
        return kExitFailed;
    const SyncPlan plan = PlanSync(p->comparison);
    const QString range = RangeText(p->first, p->last);
    // Cards that cannot be deleted are reported but do not stop the sync.
    if (!plan.cannotDelete.isEmpty())
        ctx.err << "cards sync: " << plan.cannotDelete.size() << " cards only in the controller are above 9999, which "
                << "the single-card delete cannot reach; not deleted: " << DescribeNumbers(plan.cannotDelete) << "\n";
    // A dry run exits 0 once the plan exists, even when some cards could not be deleted.
    if (o.dryRun) {
        PrintPlan(plan, "would add", "would change", "would delete", ctx.out);
        ctx.out << "dry run, cards " << range << ": " << plan.ToAdd() << " to add, " << plan.ToChange()
                << " to change, " << plan.ToDelete() << " to delete; nothing was sent\n";
        return kExitOk;
    }
    SyncOutcome outcome;
    {
        ctx.err.flush();
        // The meter's total comes from the plan, so it counts the planned steps.
        ProgressMeter meter(QStringLiteral("cards"), SyncProgressSteps(plan));
        MeterMonitor monitor(meter);
        outcome = RunSync(plan, write, monitor);
    }
    ctx.out << "cards " << range << ": " << outcome.added << " added, " << outcome.changed << " changed, "
            << outcome.deleted << " deleted\n";
    if (outcome.write.failed) {
        // failedRow indexes plan.toWrite, the rows sent to the controller.
        const CardRecord card = plan.toWrite.Row(outcome.write.failedRow);
        ctx.err << "cards sync: card " << card.cardNo << " and its batch not taken: "
                << DescribeResult(outcome.write.lastResult) << "; nothing was deleted\n";
    }
    // A card number of 0 means that no delete failed.
    if (outcome.deleteFailedCardNo != 0)
        ctx.err << "cards sync: deleting card " << CardNumberDisplay(outcome.deleteFailedCardNo)
                << " failed: " << DescribeResult(outcome.deleteResult) << "\n";
    if (outcome.cancelled)
        ctx.err << "cards sync: interrupted\n";
    if (!outcome.notTaken.isEmpty())
        ctx.err << "cards sync: read back, the controller does not hold what was sent for "
                << DescribeNumbers(outcome.notTaken) << "\n";
    if (outcome.controllerLost)
        ctx.err << "cards sync: the controller stopped answering during the read-back\n";
    if (!outcome.notReadBack.isEmpty())
        ctx.err << "cards sync: could not read back " << DescribeNumbers(outcome.notReadBack) << "\n";
    // Only outcome.Complete decides the exit code; the messages above only explain what went
    // wrong.
    if (outcome.Complete()) {
        ctx.out << "the controller's cards " << range << " equal the file\n";
        return kExitOk;
    }
    ctx.err << "cards sync: not finished; running it again finishes the job\n";
    return kExitFailed;
}

} // namespace

bool IsSyncSubCommand(const QString &sub)
{
    return sub == u"diff" || sub == u"sync";
}

bool CheckSyncArguments(const QString &sub, const QStringList &args, QTextStream &err)
{
    SyncOptions options;
    return ParseSync(sub, args, options, err);
}

int RunSyncSubCommand(const QString &sub, Context &ctx)
{
    SyncOptions options;
    if (!ParseSync(sub, ctx.args.mid(1), options, ctx.err))
        return kExitUsage;
    // Any sub-command other than "diff" runs Sync, so callers check IsSyncSubCommand first.
    return sub == u"diff" ? Diff(options, ctx) : Sync(options, ctx);
}

} // namespace doralix::cli
