/*
 * Turns desk-reader polls into card rows. TakePoll takes the card ID from a reply, adds the
 * earlier pending card through AddPending, then calls the polled card already held or new; a new
 * card is proposed the first free number in the presence map. AddPending refuses cards that are
 * not pending and IDs the sink already holds, builds the row with PendingCardRow, and marks its
 * number so later proposals skip it.
 */
#include "cards/core/desk_reader_intake.h"

#include "cards/core/desk_reader_protocol.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "cards/records/character_classes.h"

#include <optional>

namespace doralix::cards {

namespace {

constexpr int kAppNoDigits = 2;
constexpr int kDefaultAppNo = 1;
constexpr char kNewCardType[] = "0";

QString WithoutBlanks(const QString &text)
{
    QString result = text;
    // Every space goes, inner ones too, so "1 2" reads as 12.
    result.remove(u' ');
    return result.trimmed();
}

QString NormalisedId(const QString &cardId)
{
    // The ID is trimmed, upper-cased, padded on the left with kEmptyCardId and cut to its
    // rightmost kCardIdLength characters, so IDs are compared at one length with letter case
    // ignored.
    return (QString::fromLatin1(kEmptyCardId) + cardId.trimmed().toUpper()).right(kCardIdLength);
}

} // namespace

bool PendingCard::IsPending() const
{
    return cardId.size() == kCardIdLength;
}

CardRecord PendingCardRow(const PendingCard &pending, int rowNumber)
{
    CardRecord card;
    card.cardNo = CardNumberDisplay(DigitsValue(WithoutBlanks(pending.cardNo)).value_or(rowNumber));
    card.cardId = pending.cardId;
    card.appNo = ZeroFilled(DigitsValue(WithoutBlanks(pending.appNo)).value_or(kDefaultAppNo), kAppNoDigits);
    card.type = QString::fromLatin1(kNewCardType);
    // Always four characters: a shorter PIN is filled with "X", as every PIN is.
    card.pin = (WithoutBlanks(pending.pin).left(kPinLength) + QString::fromLatin1(kNoPin)).left(kPinLength);
    card.apb = QString::number(pending.apbIndex);
    return card;
}

bool HoldsCardId(const CardTable &table, const QString &cardId)
{
    const QString wanted = NormalisedId(cardId);
    for (int row = 0; row < table.Count(); ++row) {
        if (NormalisedId(table.Cell(row, 1)) == wanted)
            return true;
    }
    return false;
}

bool DeskReaderIntake::AddPending(const PendingCard &pending)
{
    if (!pending.IsPending() || HoldsCardId(m_sink.Cards(), pending.cardId))
        return false;
    // The row number is one past the current count, so a card number typed without digits takes
    // the new row's position.
    const CardRecord card = PendingCardRow(pending, m_sink.Cards().Count() + 1);
    m_sink.Append(card);
    // The number is marked only when the stored card number reads back as digits.
    if (const std::optional<int> number = DigitsValue(card.cardNo))
        m_presence.Mark(*number);
    return true;
}

DeskReaderIntake::Arrival DeskReaderIntake::TakePoll(const TransactionReply &reply, const PendingCard &pending)
{
    Arrival arrival;
    const std::optional<QString> cardId = CardIdFromPoll(reply);
    if (!cardId)
        return arrival;
    arrival.cardId = *cardId;
    // The pending card is added before the check, so a poll bringing that same card again finds it
    // held and reports AlreadyHeld.
    arrival.pendingAdded = AddPending(pending);
    if (HoldsCardId(m_sink.Cards(), *cardId)) {
        arrival.kind = Arrival::Kind::AlreadyHeld;
        return arrival;
    }
    arrival.kind = Arrival::Kind::NewCard;
    // The proposal comes after the add, so it skips the number just taken.
    arrival.proposedNo = FirstFreeCardNo(m_presence);
    return arrival;
}

} // namespace doralix::cards
