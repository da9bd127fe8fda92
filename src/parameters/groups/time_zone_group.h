#pragma once
// The time zone group (file "04.txt"): 60 time zones "FD" + nn, each three
// period values of two digits. A period value is 00 (no period), a timer
// number 01..30 or 31 (the whole day). The TimeZone tab reads the 30 timers
// first, only to show what each period value refers to, then the time zones;
// only the time zones become backup lines. Its write opens with "FF" and
// then writes every row ("[12] 05,31,00").

#include "parameters/core/list_write.h"
#include "parameters/groups/group_definition.h"

#include <QStringList>
#include <array>

namespace doralix::parameters {

extern const GroupDefinition kTimeZoneGroup;

inline constexpr int kPeriodCount = 3;
inline constexpr int kEmptyPeriod = 0;
inline constexpr int kWholeDayPeriod = 31;
// Values 00..31 of the three periods; any other text decodes as kNoValue.
extern const FieldLayout kTimeZoneLayout;

QList<ReadStep> TimeZoneReadSteps();

// The list row of time zone `number` ("[12] 05,31,00").
QString TimeZoneRowText(int number, const QByteArray &data);
// The number and data of a row; nothing when it is not a time zone row.
std::optional<ListRecord> TimeZoneRowRecord(const QString &row);
// The data after an edit: each period the value chosen for it, or, where
// nothing is chosen (kNoValue), the value `current` holds, as it stands.
QByteArray EditedTimeZoneData(const QByteArray &current, const std::array<int, kPeriodCount> &chosen);
// What period `value` refers to, as the period lists show it:
// "[00] 00:00~00:00", a timer as its row with `timerData`, "[31] 00:00~23:59".
QString PeriodItemText(int value, const QByteArray &timerData = {});
// [01] 00,00,00 .. [60] 00,00,00.
QStringList DefaultTimeZoneRows();
// "FF", then each row as the write of its time zone.
ListWrite BuildTimeZoneWrite(const QStringList &rows);

} // namespace doralix::parameters
