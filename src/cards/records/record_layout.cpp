/*
 * A table-driven codec for fixed-width card records. Each layout is a span of FieldDef entries;
 * the batch and text tables are derived at compile time by putting a seven-digit card number in
 * front of a body table and shifting the body offsets. Encoding walks a table in order and appends
 * each field according to its kind. Decoding cuts the bytes by offset and, when strict, checks
 * each field with FieldIsWellFormed. FieldTextProblem tells a typed value that the encoder would
 * alter or could not fit; the encoder itself never refuses anything.
 */
#include "cards/records/record_layout.h"

#include "cards/records/character_classes.h"

#include <QStringEncoder>

namespace doralix::cards {

namespace {

// Offsets 0, 16, 18, 19 and 23 with widths 16, 2, 1, 4 and 1 tile the 24-byte body exactly. AppNo
// is the only field whose fallback is 1 and not 0.
constexpr std::array<FieldDef, 5> kBodyFields{{
    {"card ID", &CardRecord::cardId, 0, kCardIdLength, FieldKind::Hex, 0},
    {"AppNo", &CardRecord::appNo, 16, 2, FieldKind::Decimal, 1},
    {"Type", &CardRecord::type, 18, 1, FieldKind::Decimal, 0},
    {"PIN", &CardRecord::pin, 19, kPinLength, FieldKind::Pin, 0},
    {"APB", &CardRecord::apb, 23, 1, FieldKind::Decimal, 0},
}};
constexpr int kBodyLength = 24;


// A seven-digit card number followed by `body`, shifted behind it.
template <std::size_t N>
constexpr std::array<FieldDef, N + 1> AfterCardNumber(const std::array<FieldDef, N> &body)
{
    // In the result, the card number takes bytes 0 to 6 and every body field moves 7 bytes on. The
    // card ID moves to 7, AppNo to 23, and APB to 30, giving 31 bytes in all.
    std::array<FieldDef, N + 1> out{};
    out[0] = {"card number", &CardRecord::cardNo, 0, kLongCardNoWidth, FieldKind::CardNumber, 0};
    for (std::size_t i = 0; i < N; ++i) {
        out[i + 1] = body[i];
        out[i + 1].offset += kLongCardNoWidth;
    }
    return out;
}

constexpr auto kBatchFields = AfterCardNumber(kBodyFields);
// A text record is the card number followed by the show text at offset 7, 23 bytes in all; the
// show text field is index 1.
constexpr auto kTextFields = AfterCardNumber(std::array<FieldDef, 1>{{
    {"show text", &CardRecord::showText, 0, kShowTextLength, FieldKind::Text, 0},
}});

// Gives 10 to the power of width: 1 for 0, 100 for 2. It is used as the modulus and the upper
// bound of Decimal fields.
int PowerOfTen(int width)
{
    int value = 1;
    for (int i = 0; i < width; ++i)
        value *= 10;
    return value;
}

// One byte per character: Latin-1, or "?" for a character beyond it.
char Latin1Byte(QChar c)
{
    return c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

// `value` in decimal, zero-filled on the left to at least `width` digits.
void AppendDecimal(QByteArray &out, int value, int width)
{
    // Digits are collected least significant first and written out in reverse after the zero fill.
    // 42 at width 4 gives "0042"; 1234567 at width 4 gives all seven digits, since the width is
    // only a minimum.
    char digits[16];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += '0';
    while (n > 0)
        out += digits[--n];
}


QByteArray FitText(const QString &text, int width, QStringEncoder *encoder)
{
    QByteArray out;
    if (!encoder) {
        // With no encoder, the text is cut to width characters before conversion, so each
        // character becomes one byte.
        out = text.left(width).toLatin1();
    } else {
        // Whole characters only: a double-byte character that would end
        // beyond the field is left out rather than cut in half.
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair is encoded as one piece, so a character outside the BMP is never
            // split between its two halves.
            const qsizetype step = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            const QByteArray piece = encoder->encode(QStringView(text).mid(i, step));
            // The loop stops at the first piece that would overflow. Later characters are dropped
            // even if a narrower one among them would still have fit.
            if (out.size() + piece.size() > width)
                break;
            out += piece;
            i += step;
        }
    }
    // Blanks pad the result up to width, and the truncate flag guarantees the field never exceeds
    // width bytes.
    return out.leftJustified(width, ' ', true);
}

} // namespace

const RecordLayout kCardBodyLayout{"card body", kBodyFields, kBodyLength};
const RecordLayout kBatchLayout{"batch record", kBatchFields, kLongCardNoWidth + kBodyLength};
const RecordLayout kTextLayout{"text record", kTextFields, kLongCardNoWidth + kShowTextLength};
const FieldDef &kCardNumberField = kBatchFields[0];
const FieldDef &kShowTextField = kTextFields[1];

int ParseNumber(const QString &text, int fallback)
{
    bool ok = false;
    // Surrounding blanks are ignored. An unparsable text, one beyond int, or a negative value all
    // give fallback: "-5" and "abc" both give it.
    const int value = QStringView(text).trimmed().toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

void AppendField(QByteArray &out, const FieldDef &def, const QString &text, QStringEncoder *encoder)
{
    const QStringView trimmed = QStringView(text).trimmed();
    switch (def.kind) {
    case FieldKind::CardNumber:
        // A card number is not reduced to its width. A number wider than seven digits keeps every
        // digit and lengthens the record.
        AppendDecimal(out, ParseNumber(text, def.fallback), def.width);
        return;
    case FieldKind::Decimal:
        // Only the lowest width digits survive. AppNo "123" becomes 123 % 100 = 23, written "23";
        // an empty AppNo takes the fallback 1 and is written "01".
        AppendDecimal(out, ParseNumber(text, def.fallback) % PowerOfTen(def.width), def.width);
        return;
    case FieldKind::Hex: {
        // The last width characters are kept and zero-filled on the left: "ABC" becomes thirteen
        // zeros followed by "ABC". The characters are not checked here.
        const QStringView kept = trimmed.right(def.width);
        for (qsizetype i = kept.size(); i < def.width; ++i)
            out += '0';
        for (QChar c : kept)
            out += Latin1Byte(c);
        return;
    }
    case FieldKind::Pin: {
        // The first width characters are kept and "X" fills the rest: "12" becomes "12XX", and an
        // empty PIN becomes "XXXX".
        const QStringView kept = trimmed.left(def.width);
        for (QChar c : kept)
            out += Latin1Byte(c);
        for (qsizetype i = kept.size(); i < def.width; ++i)
            out += 'X';
        return;
    }
    case FieldKind::Text:
        out += FitText(text, def.width, encoder);
        return;
    }
}

QByteArray EncodeField(const FieldDef &def, const QString &text, QStringEncoder *encoder)
{
    QByteArray out;
    out.reserve(def.width);
    AppendField(out, def, text, encoder);
    return out;
}

bool FieldIsWellFormed(const FieldDef &def, QByteArrayView bytes)
{
    // A field of the wrong length is never well-formed, whatever its bytes.
    if (bytes.size() != def.width)
        return false;
    for (char c : bytes) {
        switch (def.kind) {
        case FieldKind::CardNumber:
        case FieldKind::Decimal:
            if (!IsDigit(c))
                return false;
            break;
        case FieldKind::Hex:
            if (!IsHexDigit(c))
                return false;
            break;
        case FieldKind::Pin:
            if (!IsDigit(c) && c != 'X')
                return false;
            break;
        case FieldKind::Text:
            // A show text may hold any byte except NUL, which allows padding blanks and code-page
            // bytes.
            if (c == '\0')
                return false;
            break;
        }
    }
    return true;
}

namespace {

// The C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The value of a text of decimal digits, or -1 when it exceeds `limit`.
qint64 DigitsValue(QStringView digits, qint64 limit)
{
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return -1;
    }
    return value;
}

bool AllDigits(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

QString Named(const FieldDef &def, QStringView text)
{
    return QString::fromLatin1(def.name) + u' ' + QuotedValue(text);
}

QString ShowTextProblem(const FieldDef &def, const QString &text, QStringEncoder *encoder)
{
    QStringView kept(text);
    // Trailing blanks are not counted, because the encoder pads the field with blanks anyway.
    // Leading blanks count.
    while (!kept.isEmpty() && kept.back() == u' ')
        kept.chop(1);
    bool ascii = true;
    for (QChar c : kept) {
        if (IsControl(c.unicode()))
            return Named(def, text) + QStringLiteral(" holds a control character");
        ascii = ascii && c.unicode() < 0x80;
    }
    // Printable ASCII is one byte a character in every code page offered
    // (Latin-1, Big5, GB18030): no converter needed for the usual text.
    if (ascii) {
        // For ASCII, characters and bytes are the same count, so the length is compared with the
        // width directly.
        if (kept.size() > def.width)
            return Named(def, text) + QStringLiteral(" takes %1 bytes, at most %2 fit").arg(kept.size()).arg(def.width);
        return {};
    }
    // A fresh converter of the same code page: one that already met an
    // unencodable character keeps reporting it.
    QStringEncoder check(encoder ? encoder->name() : "ISO-8859-1");
    // Only the text without trailing blanks is measured. Nine two-byte characters give 18 bytes,
    // which fails a 16-byte field.
    const QByteArray bytes = check.encode(kept);
    if (check.hasError())
        return Named(def, text)
               + QStringLiteral(" holds a character that %1 cannot encode").arg(QLatin1String(check.name()));
    if (bytes.size() > def.width)
        return Named(def, text) + QStringLiteral(" takes %1 bytes, at most %2 fit").arg(bytes.size()).arg(def.width);
    return {};
}

} // namespace

QString QuotedValue(QStringView text, int maxLength)
{
    QString out = QStringLiteral("\"");
    // At most maxLength characters are shown. A 30-character text at the default 24 shows its
    // first 24 characters followed by "...".
    const qsizetype shown = qMin<qsizetype>(text.size(), maxLength);
    for (qsizetype i = 0; i < shown; ++i) {
        const char16_t c = text[i].unicode();
        if (IsControl(c))
            out += QStringLiteral("\\x") + QString::number(c, 16).rightJustified(2, u'0').toUpper();
        else
            out += QChar(c);
    }
    if (shown < text.size())
        out += QStringLiteral("...");
    return out + u'"';
}

QString FieldTextProblem(const FieldDef &def, const QString &text, QStringEncoder *encoder)
{
    // Show texts are checked untrimmed by their own rules, so they leave the switch before the
    // trimming below.
    if (def.kind == FieldKind::Text)
        return ShowTextProblem(def, text, encoder);
    const QStringView value = QStringView(text).trimmed();
    switch (def.kind) {
    case FieldKind::CardNumber: {
        // A card number must be present; an empty Decimal field, by contrast, takes its default.
        if (value.isEmpty())
            return QString::fromLatin1(def.name) + QStringLiteral(" is missing");
        if (!AllDigits(value))
            return Named(def, text) + QStringLiteral(" is not a decimal number");
        // DigitsValue returns -1 above kMaxCards, so both 0 and 100001 fail the one lower-bound
        // test below.
        const qint64 n = DigitsValue(value, kMaxCards);
        if (n < kFirstCardNo)
            return Named(def, text) + QStringLiteral(" is not in %1..%2").arg(kFirstCardNo).arg(kMaxCards);
        return {};
    }
    case FieldKind::Decimal: {
        // An empty Decimal field passes because the encoder writes the field's fallback for it.
        if (value.isEmpty())
            return {};
        if (!AllDigits(value))
            return Named(def, text) + QStringLiteral(" is not a decimal number");
        // For AppNo, width 2 gives 0..99; for Type and APB, width 1 gives 0..9.
        const qint64 largest = PowerOfTen(def.width) - 1;
        if (DigitsValue(value, largest) < 0)
            return Named(def, text) + QStringLiteral(" is not in 0..%1").arg(largest);
        return {};
    }
    case FieldKind::Hex: {
        if (value.isEmpty())
            return QString::fromLatin1(def.name) + QStringLiteral(" is missing");
        for (QChar c : value)
            if (c.unicode() > 0x7F || !IsHexDigit(char(c.unicode())))
                return Named(def, text) + QStringLiteral(" is not hexadecimal");
        // Fewer digits than the width pass; the encoder zero-fills them on the left.
        if (value.size() > def.width)
            return Named(def, text) + QStringLiteral(" has %1 digits, at most %2").arg(value.size()).arg(def.width);
        return {};
    }
    case FieldKind::Pin: {
        // Only "X" and digits are allowed, so a lowercase "x" is refused. An empty PIN passes and
        // is encoded as "XXXX".
        for (QChar c : value)
            if (c != u'X' && (c.unicode() < u'0' || c.unicode() > u'9'))
                return Named(def, text) + QStringLiteral(" may hold only digits and X");
        if (value.size() > def.width)
            return Named(def, text) + QStringLiteral(" is longer than %1 characters").arg(def.width);
        return {};
    }
    case FieldKind::Text:
        break;
    }
    return {};
}

QByteArray EncodeRecord(const RecordLayout &layout, const CardRecord &card, QStringEncoder *encoder)
{
    QByteArray out;
    out.reserve(layout.length);
    AppendRecord(out, layout, card, encoder);
    return out;
}

void AppendRecord(QByteArray &out, const RecordLayout &layout, const CardRecord &card, QStringEncoder *encoder)
{
    // The fields are appended in table order and their offsets are never consulted here. Each
    // table must therefore list its fields in offset order with no gaps, or the encoded bytes will
    // not match what DecodeRecord cuts.
    for (const FieldDef &def : layout.fields)
        AppendField(out, def, card.*def.member, encoder);
}

std::optional<CardRecord> DecodeRecord(const RecordLayout &layout, QByteArrayView bytes, bool strict)
{
    if (bytes.size() != layout.length)
        return std::nullopt;
    CardRecord card;
    for (const FieldDef &def : layout.fields) {
        // Each field is cut at its table offset. Without strict, malformed bytes are still taken
        // over as text.
        const QByteArrayView field = bytes.sliced(def.offset, def.width);
        if (strict && !FieldIsWellFormed(def, field))
            return std::nullopt;
        // The bytes become text one for one, with no trimming: a padded show text keeps its
        // trailing blanks.
        card.*def.member = QString::fromLatin1(field);
    }
    return card;
}

} // namespace doralix::cards
