/*
 * Defines the timer records, their list rows, the conversion from the editor's four boxes to
 * record data, and the timer write. Rows use the bracket-row helpers with the ":", "~", ":"
 * separators. BuildTimerWrite sends the TimerFC command before the rows.
 */
#include "parameters/groups/timer_group.h"

#include "parameters/groups/bracket_rows.h"

namespace doralix::parameters {

namespace {

constexpr char16_t kSeparators[] = u":~:";
constexpr char kDefaultData[] = "00000000";
constexpr int kFieldDigits = 2;

// Four two-digit decimal fields that each accept 00..99, so a range such as 25:70 is encoded
// without complaint.
constexpr std::array kTimerFields{
    FieldDef{"fromHour", 0, 2, 10, 0, 99, kNoValue},
    FieldDef{"fromMinute", 2, 2, 10, 0, 99, kNoValue},
    FieldDef{"toHour", 4, 2, 10, 0, 99, kNoValue},
    FieldDef{"toMinute", 6, 2, 10, 0, 99, kNoValue},
};

constexpr std::array<const records::RecordShape *, 1> kRecords{&records::kTimers};
constexpr std::array<const FieldLayout *, 1> kLayouts{&kTimerLayout};

} // namespace

const FieldLayout kTimerLayout{&records::kTimers, kTimerFields};

QList<ReadStep> TimerReadSteps() { return EveryRecordReadSteps(records::kTimers, ParameterGroup::Timer); }

QString TimerRowText(int number, const QByteArray &data) { return BracketRowText(number, data, kSeparators); }

std::optional<ListRecord> TimerRowRecord(const QString &row) { return BracketRowRecord(row, kTimeFieldCount); }

std::optional<QByteArray> EditedTimerData(const std::array<QString, kTimeFieldCount> &boxes)
{
    QList<int> values;
    for (const QString &box : boxes) {
        const std::optional<int> value = DecimalValue(box);
        // A box that is not a decimal number, or is longer than two characters, refuses the whole
        // edit. Otherwise the values are encoded zero-padded, so boxes 8, 30, 17, 45 give
        // "08301745".
        if (!value || box.size() > kFieldDigits)
            return std::nullopt;
        values.append(*value);
    }
    return EncodeFields(kTimerLayout, values);
}

QStringList DefaultTimerRows() { return BracketRows(records::kTimers, kDefaultData, kSeparators); }

ListWrite BuildTimerWrite(const QStringList &rows)
{
    // Rows are parsed with TimerRowRecord before being written.
    return RowsWrite(records::kTimers, cmd::TimerFC, rows, &TimerRowRecord);
}

constexpr GroupDefinition kTimerGroup{
    .group = ParameterGroup::Timer,
    .fileName = "03.txt",
    .saveMemo = "mem_timer_save",
    .readAllButton = "btnTimer_RxAll",
    .writeAllButton = "btnTimer_TxAll",
    .tabName = "ts05",
    .readSteps = &TimerReadSteps,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
