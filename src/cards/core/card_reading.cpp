/*
 * Reads a range of card numbers one request at a time, passes each card found to a callback, and
 * records failures, empty slots and where the read stopped. Each request is retried under an
 * AttemptRule, with the reply parsed inside the accept check so that a malformed record counts as
 * a failed try. A read ends after the last number, on cancel, or when AnswerWatch sees too many
 * numbers in a row go unanswered. Failures are appended in ascending number order, which WasRead
 * and DescribeReadFailures rely on.
 */
#include "cards/core/card_reading.h"

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "link/answer_watch.h"
#include "link/command_index.h"
#include "link/device_link.h"
#include "platform/log_categories.h"

#include <QElapsedTimer>

namespace doralix::cards {

namespace {

constexpr int kProgressDigits = 4;

// Maps the final result to a failure kind: an unusable reply keeps the parser's problem text, a
// checksum error is also a bad reply, a refusal becomes a letter counted from 'A' at kFirstRefusal
// (kFirstRefusal + 2 gives 'C'), and anything else is no answer.
CardReadFailure FailureOf(int cardNo, TransactionResult result, const QString &badRecord)
{
    CardReadFailure failure;
    failure.cardNo = cardNo;
    if (result == kUnusableReply) {
        failure.kind = CardReadFailure::Kind::BadReply;
        failure.detail = badRecord;
    } else if (result == kChecksumError) {
        failure.kind = CardReadFailure::Kind::BadReply;
        failure.detail = QStringLiteral("checksum mismatch");
    } else if (IsRefusal(result)) {
        failure.kind = CardReadFailure::Kind::Refused;
        failure.letter = char('A' + (result - kFirstRefusal));
    } else {
        failure.kind = CardReadFailure::Kind::NoAnswer;
    }
    return failure;
}

} // namespace

QString DescribeReadFailure(const CardReadFailure &failure)
{
    switch (failure.kind) {
    case CardReadFailure::Kind::NoAnswer:
        return QStringLiteral("no answer");
    case CardReadFailure::Kind::Refused:
        return QStringLiteral("refused (%1)").arg(QLatin1Char(failure.letter));
    case CardReadFailure::Kind::BadReply:
        return QStringLiteral("bad reply: ") + failure.detail;
    }
    return {};
}

QStringList DescribeReadFailures(const QList<CardReadFailure> &failures)
{
    QStringList lines;
    for (qsizetype i = 0; i < failures.size();) {
        const QString reason = DescribeReadFailure(failures[i]);
        qsizetype j = i + 1;
        // Merges consecutive numbers only while the reason text stays the same, so 5 and 6 with no
        // answer give one "0005-0006" line, but a refusal at 6 splits them.
        while (j < failures.size() && failures[j].cardNo == failures[j - 1].cardNo + 1
               && DescribeReadFailure(failures[j]) == reason)
            ++j;
        QString numbers = CardNumberDisplay(failures[i].cardNo);
        if (j - i > 1)
            numbers += u'-' + CardNumberDisplay(failures[j - 1].cardNo);
        lines << numbers + QStringLiteral(": ") + reason;
        i = j;
    }
    return lines;
}

ReadOutcome ReadCardRange(int first, int last, const std::function<void(const CardRecord &, int cardNo)> &found,
                          TransferMonitor &monitor)
{
    ReadOutcome outcome;
    const AttemptRule rule{kCardAttempts, kCardReadAttemptPause, false};
    AnswerWatch answers(kUnansweredCardNumbers);
    QElapsedTimer clock;
    clock.start();
    qCDebug(lcCards) << "reading cards" << first << "to" << last;
    for (int n = first; n <= last; ++n) {
        // Both are set before the request, so after a cancel or a stop lastCardNo is the last
        // number asked and numbersAsked includes it.
        outcome.lastCardNo = n;
        ++outcome.numbersAsked;
        monitor.Progress(n, monitor.CardLine(ProgressLabel::Reading, n, kProgressDigits, clock.elapsed() / 1000, kProgressDigits));
        // The reply lives outside the lambda so the last parse survives the retries; its problem
        // text becomes the failure detail when the final try was malformed.
        ReadReply reply;
        const TransactionResult result =
            SendCardCommand(cmd::ReadCard, CardNumberText(n), rule, &monitor, [&](const QByteArray &data) {
                reply = ParseReadReply(n, data);
                return reply.kind != ReadReply::Kind::Malformed;
            }).result;
        // Only a good reply is sorted into a card or an empty slot; a failed number never reaches
        // found.
        if (result != kGoodReply) {
            outcome.failures.append(FailureOf(n, result, reply.problem));
            qCInfo(lcCards).noquote() << "card" << n << "not read:" << DescribeReadFailure(outcome.failures.last());
        } else if (reply.kind == ReadReply::Kind::Card) {
            ++outcome.cardsFound;
            found(reply.card, n);
        } else {
            ++outcome.emptySlots;
        }
        if (answers.Note(result)) {
            outcome.controllerLost = true;
            // The silent run ends at this number, so it began Unanswered() - 1 numbers earlier: 3
            // unanswered at 12 gives 10.
            outcome.silentFromCardNo = n - answers.Unanswered() + 1;
            qCInfo(lcCards) << "the controller stopped answering at card" << outcome.silentFromCardNo << "- read stopped";
            break;
        }
        // Cancel is noticed only after the number is fully handled, so its outcome is always
        // recorded; the rule does not let cancel cut its tries short.
        if (monitor.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
        // The milestone counts numbers asked since the start of the range, not card numbers.
        if (outcome.numbersAsked % kLogMilestoneCards == 0)
            qCDebug(lcCards) << "read up to card" << n << "-" << outcome.cardsFound << "cards," << clock.elapsed() << "ms";
    }
    qCDebug(lcCards) << "card read ended at" << outcome.lastCardNo << "-" << outcome.cardsFound << "cards,"
                     << outcome.emptySlots << "empty," << outcome.failures.size() << "failed"
                     << (outcome.cancelled ? "(cancelled)" : "") << (outcome.controllerLost ? "(controller lost)" : "") << "in" << clock.elapsed() << "ms";
    return outcome;
}

} // namespace doralix::cards
