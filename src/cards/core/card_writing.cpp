#include "cards/core/card_writing.h"

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "link/command_index.h"
#include "link/device_link.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <optional>

namespace doralix::cards {

namespace {

constexpr int kCardNoDigits = 7;
constexpr int kSecondsDigits = 8;
constexpr int kDeleteProgressDigits = 7;

std::optional<int> g_testStepMs;

int DeleteAllStepMs()
{
    if (g_testStepMs)
        return *g_testStepMs;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("DORALIX_TEST_DELETE_ALL_STEP_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : kDeleteAllStepMs;
}

// Sends one HP batch (and its HQ batch) as one unit of up to five attempts:
// a retry sends HP again even when only HQ failed.
TransactionResult SendBatch(const CardBatch &batch, bool withTexts, const TransferMonitor &monitor)
{
    DeviceLink &link = Link();
    const int skip = int(link.CurrentDeviceId().size()) + 2;
    const QByteArray cards = CardRequestText(cmd::WriteCardBatch, batch.cards);
    const QByteArray texts = CardRequestText(cmd::WriteShowTextBatch, batch.texts);
    const AttemptRule rule{kCardAttempts, kWriteAttemptPauseMs, true};
    return Retry(rule, &monitor, [&] {
        const TransactionResult result = link.Transact(cards, skip);
        if (result != kGoodReply || !withTexts)
            return result;
        return link.Transact(texts, skip);
    });
}

} // namespace

WriteOutcome WriteCards(const CardTable &cards, const WriteOptions &options, TransferMonitor &monitor, int firstPosition)
{
    WriteOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    const QString label = monitor.Label(ProgressLabel::Writing);
    const AttemptRule rule{kCardAttempts, kWriteAttemptPauseMs, true};

    int lastSendable = -1;
    for (int i = cards.Count() - 1; i >= 0 && lastSendable < 0; --i)
        if (!cards.IsBlankRow(i))
            lastSendable = i;

    int position = firstPosition;
    CardBatch batch;
    for (int i = 0; i <= lastSendable; ++i) {
        if (monitor.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
        if (cards.IsBlankRow(i))
            continue;
        const CardRecord card = cards.Row(i);
        monitor.RowStarted(i);
        monitor.Progress(++position, ProgressLine(label, ParseNumber(card.cardNo, 0), kCardNoDigits,
                                                  clock.elapsed() / 1000, kSecondsDigits));
        TransactionResult result = kGoodReply;
        if (!CardNumberFitsWire(card)) {
            // Refused here, never sent; a batch collected so far goes with it.
            result = kNothingExchanged;
        } else if (options.highSpeed) {
            AppendToBatch(batch, card, options.showText, options.textEncoder);
            if (batch.count < kBatchSize && i != lastSendable)
                continue;
            result = SendBatch(batch, options.showText, monitor);
            if (result == kGoodReply)
                outcome.cardsSent += batch.count;
            batch = CardBatch{};
        } else {
            result = SendCardCommand(cmd::WriteCard, EncodeWriteRecord(card), rule, &monitor);
            if (result == kGoodReply)
                ++outcome.cardsSent;
        }
        outcome.lastResult = result;
        if (result != kGoodReply) {
            outcome.failed = true;
            outcome.cancelled = monitor.CancelRequested();
            break;
        }
    }
    outcome.elapsedMs = clock.elapsed();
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

TransactionResult SendDeleteAll()
{
    return SendCardCommand(cmd::DeleteAllCards, QByteArray(), AttemptRule{kCardAttempts, -1, false});
}

bool DeleteAllWait(TransferMonitor &monitor, int firstPosition)
{
    const QString label = monitor.Label(ProgressLabel::Deleting) + u' ';
    const int stepMs = DeleteAllStepMs();
    int position = firstPosition;
    for (int step = 0; step < kDeleteAllSteps; ++step) {
        if (monitor.CancelRequested())
            return false;
        ++position;
        monitor.Progress(position, label + ZeroFilled(position, kDeleteProgressDigits));
        if (stepMs > 0)
            PumpingSleep(stepMs);
        PumpEvents();
    }
    return !monitor.CancelRequested();
}

void SetDeleteAllStepMsForTests(int ms)
{
    if (ms < 0)
        g_testStepMs.reset();
    else
        g_testStepMs = ms;
}

} // namespace doralix::cards
