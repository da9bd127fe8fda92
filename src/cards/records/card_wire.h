#pragma once
// Card records on the controller link: the read request and its reply, the
// single write record, and the batches of cards and show texts written in
// high-speed mode. Data parts only; the caller puts the device address and
// the command letters in front.

#include "cards/records/card_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

class QStringEncoder;

namespace doralix::cards {

// Cards per HP/HQ exchange.
inline constexpr int kBatchSize = 20;
// Length of a read reply: the card body.
inline constexpr int kReadReplyLength = 24;

enum class CardNumberForm {
    Command,           // four digits up to 9999, seven digits above
    AtLeastFourDigits, // four digits, more when the number needs them (card file lines sent as they are)
};

// The card number as a command carries it: 12 -> "0012", 10000 -> "0010000".
QByteArray CardNumberText(int cardNo, CardNumberForm form = CardNumberForm::Command);
// The card number as the grid shows it: at least four digits ("0012", "10000").
QString CardNumberDisplay(int cardNo);

// The request text that reads card `cardNo`: address, "HB", card number.
QByteArray ReadCardRequest(const QByteArray &deviceId, int cardNo);
// What a read reply (the data after the echo) says about card `cardNo`.
struct ReadReply
{
    enum class Kind {
        Card,      // an occupied slot: `card` holds columns 0 to 5, the show text empty
        EmptySlot, // a well-formed reply whose card ID is all zeros
        Malformed, // not a card record: `problem` says why; never an empty slot
    };
    Kind kind = Kind::Malformed;
    CardRecord card;
    QString problem;
};
// A reply is a card record only when it is exactly 24 characters and every
// field has its alphabet: 16 hexadecimal digits, 2 digits, 1 digit, 4 digits
// or "X", 1 digit. Blanks, CR, LF, commas and control bytes are never part
// of one.
ReadReply ParseReadReply(int cardNo, QByteArrayView replyData);
// The card of a reply that describes an occupied slot; nullopt otherwise.
std::optional<CardRecord> DecodeReadReply(int cardNo, const QByteArray &replyData);
// The 24 characters of a read reply for `card` (what a controller sends).
QByteArray EncodeReadReply(const CardRecord &card);

// HA data: card number, then ID, AppNo, Type, PIN, APB. Every field keeps
// its width, so a field never shifts the fields behind it; a value too wide
// for its field is refused by the check every card passes before it is
// encoded for sending (CardProblems, card_check.h).
QByteArray EncodeWriteRecord(const CardRecord &card, CardNumberForm form = CardNumberForm::Command);
// A received HA record: the last 24 characters are the card body, everything
// before them the card number (1 to 7 digits). nullopt when malformed.
std::optional<CardRecord> DecodeWriteRecord(QByteArrayView data);

// One card of an HP batch (31 characters) and of an HQ batch (23 characters).
QByteArray EncodeBatchRecord(const CardRecord &card);
QByteArray EncodeTextRecord(const CardRecord &card, QStringEncoder *encoder = nullptr);

// The data of one HP exchange and of the HQ exchange that follows it.
struct CardBatch
{
    QByteArray cards; // HP data
    QByteArray texts; // HQ data, the same cards in the same order
    int count = 0;
};
// Appends `card` to `batch`: its batch record, and its text record when
// `withTexts` (the HQ data is not needed when show texts are not sent).
void AppendToBatch(CardBatch &batch, const CardRecord &card, bool withTexts = true, QStringEncoder *encoder = nullptr);
// Cards cut into batches of at most `batchSize`, in order.
QList<CardBatch> BuildBatches(const QList<CardRecord> &cards, int batchSize = kBatchSize, QStringEncoder *encoder = nullptr);

// Received HP and HQ data: 1 to 20 records, all well-formed, or nullopt.
std::optional<QList<CardRecord>> DecodeBatch(QByteArrayView data);
std::optional<QList<CardRecord>> DecodeTextBatch(QByteArrayView data);

} // namespace doralix::cards
