/*
 * Sends the rows of a card table to the controller and deletes every card. WriteCards first runs
 * FindBadCards over the whole table and marks the rows that fail. It then walks the good rows in
 * order and sends each one alone or collects them into batches, which SendBatch sends under Retry.
 * The first card or batch that fails every attempt stops the write. SendDeleteAll and
 * DeleteAllWait are separate steps, and a caller runs them in that order: the delete, then the
 * paced wait.
 */
#include "cards/core/card_writing.h"

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "link/command_index.h"
#include "link/device_link.h"
#include "platform/clock.h"
#include "platform/log_categories.h"

#include <QElapsedTimer>
#include <optional>
#include <vector>

namespace doralix::cards {

namespace {

constexpr int kCardNoDigits = 7;
constexpr int kSecondsDigits = 8;
constexpr int kDeleteProgressDigits = 7;

// Sends one HP batch (and its HQ batch) as one unit of up to five attempts:
// a retry sends HP again even when only HQ failed.
TransactionResult SendBatch(const CardBatch &batch, bool withTexts, const TransferMonitor &monitor)
{
    DeviceLink &link = Link();
    const int skip = int(link.CurrentDeviceId().size()) + 2;
    // Both request texts are built once, so every attempt resends the same bytes.
    const QByteArray cards = CardRequestText(cmd::WriteCardBatch, batch.cards);
    const QByteArray texts = CardRequestText(cmd::WriteShowTextBatch, batch.texts);
    const AttemptRule rule{kCardAttempts, kCardWriteAttemptPause, true};
    // The texts batch goes only after the cards batch is taken, and a failed texts exchange fails
    // the whole attempt, so the next attempt starts with the cards batch again.
    return Retry(rule, &monitor, [&] {
        TransactionReply reply = link.Transact(cards, skip);
        if (!reply.Good() || !withTexts)
            return reply;
        return link.Transact(texts, skip);
    }).result;
}

} // namespace

CardCheckOptions CheckOptionsFor(const WriteOptions &options)
{
    // The show text is checked only when it is actually sent, which needs both high speed and
    // showText.
    return CardCheckOptions{options.highSpeed && options.showText, options.textEncoder};
}

QList<BadCard> FindBadCards(const CardTable &cards, const CardCheckOptions &options)
{
    QList<BadCard> bad;
    for (int i = 0; i < cards.Count(); ++i) {
        const CardRecord card = cards.Row(i);
        QStringList problems = CardProblems(card, options);
        if (!problems.isEmpty())
            bad.append(BadCard{i + 1, card.cardNo, std::move(problems)});
    }
    return bad;
}

int CountGoodCards(const CardTable &cards, const CardCheckOptions &options)
{
    return cards.Count() - int(FindBadCards(cards, options).size());
}

WriteOutcome WriteCards(const CardTable &cards, const WriteOptions &options, TransferMonitor &monitor, int firstPosition)
{
    WriteOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    const AttemptRule rule{kCardAttempts, kCardWriteAttemptPause, true};

    // Every row is checked before anything is sent: the bad ones are left
    // out, so a batch is made of good cards only and the last batch goes
    // out with the last good card.
    outcome.skipped = FindBadCards(cards, CheckOptionsFor(options));
    std::vector<bool> good(std::size_t(cards.Count()), true);
    for (const BadCard &bad : outcome.skipped)
        good[std::size_t(bad.position - 1)] = false;
    const int goodCount = cards.Count() - int(outcome.skipped.size());
    // The last good index, or -1 when no row is good, in which case the loop never runs. For
    // example, with 45 rows of which the last two are bad, lastGood is 42: the batches hold
    // indices 0-19 and 20-39, and the third is flushed at 42 with 3 cards.
    int lastGood = cards.Count() - 1;
    while (lastGood >= 0 && !good[std::size_t(lastGood)])
        --lastGood;

    qCDebug(lcCards) << "writing" << goodCount << "cards," << outcome.skipped.size() << "left out as unfit"
                     << (options.highSpeed ? "(batches)" : "(one by one)");
    int position = firstPosition;
    int milestonesLogged = 0;
    CardBatch batch;
    int batchFirstRow = -1;
    for (int i = 0; i <= lastGood; ++i) {
        // Cancel is checked before each row, so a half-collected batch is dropped unsent and
        // counts in cardsNotSent.
        if (monitor.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
        if (!good[std::size_t(i)])
            continue;
        const CardRecord card = cards.Row(i);
        monitor.RowStarted(i);
        monitor.Progress(++position, monitor.CardLine(ProgressLabel::Writing, ParseNumber(card.cardNo, 0), kCardNoDigits,
                                                      clock.elapsed() / 1000, kSecondsDigits));
        TransactionResult result = kGoodReply;
        int failedRow = i;
        if (options.highSpeed) {
            // The first row of the batch is recorded so a failed batch is reported at its first
            // card.
            if (batch.count == 0)
                batchFirstRow = i;
            AppendToBatch(batch, card, options.showText, options.textEncoder);
            if (batch.count < kBatchSize && i != lastGood)
                continue;
            result = SendBatch(batch, options.showText, monitor);
            // A batch counts only as a whole, and only when it is taken.
            if (result == kGoodReply)
                outcome.cardsSent += batch.count;
            failedRow = batchFirstRow;
            batch = CardBatch{};
        } else {
            result = SendCardCommand(cmd::WriteCard, EncodeWriteRecord(card), rule, &monitor).result;
            if (result == kGoodReply)
                ++outcome.cardsSent;
        }
        // Integer division logs once each time cardsSent passes another multiple of
        // kLogMilestoneCards; a batch that passes two at once logs a single line.
        if (outcome.cardsSent / kLogMilestoneCards > milestonesLogged) {
            milestonesLogged = outcome.cardsSent / kLogMilestoneCards;
            qCDebug(lcCards) << "written" << outcome.cardsSent << "cards," << clock.elapsed() << "ms";
        }
        outcome.lastResult = result;
        if (result != kGoodReply) {
            qCInfo(lcCards) << "card write failed at row" << failedRow + 1 << "card" << cards.Row(failedRow).cardNo << ":"
                            << result << DescribeResult(result);
            outcome.failed = true;
            outcome.failedRow = failedRow;
            // A failure that comes after the user asked to cancel is reported as cancelled as
            // well.
            outcome.cancelled = monitor.CancelRequested();
            break;
        }
    }
    // Good cards after a failure or a cancel, and a batch still being
    // collected when Cancel came, were never sent.
    outcome.cardsNotSent = goodCount - outcome.cardsSent;
    outcome.elapsedMs = clock.elapsed();
    qCDebug(lcCards) << "card write ended -" << outcome.cardsSent << "sent," << outcome.cardsNotSent << "not sent"
                     << (outcome.cancelled ? "(cancelled)" : "") << "in" << outcome.elapsedMs << "ms";
    return outcome;
}

std::optional<QStringEncoder> ShowTextEncoder(int languageIndex)
{
    constexpr int kTraditionalChinese = 1;
    constexpr int kSimplifiedChinese = 2;
    switch (languageIndex) {
    case kTraditionalChinese:
        return QStringEncoder("Big5");
    case kSimplifiedChinese:
        return QStringEncoder("GB18030");
    default:
        return std::nullopt;
    }
}

TransactionResult SendDeleteAll(const TransferMonitor *monitor)
{
    // kNoPause: attempts follow one another without a wait.
    return SendCardCommand(cmd::DeleteAllCards, QByteArray(), AttemptRule{kCardAttempts, kNoPause, true}, monitor).result;
}

bool DeleteAllWait(TransferMonitor &monitor, int firstPosition)
{
    const QString label = monitor.Label(ProgressLabel::Deleting) + u' ';
    // The wait is split by integer division, so any remainder is lost: a 2500 ms wait gives 2 ms
    // steps and lasts about 2000 ms. A wait under 1000 ms gives zero-length steps, and only events
    // are pumped.
    const std::chrono::milliseconds stepWait = Waits().deleteAllWait / kDeleteAllSteps;
    int position = firstPosition;
    for (int step = 0; step < kDeleteAllSteps; ++step) {
        if (monitor.CancelRequested())
            return false;
        ++position;
        // The number shown is the position itself, running from firstPosition + 1 to firstPosition
        // + kDeleteAllSteps.
        monitor.Progress(position, label + ZeroFilled(position, kDeleteProgressDigits));
        if (stepWait > std::chrono::milliseconds::zero())
            PumpingSleep(stepWait);
        PumpEvents();
    }
    // A cancel that arrives during the last step still makes the wait report false.
    return !monitor.CancelRequested();
}

} // namespace doralix::cards
