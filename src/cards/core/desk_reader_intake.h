#pragma once
// How cards from a desk reader join a set of cards: the card a poll brings
// becomes the pending card, proposed with the first free card number; the
// pending card (with the number, AppNo, APB and PIN its user settled on) is
// added when the next card comes or when the reader is stopped. A card the
// set already holds is never added again, and every number a card is added
// under counts as taken, so the next card is proposed the next free one.
// Shared by the card window and doralix-cli.

#include "cards/core/card_table.h"
#include "cards/records/card_presence_map.h"
#include "link/transaction_result.h"

#include <QString>

namespace doralix::cards {

// The card waiting to be added, as its user set it.
struct PendingCard
{
    QString cardNo; // as typed; not a number: the new row's position
    QString cardId; // 16 characters; anything else means none is pending
    QString appNo;  // as typed; not a number: 1
    int apbIndex = 0;
    QString pin;    // as typed; blanks are dropped, "X" fills it to four

    bool IsPending() const;
};

// The card row for `pending` when it becomes row `rowNumber` (1 = first card).
CardRecord PendingCardRow(const PendingCard &pending, int rowNumber);

// Whether a card of `table` has `cardId` (letter case and leading zeros aside).
bool HoldsCardId(const CardTable &table, const QString &cardId);

// Where the collected cards go: the card window's grid, or a card table.
class CardSink
{
public:
    virtual ~CardSink() = default;
    virtual const CardTable &Cards() const = 0;
    virtual void Append(const CardRecord &card) = 0;
};

class DeskReaderIntake
{
public:
    // `presence` marks the numbers taken; it proposes the next free one.
    DeskReaderIntake(CardSink &sink, CardPresenceMap &presence) : m_sink(sink), m_presence(presence) {}

    // Adds the pending card, unless none is pending or its ID is held
    // already, and marks its number as taken. True when a card was added.
    bool AddPending(const PendingCard &pending);

    struct Arrival
    {
        enum class Kind {
            NoCard,      // the poll failed or brought nothing that is a card
            AlreadyHeld, // the card is held already: ignored
            NewCard,     // the card becomes the pending one
        };
        Kind kind = Kind::NoCard;
        QString cardId;
        QString proposedNo;        // NewCard: the number proposed for it
        bool pendingAdded = false; // the earlier pending card was added
    };
    // One poll's reply. When it brings a card, `pending` is added first.
    Arrival TakePoll(const TransactionReply &reply, const PendingCard &pending);

private:
    CardSink &m_sink;
    CardPresenceMap &m_presence;
};

} // namespace doralix::cards
