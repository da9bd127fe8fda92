/*
 * Decodes and encodes fixed-width numeric records by walking a FieldDef table. Each field is a
 * slice of the record at its offset and width, read in its radix, checked against its range, and
 * written back zero-padded. The four layouts bind those tables to record shapes, and a shape's
 * dataLength is the only record length accepted or produced. DecimalOr and DecimalValue are
 * standalone digit parsers for the same kind of text.
 */
#include "parameters/core/field_layout.h"

#include <array>
#include <limits>

namespace doralix::parameters {

namespace {

// Each button takes three characters, a one-digit module followed by a two-digit channel, so the
// four buttons fill offsets 0 to 11.
constexpr std::array kPushButtonFields{
    FieldDef{"module1", 0, 1, 10, 0, 8, 0},  FieldDef{"channel1", 1, 2, 10, 0, 16, 0},
    FieldDef{"module2", 3, 1, 10, 0, 8, 0},  FieldDef{"channel2", 4, 2, 10, 0, 16, 0},
    FieldDef{"module3", 6, 1, 10, 0, 8, 0},  FieldDef{"channel3", 7, 2, 10, 0, 16, 0},
    FieldDef{"module4", 9, 1, 10, 0, 8, 0},  FieldDef{"channel4", 10, 2, 10, 0, 16, 0},
};

// A Wiegand input whose character is not a digit reads as the factory
// assignment: ID 1, ID 2, disabled, disabled.
constexpr std::array kWiegandFields{
    FieldDef{"input1", 0, 1, 10, 0, 8, 1},
    FieldDef{"input2", 1, 1, 10, 0, 8, 2},
    FieldDef{"input3", 2, 1, 10, 0, 8, 0},
    FieldDef{"input4", 3, 1, 10, 0, 8, 0},
};

// The fallback kNoValue lies below the range 0..255, so non-hex characters decode as kNoValue,
// while "1F" reads as 31.
constexpr std::array kKeypadFields{
    FieldDef{"readers", 0, 2, 16, 0, 255, kNoValue},
};

// Baud code 01..15; parity code 00 none, 01 other (read back as none), 02 even.
constexpr std::array kSerialPortFields{
    FieldDef{"baudCode", 0, 2, 10, 0, 99, 10},
    FieldDef{"parityCode", 2, 2, 10, 0, 99, kNoValue},
};

// Digits 0 to 9 count in either radix; letters count only in radix 16, in either case; anything
// else gives -1.
int DigitValue(char c, int radix)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (radix == 16) {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    return -1;
}

// An empty slice, or a single bad character anywhere in it, makes the whole field its fallback
// rather than a partial value.
int NumberOr(const QByteArray &text, int radix, int fallback)
{
    if (text.isEmpty())
        return fallback;
    int value = 0;
    for (char c : text) {
        const int digit = DigitValue(c, radix);
        if (digit < 0)
            return fallback;
        value = value * radix + digit;
    }
    return value;
}

} // namespace

const FieldLayout kPushButtonLayout{&records::kPushButtons, kPushButtonFields};
const FieldLayout kWiegandLayout{&records::kWiegandIds, kWiegandFields};
const FieldLayout kKeypadLayout{&records::kKeypadMask, kKeypadFields};
const FieldLayout kSerialPortLayout{&records::kSerialPorts, kSerialPortFields};

int DecimalOr(const QByteArray &text, int fallback) { return NumberOr(text, 10, fallback); }

std::optional<int> DecimalValue(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // The check runs before the multiplication, so value * 10 + digit never passes INT_MAX.
        // "2147483647" is accepted; for "2147483648" the last step finds 214748364 > (2147483647 -
        // 8) / 10 = 214748363 and returns nothing.
        if (value > (std::numeric_limits<int>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<QList<int>> DecodeFields(const FieldLayout &layout, const QByteArray &data)
{
    if (data.size() != layout.Length())
        return std::nullopt;
    QList<int> values;
    for (const FieldDef &field : layout.fields) {
        // A fallback is range-checked as well: Wiegand's fallbacks 1 and 2 lie inside 0..8 and
        // stay, while kNoValue fails the check and is stored as kNoValue.
        const int value = NumberOr(data.mid(field.offset, field.width), field.radix, field.fallback);
        values.append(value >= field.minValue && value <= field.maxValue ? value : kNoValue);
    }
    return values;
}

std::optional<QByteArray> EncodeFields(const FieldLayout &layout, const QList<int> &values)
{
    QList<std::optional<int>> given;
    for (int value : values)
        given.append(value);
    // Every field receives a value, so every field is overwritten; characters outside all fields
    // stay '0'.
    return EncodeFieldsOver(layout, QByteArray(layout.Length(), '0'), given);
}

std::optional<QByteArray> EncodeFieldsOver(const FieldLayout &layout, const QByteArray &base,
                                           const QList<std::optional<int>> &values)
{
    if (values.size() != qsizetype(layout.fields.size()) || base.size() != layout.Length())
        return std::nullopt;
    QByteArray record = base;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDef &field = layout.fields[i];
        const std::optional<int> value = values[qsizetype(i)];
        if (!value)
            continue;
        if (*value < field.minValue || *value > field.maxValue)
            return std::nullopt;
        // rightJustified pads but does not cut: channel 5 becomes "05" and keypad 255 becomes
        // "FF", and a text wider than its field is refused by the next check instead of running
        // into the next field.
        const QByteArray text = QByteArray::number(*value, field.radix).toUpper().rightJustified(field.width, '0');
        if (text.size() != field.width)
            return std::nullopt;
        // The replacement is exactly the field's width, so the record keeps the shape's length.
        record.replace(field.offset, field.width, text);
    }
    return record;
}

} // namespace doralix::parameters
