#pragma once
// Small fixed-width records described as data: a table of numeric fields
// (offset, width, radix, range, fallback) bound to the record shape it lies
// in. One codec decodes replies into field values and encodes values back,
// never producing a record of another width.

#include "parameters/records/record_shapes.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <optional>
#include <span>

namespace doralix::parameters {

// A value that no list offers: a box shows it without selection.
inline constexpr int kNoValue = -1;

struct FieldDef
{
    const char *name;
    int offset;
    int width;
    int radix;     // 10 or 16 (upper-case digits when written)
    int minValue;  // values outside [minValue, maxValue] decode as kNoValue
    int maxValue;
    int fallback;  // the value of a field that is not a number
};

struct FieldLayout
{
    const records::RecordShape *shape; // the record the fields fill
    std::span<const FieldDef> fields;

    const records::RecordShape &Shape() const { return *shape; }
    int Length() const { return shape->dataLength; }
};

// The value of every field of `data`, or nothing when `data` is not exactly
// the record's length.
std::optional<QList<int>> DecodeFields(const FieldLayout &layout, const QByteArray &data);
// The record for `values` (one per field), or nothing when a value lies
// outside its field's range (such as kNoValue for a box without selection).
std::optional<QByteArray> EncodeFields(const FieldLayout &layout, const QList<int> &values);
// `base` with every field that has a value (one per field) written over it;
// a field without one keeps the characters `base` holds there. Nothing when
// `base` is not the record's length or a value lies outside its field.
std::optional<QByteArray> EncodeFieldsOver(const FieldLayout &layout, const QByteArray &base,
                                           const QList<std::optional<int>> &values);

// Decimal value of `text` (digits only), or `fallback`.
int DecimalOr(const QByteArray &text, int fallback);
// The value of what a user typed when it is a decimal number (digits only,
// leading zeros allowed, small enough for an int); nothing otherwise.
std::optional<int> DecimalValue(QStringView text);

// The layouts of the system group's small records.
extern const FieldLayout kPushButtonLayout;  // JG: 4 x (module 0..8, channel 00..16)
extern const FieldLayout kWiegandLayout;     // AF71: reader ID 0..8 per Wiegand input
extern const FieldLayout kKeypadLayout;      // AF77: reader keypad bits, two hex digits
extern const FieldLayout kSerialPortLayout;  // AE00/AE01: baud code, parity code

} // namespace doralix::parameters
