/*
 * Defines the time zone records, their list rows and their write. A read runs every timer record
 * first, tagged with this group but passed false, and then every time zone. Rows are formatted and
 * parsed by the bracket-row helpers with comma separators. BuildTimeZoneWrite turns rows into a
 * write that begins with the TimeZoneFF command. EditedTimeZoneData and PeriodItemText serve the
 * editor's three period lists.
 */
#include "parameters/groups/time_zone_group.h"

#include "parameters/groups/bracket_rows.h"
#include "parameters/groups/timer_group.h"

namespace doralix::parameters {

namespace {

constexpr char16_t kSeparators[] = u",,";
constexpr char kDefaultData[] = "000000";
constexpr char kEmptyPeriodRange[] = "00000000";
constexpr char kWholeDayRange[] = "00002359";
constexpr int kPeriodWidth = 2;

// Three two-digit decimal periods at offsets 0, 2 and 4, accepted from kEmptyPeriod through
// kWholeDayPeriod; any other text has no value.
constexpr std::array kTimeZoneFields{
    FieldDef{"period1", 0, 2, 10, kEmptyPeriod, kWholeDayPeriod, kNoValue},
    FieldDef{"period2", 2, 2, 10, kEmptyPeriod, kWholeDayPeriod, kNoValue},
    FieldDef{"period3", 4, 2, 10, kEmptyPeriod, kWholeDayPeriod, kNoValue},
};

constexpr std::array<const records::RecordShape *, 2> kRecords{&records::kTimers, &records::kTimeZones};
constexpr std::array<const FieldLayout *, 1> kLayouts{&kTimeZoneLayout};

} // namespace

const FieldLayout kTimeZoneLayout{&records::kTimeZones, kTimeZoneFields};

QList<ReadStep> TimeZoneReadSteps()
{
    // The timers only fill the period lists; the time zones are the lines.
    return EveryRecordReadSteps(records::kTimers, ParameterGroup::TimeZone, false)
           + EveryRecordReadSteps(records::kTimeZones, ParameterGroup::TimeZone);
}

QString TimeZoneRowText(int number, const QByteArray &data) { return BracketRowText(number, data, kSeparators); }

// A row must carry exactly kPeriodCount values to parse as a time zone.
std::optional<ListRecord> TimeZoneRowRecord(const QString &row) { return BracketRowRecord(row, kPeriodCount); }

QByteArray EditedTimeZoneData(const QByteArray &current, const std::array<int, kPeriodCount> &chosen)
{
    QByteArray data;
    for (int period = 0; period < kPeriodCount; ++period) {
        const int value = chosen[std::size_t(period)];
        // Unchosen periods copy their two bytes from `current`; chosen ones are zero-padded. For
        // example, "053100" with {kNoValue, 7, kNoValue} gives "05" + "07" + "00" = "050700".
        data += value == kNoValue ? current.mid(period * kPeriodWidth, kPeriodWidth)
                                  : QByteArray::number(value).rightJustified(kPeriodWidth, '0');
    }
    return data;
}

QString PeriodItemText(int value, const QByteArray &timerData)
{
    // Values 00 and 31 refer to no timer, so they show fixed ranges and ignore `timerData`.
    if (value == kEmptyPeriod)
        return TimerRowText(value, kEmptyPeriodRange);
    if (value == kWholeDayPeriod)
        return TimerRowText(value, kWholeDayRange);
    return TimerRowText(value, timerData);
}

QStringList DefaultTimeZoneRows() { return BracketRows(records::kTimeZones, kDefaultData, kSeparators); }

ListWrite BuildTimeZoneWrite(const QStringList &rows)
{
    // Rows are parsed with TimeZoneRowRecord, so they must be time zone rows to be written.
    return RowsWrite(records::kTimeZones, cmd::TimeZoneFF, rows, &TimeZoneRowRecord);
}

constexpr GroupDefinition kTimeZoneGroup{
    .group = ParameterGroup::TimeZone,
    .fileName = "04.txt",
    .saveMemo = "mem_timezone_save",
    .readAllButton = "btnTimezone_RxAll",
    .writeAllButton = "btnTimezone_TxAll",
    .tabName = "ts06",
    .readSteps = &TimeZoneReadSteps,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
