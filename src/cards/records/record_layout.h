#pragma once
// Fixed-width card records described as data: each record is a table of
// fields (name, offset, width, kind) and one codec encodes, decodes and checks
// every record from its table.

#include "cards/records/card_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>
#include <span>

class QStringEncoder;

namespace doralix::cards {

enum class FieldKind {
    CardNumber, // digits, zero-filled on the left; a wider number keeps all its digits, so a controller
                // refuses the record instead of writing another card
    Decimal, // digits, zero-filled on the left; 0 .. 10^width - 1. The encoder keeps the lowest digits of a
             // wider value, but a card is checked (CardProblems, card_check.h) before it is encoded, and a
             // wider value is refused there: it is never sent as a different value
    Hex,     // hexadecimal card ID, zero-filled on the left, the last `width` characters kept
    Pin,     // digits or "X", filled with "X" on the right, the first `width` characters kept
    Text,    // free text, filled with blanks on the right and cut
};

struct FieldDef
{
    const char *name;
    QString CardRecord::*member;
    int offset;
    int width;
    FieldKind kind;
    int fallback; // CardNumber, Decimal: the value written when the text is empty or not a number
};

struct RecordLayout
{
    const char *name;
    std::span<const FieldDef> fields;
    int length;
};

// A non-negative decimal number in `text` (surrounding blanks ignored), or
// `fallback` when the text is empty, negative or not a number.
int ParseNumber(const QString &text, int fallback);

// Exactly `def.width` bytes for `text` (more only for a card number that needs them). Show texts go through `encoder` when
// one is given (a code page of the controller's display), else Latin-1; a
// character that would not fit whole is left out.
QByteArray EncodeField(const FieldDef &def, const QString &text, QStringEncoder *encoder = nullptr);
// The same bytes appended to `out`.
void AppendField(QByteArray &out, const FieldDef &def, const QString &text, QStringEncoder *encoder = nullptr);
// Whether `bytes` (exactly the field's width) is a value the field may hold.
bool FieldIsWellFormed(const FieldDef &def, QByteArrayView bytes);

// Why `text` (a grid cell or card file field) cannot go into the field as it
// is; empty when it can. Surrounding blanks are ignored, as the encoder
// ignores them. CardNumber: decimal digits, kFirstCardNo .. kMaxCards.
// Decimal: decimal digits, 0 .. 10^width - 1; empty takes the default. Hex:
// 1 .. width hexadecimal digits. Pin: up to width digits or "X"; empty is
// no PIN. Text: no control character, every character in the code page of
// `encoder` (Latin-1 when null), at most width bytes without its trailing
// blanks. Nothing is ever cut or reduced to make it fit.
QString FieldTextProblem(const FieldDef &def, const QString &text, QStringEncoder *encoder = nullptr);
// `text` as a message may quote it: control characters as \xNN, at most
// `maxLength` characters ("..." after a longer text).
QString QuotedValue(QStringView text, int maxLength = 24);

// The layout's record for `card`: exactly `layout.length` bytes, unless the
// card number is wider than its field.
QByteArray EncodeRecord(const RecordLayout &layout, const CardRecord &card, QStringEncoder *encoder = nullptr);
// The same record appended to `out` (a batch of records).
void AppendRecord(QByteArray &out, const RecordLayout &layout, const CardRecord &card, QStringEncoder *encoder = nullptr);
// The fields of `bytes`, cut by position; nullopt unless the length is the
// layout's. With `strict`, also nullopt when a field is malformed.
std::optional<CardRecord> DecodeRecord(const RecordLayout &layout, QByteArrayView bytes, bool strict);

// The 24 characters that describe a card in a read reply and at the end of a
// write record: ID, AppNo, Type, PIN, APB.
extern const RecordLayout kCardBodyLayout;
// A card of an HP batch: seven-digit card number, then the card body (31).
extern const RecordLayout kBatchLayout;
// A card's show text in an HQ batch: seven-digit card number, 16 characters (23).
extern const RecordLayout kTextLayout;
// The card number of the batch and text records, and the show text of the
// text record: the fields a card is checked by beside the card body.
extern const FieldDef &kCardNumberField;
extern const FieldDef &kShowTextField;

} // namespace doralix::cards
