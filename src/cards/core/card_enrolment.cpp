/*
 * Builds the enrolment, single-card delete and card-ID-length requests and parses their replies,
 * each request sent once through SendCardCommand with no pause.
 */
#include "cards/core/card_enrolment.h"

#include "cards/core/card_exchange.h"
#include "cards/records/card_wire.h"
#include "cards/records/character_classes.h"
#include "link/command_index.h"

namespace doralix::cards {

namespace {

constexpr int kCardNoWidth = 4;
// A poll reply carries the four-digit card number followed by the card ID, so its minimum length
// is their sum.
constexpr int kPollReplyLength = kCardNoWidth + kCardIdLength;
// The system item that holds the card-ID length.
constexpr char kCardIdBitsItem[] = "72";
// Used when the box text gives no number or one above the enrolment limit.
constexpr int kFallbackCardNo = 1;

// One attempt, no pause: enrolment commands are never repeated.
constexpr AttemptRule kOnce{1, kNoPause, false};

TransactionReply Send(const char *letters, const QByteArray &data)
{
    return SendCardCommand(letters, data, kOnce);
}

} // namespace

QString NormaliseEnrolmentCardNo(const QString &text)
{
    const std::optional<int> value = DigitsValue(text.trimmed());
    // A value of 0 passes the limit test and so stays as the number that lets the controller
    // choose.
    return CardNumberDisplay(value && *value <= kLastEnrolmentCardNo ? *value : kFallbackCardNo);
}

std::optional<LearntCard> ParseEnrolmentPoll(const QByteArray &replyData)
{
    if (replyData.size() < kPollReplyLength)
        return std::nullopt;
    // The number is trimmed before its width test, so blanks around it pass only when four digits
    // remain; the card ID is exactly the next kCardIdLength characters, and anything after them is
    // ignored.
    const QByteArray cardNo = replyData.left(kCardNoWidth).trimmed();
    const QByteArray cardId = replyData.mid(kCardNoWidth, kPollReplyLength - kCardNoWidth);
    if (cardNo.size() != kCardNoWidth || !AllDigits(cardNo) || !AllHexDigits(cardId))
        return std::nullopt;
    return LearntCard{QString::fromLatin1(cardNo), QString::fromLatin1(cardId)};
}

TransactionReply StartEnrolment(const QString &cardNo)
{
    return Send(cmd::EnrolCard, cardNo.toLatin1());
}

TransactionReply StopEnrolment()
{
    // The same command with no data ends enrolment.
    return Send(cmd::EnrolCard, {});
}

TransactionReply PollEnrolment()
{
    return Send(cmd::EnrolPoll, {});
}

TransactionReply DeleteOneCard(const QString &cardNo)
{
    return Send(cmd::DeleteCard, cardNo.toLatin1());
}

TransactionReply SetCardIdBits(CardIdBits bits)
{
    // The item number and the setting's digit form one data field, so 24 bits sends "721".
    return Send(cmd::SystemItem, kCardIdBitsItem + QByteArray::number(int(bits)));
}

CardIdBitsReading ReadCardIdBits()
{
    // The item number alone asks for its value; a single non-digit character gives index 0 rather
    // than no index.
    CardIdBitsReading reading{Send(cmd::SystemItem, kCardIdBitsItem), std::nullopt};
    if (reading.reply.Good() && reading.reply.Length() == 1)
        reading.index = IsDigit(reading.reply.data[0]) ? reading.reply.data[0] - '0' : 0;
    return reading;
}

} // namespace doralix::cards
