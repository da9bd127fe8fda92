#pragma once
// What the application sets, DI sets and DO sets have in common: numbered
// sets of three records (parts) that are read and written as one chain, the
// first failed part ending its set's chain, and fields that refer to one of
// the 60 time zones by its number (two digits, 01..60). The fields of a part
// cover its whole record: those no control shows are kept as the controller
// returned them and written back unchanged; for a part never read, the
// part's fixed text stands in for them.

#include "parameters/core/write_chains.h"
#include "parameters/groups/group_definition.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace doralix::parameters {

inline constexpr int kSetPartCount = 3;
inline constexpr int kTimeZoneCount = 60;
inline constexpr int kHolidayTypeCount = 8;
inline constexpr int kWeekDayCount = 7; // Sunday first
inline constexpr int kFlagBits = 4;     // check boxes of one hexadecimal digit

// A run of equal fields, one after the other.
struct FieldRun
{
    const char *name;
    int count;
    int width;
    int radix;
    int minValue;
    int maxValue;
    int fallback;
};

// Time zone references: 01..60; anything else has no value.
constexpr FieldRun TimeZoneRun(const char *name, int count) { return {name, count, 2, 10, 1, kTimeZoneCount, kNoValue}; }
// Fields no control shows: any decimal value of their width.
constexpr FieldRun KeptRun(const char *name, int count, int width)
{
    return {name, count, width, 10, 0, width == 1 ? 9 : 99, kNoValue};
}
// One-digit flags: set for any digit but 0; a character that is no digit is 0.
constexpr FieldRun FlagRun(const char *name, int count) { return {name, count, 1, 10, 0, 9, 0}; }
// Four check boxes as one hexadecimal digit; a character that is none is 0.
constexpr FieldRun BitsRun(const char *name) { return {name, 1, 1, 16, 0, (1 << kFlagBits) - 1, 0}; }

// The fields of `runs`, each starting where the one before ends.
template <std::size_t N>
constexpr std::array<FieldDef, N> FieldsOf(std::initializer_list<FieldRun> runs)
{
    std::array<FieldDef, N> fields{};
    std::size_t index = 0;
    int offset = 0;
    for (const FieldRun &run : runs) {
        for (int i = 0; i < run.count; ++i) {
            if (index >= N)
                throw "more fields than declared";
            fields[index++] = FieldDef{run.name, offset, run.width, run.radix, run.minValue, run.maxValue, run.fallback};
            offset += run.width;
        }
    }
    if (index != N)
        throw "fewer fields than declared";
    return fields;
}

// The holiday part of DI and DO sets (their part A): eight kept two-digit
// fields, the time zones of holiday types 1..8, eight kept two-digit fields.
inline constexpr int kHolidayPart = 0;
inline constexpr int kHolidayZoneField = 8; // field of holiday type 1
inline constexpr auto kHolidayPartFields = FieldsOf<24>(
    {KeptRun("keptBefore", 8, 2), TimeZoneRun("holidayZone", kHolidayTypeCount), KeptRun("keptAfter", 8, 2)});
inline constexpr char kHolidayPartFixedText[] = "010101010101010100000000000000000101010101010101";
// The week part (part B of DI and DO sets): the time zones of Sunday ..
// Saturday.
inline constexpr int kWeekPart = 1;
inline constexpr auto kWeekPartFields = FieldsOf<kWeekDayCount>({TimeZoneRun("weekZone", kWeekDayCount)});

// One kind of set: its group, its parts in chain order and how many sets
// the number list offers and the backup covers.
struct SetKind
{
    ParameterGroup group;
    std::array<const FieldLayout *, kSetPartCount> parts;
    // A part's record before its fields are written, when it was not read
    // (nullptr: all "0"): the fixed texts of the fields no control shows.
    std::array<const char *, kSetPartCount> fixedTexts;
    int offered;  // sets 1..offered in the number list
    int backedUp; // sets 1..backedUp in the backup

    const records::RecordShape &Shape(int part) const { return parts[std::size_t(part)]->Shape(); }
    // The part `step` reads, or -1.
    int PartOf(const ReadStep &step) const;
};

// The three parts of set `number` as one chain.
QList<ReadStep> SetReadSteps(const SetKind &kind, int number);
// Every backed-up set in turn, each its own chain.
QList<ReadStep> SetBackupSteps(const SetKind &kind);
// The 60 time zones, read only to show what each reference stands for:
// their replies are no backup lines.
QList<ReadStep> TimeZoneChoiceSteps(ParameterGroup lineGroup);

// Check boxes of a hexadecimal digit, bit 0 first, and back.
std::array<bool, kFlagBits> DigitBits(int digit);
int BitsDigit(const std::array<bool, kFlagBits> &bits);
// A flag digit: set for any digit but 0; written 1 or 0.
constexpr bool FlagSet(int digit) { return digit > 0; }
constexpr int FlagDigit(bool set) { return set ? 1 : 0; }

// What was read of a set: each part's data, or nothing.
using SetRead = std::array<std::optional<QByteArray>, kSetPartCount>;
// A part's field values to write, one per field; nothing keeps the field as
// it was read.
using PartValues = QList<std::optional<int>>;

// The write of set `number`: its parts as one chain, each part the values
// written over what was read of it (over its fixed text when it was not
// read). Nothing when a value does not fit its field or a part its record.
std::optional<WriteChain> BuildSetWrite(const SetKind &kind, int number,
                                        const std::array<PartValues, kSetPartCount> &values, const SetRead &read);

} // namespace doralix::parameters
