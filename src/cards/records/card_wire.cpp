/*
 * Builds and reads the card texts of the controller link by pairing card numbers with the layouts
 * from the record layout codec. It covers the read request and its reply, the single HA write
 * record, and the HP/HQ batch data. ParseReadReply checks every body field before it decodes, and
 * it takes the card number from the request. BuildBatches and AppendToBatch keep a batch's HP
 * records and HQ text records in step: the same cards in the same order, with one count for both.
 */
#include "cards/records/card_wire.h"

#include "cards/records/record_layout.h"
#include "link/command_index.h"

namespace doralix::cards {

namespace {

// The short form of a command's card number; numbers above kLargestShortCardNo switch to
// kLongCardNoWidth digits.
constexpr int kShortCardNoWidth = 4;
constexpr int kLargestShortCardNo = 9999;

std::optional<QList<CardRecord>> DecodeRecords(const RecordLayout &layout, QByteArrayView data)
{
    // The record count comes from the whole length. The data is refused when it is empty, when its
    // length is not a whole number of records, or when it holds more than kBatchSize records. With
    // 31-byte batch records, 62 bytes give 2 records and 63 bytes give nullopt.
    const qsizetype count = data.size() / layout.length;
    if (data.isEmpty() || data.size() % layout.length != 0 || count > kBatchSize)
        return std::nullopt;
    QList<CardRecord> cards;
    cards.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Strict decoding, so one malformed record rejects the whole batch rather than yielding a
        // partial list.
        auto card = DecodeRecord(layout, data.sliced(i * layout.length, layout.length), true);
        if (!card)
            return std::nullopt;
        cards.append(*card);
    }
    return cards;
}

} // namespace

QByteArray CardNumberText(int cardNo, CardNumberForm form)
{
    // Only the Command form switches width. 12 gives "0012" in both forms. 10000 gives "0010000"
    // in Command form and "10000" in AtLeastFourDigits form, because rightJustified pads but never
    // cuts.
    const int width = (form == CardNumberForm::Command && cardNo > kLargestShortCardNo) ? kLongCardNoWidth : kShortCardNoWidth;
    return QByteArray::number(cardNo).rightJustified(width, '0');
}

QString CardNumberDisplay(int cardNo)
{
    return QString::number(cardNo).rightJustified(kShortCardNoWidth, u'0');
}

QByteArray ReadCardRequest(const QByteArray &deviceId, int cardNo)
{
    return deviceId + cmd::ReadCard + CardNumberText(cardNo);
}

ReadReply ParseReadReply(int cardNo, QByteArrayView replyData)
{
    ReadReply reply;
    if (replyData.size() != kReadReplyLength) {
        reply.problem = QStringLiteral("%1 characters, %2 expected").arg(replyData.size()).arg(kReadReplyLength);
        return reply;
    }
    for (const FieldDef &def : kCardBodyLayout.fields) {
        const QByteArrayView field = replyData.sliced(def.offset, def.width);
        if (!FieldIsWellFormed(def, field)) {
            reply.problem = QString::fromLatin1(def.name) + u' ' + QuotedValue(QString::fromLatin1(field))
                            + QStringLiteral(" is not well-formed");
            return reply;
        }
    }
    // This strict decode cannot yield nullopt here: the length and every field were already
    // checked above against the same layout.
    reply.card = *DecodeRecord(kCardBodyLayout, replyData, true);
    // An all-zero ID marks an empty slot. The decoded fields are cleared, so the caller never sees
    // a half-filled record for it.
    if (reply.card.cardId == QLatin1String(kEmptyCardId)) {
        reply.kind = ReadReply::Kind::EmptySlot;
        reply.card = CardRecord{};
        return reply;
    }
    reply.kind = ReadReply::Kind::Card;
    // The reply carries no card number, so the number asked for is shown, at least four digits.
    reply.card.cardNo = CardNumberDisplay(cardNo);
    return reply;
}

std::optional<CardRecord> DecodeReadReply(int cardNo, const QByteArray &replyData)
{
    ReadReply reply = ParseReadReply(cardNo, replyData);
    if (reply.kind != ReadReply::Kind::Card)
        return std::nullopt;
    return std::move(reply.card);
}

QByteArray EncodeReadReply(const CardRecord &card)
{
    return EncodeRecord(kCardBodyLayout, card);
}

QByteArray EncodeWriteRecord(const CardRecord &card, CardNumberForm form)
{
    // ParseNumber gives 0 for an empty or non-numeric card number, which is sent as "0000".
    return CardNumberText(ParseNumber(card.cardNo, 0), form) + EncodeRecord(kCardBodyLayout, card);
}

std::optional<CardRecord> DecodeWriteRecord(QByteArrayView data)
{
    // Everything before the 24-character body is the card number. 31 bytes give 7 digits; 24 bytes
    // or fewer, or more than 31, give nullopt.
    const qsizetype numberWidth = data.size() - kCardBodyLayout.length;
    if (numberWidth < 1 || numberWidth > kLongCardNoWidth)
        return std::nullopt;
    const QByteArrayView number = data.first(numberWidth);
    for (char c : number)
        if (c < '0' || c > '9')
            return std::nullopt;
    auto card = DecodeRecord(kCardBodyLayout, data.sliced(numberWidth), true);
    if (card)
        card->cardNo = QString::fromLatin1(number);
    return card;
}

QByteArray EncodeBatchRecord(const CardRecord &card)
{
    return EncodeRecord(kBatchLayout, card);
}

QByteArray EncodeTextRecord(const CardRecord &card, QStringEncoder *encoder)
{
    return EncodeRecord(kTextLayout, card, encoder);
}

QList<CardBatch> BuildBatches(const QList<CardRecord> &cards, int batchSize, QStringEncoder *encoder)
{
    // A batch size below 1 is raised to 1. Otherwise the fullness test below would never match
    // after the first card, and every card would land in one batch.
    if (batchSize < 1)
        batchSize = 1;
    QList<CardBatch> batches;
    for (const CardRecord &card : cards) {
        // A new batch starts when there is none yet or the last one is full. 45 cards at a size of
        // 20 give batches of 20, 20 and 5.
        if (batches.isEmpty() || batches.last().count == batchSize)
            batches.append(CardBatch{});
        AppendToBatch(batches.last(), card, true, encoder);
    }
    return batches;
}

void AppendToBatch(CardBatch &batch, const CardRecord &card, bool withTexts, QStringEncoder *encoder)
{
    // Room for a full batch is reserved once, when the first card goes in.
    if (batch.count == 0) {
        batch.cards.reserve(kBatchSize * kBatchLayout.length);
        if (withTexts)
            batch.texts.reserve(kBatchSize * kTextLayout.length);
    }
    AppendRecord(batch.cards, kBatchLayout, card);
    if (withTexts)
        AppendRecord(batch.texts, kTextLayout, card, encoder);
    ++batch.count;
}

std::optional<QList<CardRecord>> DecodeBatch(QByteArrayView data)
{
    return DecodeRecords(kBatchLayout, data);
}

std::optional<QList<CardRecord>> DecodeTextBatch(QByteArrayView data)
{
    return DecodeRecords(kTextLayout, data);
}

} // namespace doralix::cards
