#pragma once
// The controller's own card enrolment and the single-card commands beside
// it: start enrolment at a card number (or at one the controller chooses),
// poll for the last card learnt, stop; delete one card; set and read how
// many bits of a card's code the controller takes as its card ID. Every
// request is tried once and counts as done only on a good reply. Shared by
// the card window's "add card" tab and doralix-cli.

#include "link/transaction_result.h"

#include <QString>
#include <optional>

namespace doralix::cards {

// The highest card number enrolment and the single-card delete take.
inline constexpr int kLastEnrolmentCardNo = 9999;
// The card number that lets the controller choose where enrolment starts.
inline constexpr char kControllerChoosesCardNo[] = "0000";

// A card number box's text as the four digits the commands carry: "7"
// becomes "0007"; a text that is not a number, or a number above 9999,
// becomes "0001"; "0000" stays (the controller then chooses).
QString NormaliseEnrolmentCardNo(const QString &text);

// A card the controller reports as the last it learnt.
struct LearntCard
{
    QString cardNo; // four digits
    QString cardId; // sixteen hexadecimal characters, as the controller sent them

    friend bool operator==(const LearntCard &, const LearntCard &) = default;
};

// The data of a poll reply as a learnt card: at least 20 characters, the
// card number in the first four (blanks around it ignored, four digits
// required) and the card ID in the next sixteen (hexadecimal). Anything
// else is no card.
std::optional<LearntCard> ParseEnrolmentPoll(const QByteArray &replyData);

// Card-ID length, as the controller's setting and the list index: 0 = 32 bits, 1 = 24 bits.
enum class CardIdBits { Bits32 = 0, Bits24 = 1 };

// The requests, each one exchange. `cardNo`: four digits (NormaliseEnrolmentCardNo).
TransactionReply StartEnrolment(const QString &cardNo);
TransactionReply StopEnrolment();
TransactionReply PollEnrolment();
TransactionReply DeleteOneCard(const QString &cardNo);
TransactionReply SetCardIdBits(CardIdBits bits);

struct CardIdBitsReading
{
    TransactionReply reply;
    // The list index the controller reported: only after a good reply of
    // exactly one character (0 when that character is not a digit).
    std::optional<int> index;
};
CardIdBitsReading ReadCardIdBits();

} // namespace doralix::cards
