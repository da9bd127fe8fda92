#include "sim/cards/card_commands.h"

#include "cards/records/card_wire.h"
#include "link/command_index.h"
#include "sim/cards/card_store.h"

#include <QByteArrayView>

namespace doralix::sim {

namespace {

using cards::CardRecord;

// The system item that holds the card-ID length.
constexpr char kCardIdLengthItem[] = "72";
constexpr int kLongestCardNumber = 7;
constexpr int kEnrolmentNumberWidth = 4;

// A card number of 1 to 7 digits, or -1.
int CardNumber(QByteArrayView digits)
{
    if (digits.isEmpty() || digits.size() > kLongestCardNumber)
        return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

CommandResult RefuseNumber(int cardNo)
{
    return CommandResult::Refuse(cardNo < 0 ? kRefuseMalformed : kRefuseOutOfRange);
}

CommandResult ReadCard(CardStore &store, const QByteArray &data)
{
    const int cardNo = CardNumber(data);
    if (!CardStore::IsCardNumber(cardNo))
        return RefuseNumber(cardNo);
    const auto card = store.Get(cardNo);
    return CommandResult::Reply(card ? cards::EncodeReadReply(*card) : QByteArray(cards::kReadReplyLength, '0'));
}

CommandResult WriteCard(CardStore &store, const QByteArray &data)
{
    const auto card = cards::DecodeWriteRecord(data);
    if (!card)
        return CommandResult::Refuse(kRefuseMalformed);
    const int cardNo = card->cardNo.toInt();
    if (!store.Put(cardNo, *card))
        return CommandResult::Refuse(kRefuseOutOfRange);
    return CommandResult::Reply();
}

// Every record of a batch is checked before any is applied.
bool AllNumbersValid(const QList<CardRecord> &records)
{
    for (const CardRecord &card : records)
        if (!CardStore::IsCardNumber(card.cardNo.toInt()))
            return false;
    return true;
}

CommandResult WriteBatch(CardStore &store, const QByteArray &data)
{
    const auto batch = cards::DecodeBatch(data);
    if (!batch)
        return CommandResult::Refuse(kRefuseMalformed);
    if (!AllNumbersValid(*batch))
        return CommandResult::Refuse(kRefuseOutOfRange);
    for (const CardRecord &card : *batch)
        store.Put(card.cardNo.toInt(), card);
    return CommandResult::Reply();
}

// Show texts of empty slots are dropped: a text belongs to a stored card.
CommandResult WriteTextBatch(CardStore &store, const QByteArray &data)
{
    const auto batch = cards::DecodeTextBatch(data);
    if (!batch)
        return CommandResult::Refuse(kRefuseMalformed);
    if (!AllNumbersValid(*batch))
        return CommandResult::Refuse(kRefuseOutOfRange);
    // Decoded as Latin-1, so the text converts back to the bytes received.
    for (const CardRecord &card : *batch)
        store.SetShowText(card.cardNo.toInt(), card.showText.toLatin1());
    return CommandResult::Reply();
}

CommandResult DeleteAll(CardStore &store, const QByteArray &data)
{
    if (!data.isEmpty())
        return CommandResult::Refuse(kRefuseMalformed);
    store.Clear();
    return CommandResult::Reply();
}

// HM + four digits starts enrolment there ("0000": the controller chooses);
// HM alone stops it.
CommandResult Enrol(CardStore &store, const QByteArray &data)
{
    if (data.isEmpty()) {
        store.StopEnrolment();
        return CommandResult::Reply();
    }
    if (data.size() != kEnrolmentNumberWidth || CardNumber(data) < 0)
        return CommandResult::Refuse(kRefuseMalformed);
    store.StartEnrolment(CardNumber(data));
    return CommandResult::Reply();
}

// The last card learnt: four-digit card number and 16-character ID; only the
// echo while nothing has been learnt.
CommandResult EnrolPoll(CardStore &store, const QByteArray &data)
{
    if (!data.isEmpty())
        return CommandResult::Refuse(kRefuseMalformed);
    const auto learnt = store.LastLearnt();
    if (!learnt)
        return CommandResult::Reply();
    return CommandResult::Reply(cards::CardNumberText(learnt->cardNo) + CardIdText(learnt->cardId));
}

CommandResult DeleteCard(CardStore &store, const QByteArray &data)
{
    const int cardNo = CardNumber(data);
    if (!CardStore::IsCardNumber(cardNo))
        return RefuseNumber(cardNo);
    store.Remove(cardNo);
    return CommandResult::Reply();
}

// AF72 alone reads the card-ID length (one digit, 0 = 32 bits, 1 = 24 bits);
// AF72 + that digit sets it.
CommandResult CardIdLength(CardStore &store, const QByteArray &data)
{
    if (data.isEmpty())
        return CommandResult::Reply(QByteArray::number(store.CardIdBits()));
    if (data.size() != 1 || data[0] < '0' || data[0] > '9')
        return CommandResult::Refuse(kRefuseMalformed);
    if (data[0] > '1')
        return CommandResult::Refuse(kRefuseOutOfRange);
    store.SetCardIdBits(data[0] - '0');
    return CommandResult::Reply();
}

struct CardCommand
{
    QByteArray key;
    CommandResult (*handle)(CardStore &, const QByteArray &);
};

} // namespace

void RegisterCardCommands(CommandTable &table, CardStore &cards)
{
    const CardCommand commands[] = {
        {cmd::ReadCard, &ReadCard},
        {cmd::WriteCard, &WriteCard},
        {cmd::WriteCardBatch, &WriteBatch},
        {cmd::WriteShowTextBatch, &WriteTextBatch},
        {cmd::DeleteAllCards, &DeleteAll},
        {cmd::EnrolCard, &Enrol},
        {cmd::EnrolPoll, &EnrolPoll},
        {cmd::DeleteCard, &DeleteCard},
        {QByteArray(cmd::SystemItem) + kCardIdLengthItem, &CardIdLength},
    };
    for (const CardCommand &command : commands)
        table.Register(command.key, [&cards, handle = command.handle](const QByteArray &data) { return handle(cards, data); });
}

} // namespace doralix::sim
