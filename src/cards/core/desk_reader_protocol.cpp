#include "cards/core/desk_reader_protocol.h"

#include "cards/records/card_record.h"
#include "cards/records/character_classes.h"


namespace doralix::cards {

bool AnswersProbe(const TransactionReply &reply)
{
    return reply.Good() && reply.Length() >= kProbeAnswerLength;
}

std::optional<QString> CardIdFromPoll(const TransactionReply &reply)
{
    if (!reply.Good() || reply.Length() < kPollCardLength)
        return std::nullopt;
    // Anything else (blanks, control bytes, a reader's error text) is no card.
    if (!AllHexDigits(reply.data))
        return std::nullopt;
    const QByteArray padded = QByteArray(kEmptyCardId) + reply.data;
    return QString::fromLatin1(padded.right(kCardIdLength));
}

} // namespace doralix::cards
