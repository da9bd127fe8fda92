#include "cards/core/desk_reader_protocol.h"

#include "cards/records/card_record.h"

#include <algorithm>

namespace doralix::cards {

namespace {
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
} // namespace

bool AnswersProbe(const TransactionReply &reply)
{
    return reply.Good() && reply.Length() >= kProbeAnswerLength;
}

std::optional<QString> CardIdFromPoll(const TransactionReply &reply)
{
    if (!reply.Good() || reply.Length() < kPollCardLength)
        return std::nullopt;
    // Anything else (blanks, control bytes, a reader's error text) is no card.
    if (!std::all_of(reply.data.cbegin(), reply.data.cend(), IsHex))
        return std::nullopt;
    const QByteArray padded = QByteArray(kEmptyCardId) + reply.data;
    return QString::fromLatin1(padded.right(kCardIdLength));
}

} // namespace doralix::cards
