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
    Decimal, // digits, zero-filled on the left; a value wider than the field keeps its lowest digits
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

} // namespace doralix::cards
