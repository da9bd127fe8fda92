#include "cards/core/card_sync.h"

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "link/answer_watch.h"
#include "link/command_index.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

namespace doralix::cards {

namespace {

constexpr int kCardNoDigits = 7;
constexpr int kSecondsDigits = 8;

// HJ up to five times (deleting an empty slot changes nothing, so a retry
// is harmless); Cancel stops the attempts.
TransactionResult DeleteCard(int cardNo, const TransferMonitor &monitor)
{
    const AttemptRule rule{kCardAttempts, kCardWriteAttemptPause, true};
    return SendCardCommand(cmd::DeleteCard, CardNumberText(cardNo), rule, &monitor).result;
}

// Passes a read's progress on at the sync's own position (a read reports
// the card number as its position).
class ReadBackMonitor : public TransferMonitor
{
public:
    ReadBackMonitor(TransferMonitor &inner, int &position) : m_inner(inner), m_position(position) {}
    QString Label(ProgressLabel label) const override { return m_inner.Label(label); }
    void Progress(int, const QString &line) override { m_inner.Progress(++m_position, line); }
    void Status(const QString &line) override { m_inner.Status(line); }
    QString CardLine(ProgressLabel label, qint64 cardNo, int numberDigits, qint64 seconds, int secondsDigits) const override
    {
        return m_inner.CardLine(label, cardNo, numberDigits, seconds, secondsDigits);
    }
    QString FileLine(int position, int count) const override { return m_inner.FileLine(position, count); }
    bool CancelRequested() const override { return m_inner.CancelRequested(); }

private:
    TransferMonitor &m_inner;
    int &m_position;
};

// Reads `cardNo` back: the card it holds, nothing for an empty slot; false
// when it could not be read, with `answered` telling whether the controller
// answered at all.
bool ReadBack(int cardNo, std::optional<CardRecord> &held, bool &answered, TransferMonitor &monitor)
{
    held.reset();
    const ReadOutcome read = ReadCardRange(cardNo, cardNo, [&](const CardRecord &card, int) { held = card; }, monitor);
    answered = read.numbersAsked == 1
               && (read.failures.isEmpty() || read.failures.first().kind != CardReadFailure::Kind::NoAnswer);
    return read.failures.isEmpty() && read.numbersAsked == 1;
}

} // namespace

SyncPlan PlanSync(const CardComparison &comparison)
{
    SyncPlan plan;
    plan.comparison = comparison;
    // Merge the two ascending lists into one ascending write order.
    const QList<CardRecord> &added = comparison.onlyInFile;
    const QList<CardDifference> &changed = comparison.different;
    qsizetype a = 0;
    qsizetype c = 0;
    plan.toWrite.Reserve(int(added.size() + changed.size()));
    while (a < added.size() || c < changed.size()) {
        const bool takeAdded = c == changed.size()
                               || (a < added.size()
                                   && ParseNumber(added[a].cardNo, 0) < ParseNumber(changed[c].inFile.cardNo, 0));
        plan.toWrite.Append(takeAdded ? added[a++] : changed[c++].inFile);
        plan.isNew.push_back(takeAdded);
    }
    for (const CardRecord &card : comparison.onlyInController) {
        const int cardNo = ParseNumber(card.cardNo, 0);
        (cardNo <= kLastEnrolmentCardNo ? plan.toDelete : plan.cannotDelete).append(cardNo);
    }
    return plan;
}

WriteOptions SyncWriteOptions(bool showText, QStringEncoder *encoder)
{
    return WriteOptions{true, showText, encoder};
}

int SyncProgressSteps(const SyncPlan &plan)
{
    // Writes, deletes, and reading every one of them back.
    return 2 * (plan.toWrite.Count() + plan.ToDelete());
}

SyncOutcome RunSync(const SyncPlan &plan, const WriteOptions &options, TransferMonitor &monitor, int firstPosition)
{
    SyncOutcome outcome;
    if (!plan.CanRun()) {
        outcome.refused = true;
        return outcome;
    }
    outcome.cannotDelete = int(plan.cannotDelete.size());
    outcome.write = WriteCards(plan.toWrite, options, monitor, firstPosition);
    // The rows go in order and every row passed the check when the plan was
    // made, so the first cardsSent rows are the ones the controller took.
    const int sent = outcome.write.cardsSent;
    for (int i = 0; i < sent; ++i)
        (plan.isNew[std::size_t(i)] ? outcome.added : outcome.changed) += 1;
    outcome.cancelled = outcome.write.cancelled;

    int position = firstPosition + plan.toWrite.Count();
    if (outcome.write.Complete()) {
        QElapsedTimer clock;
        clock.start();
        for (int cardNo : plan.toDelete) {
            if (monitor.CancelRequested()) {
                outcome.cancelled = true;
                break;
            }
            monitor.Progress(++position, monitor.CardLine(ProgressLabel::DeletingCards, cardNo, kCardNoDigits,
                                                          clock.elapsed() / 1000, kSecondsDigits));
            const TransactionResult result = DeleteCard(cardNo, monitor);
            if (result != kGoodReply) {
                outcome.deleteFailedCardNo = cardNo;
                outcome.deleteResult = result;
                outcome.cancelled = monitor.CancelRequested();
                break;
            }
            ++outcome.deleted;
        }
    }

    // Read back what the run changed; a cancel skips it (the run is
    // incomplete anyway, and running it again reads the whole range).
    if (outcome.cancelled)
        return outcome;
    ReadBackMonitor readBack(monitor, position);
    // The numbers written, then those deleted: each is read back once. A
    // controller that stops answering leaves the rest not read back.
    QList<std::pair<int, std::optional<CardRecord>>> expected;
    for (int i = 0; i < sent; ++i) {
        const CardRecord card = plan.toWrite.Row(i);
        expected.append({ParseNumber(card.cardNo, 0), card});
    }
    for (int i = 0; i < outcome.deleted; ++i)
        expected.append({plan.toDelete[i], std::nullopt});
    AnswerWatch answers(kUnansweredCardNumbers);
    for (const auto &[cardNo, card] : expected) {
        if (answers.Lost()) {
            outcome.controllerLost = true;
            outcome.notReadBack.append(cardNo);
            continue;
        }
        std::optional<CardRecord> held;
        bool answered = false;
        const bool read = ReadBack(cardNo, held, answered, readBack);
        answers.Note(answered ? kGoodReply : kNoReply);
        if (!read)
            outcome.notReadBack.append(cardNo);
        else if (card ? (!held || !DifferingColumns(*card, *held).isEmpty()) : held.has_value())
            outcome.notTaken.append(cardNo);
    }
    std::sort(outcome.notTaken.begin(), outcome.notTaken.end());
    std::sort(outcome.notReadBack.begin(), outcome.notReadBack.end());
    return outcome;
}

} // namespace doralix::cards
