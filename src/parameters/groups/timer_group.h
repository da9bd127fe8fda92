#pragma once
// The timer group (file "03.txt"): 30 timers "FA" + nn, each a daily range
// hhmmhhmm (from hour, from minute, to hour, to minute). The Timer tab lists
// one row per timer read ("[07] 08:30~17:45", the data as the controller
// returned it); its write opens with "FC" and then writes every row.

#include "parameters/core/list_write.h"
#include "parameters/groups/group_definition.h"

#include <QStringList>
#include <array>

namespace doralix::parameters {

extern const GroupDefinition kTimerGroup;

inline constexpr int kTimeFieldCount = 4;
// The four two-digit fields of a timer, 00..99 each (hours and minutes are
// the controller's to judge).
extern const FieldLayout kTimerLayout;

QList<ReadStep> TimerReadSteps();

// The list row of timer `number` ("[07] 08:30~17:45").
QString TimerRowText(int number, const QByteArray &data);
// The number and data of a row; nothing when it is not a timer row.
std::optional<ListRecord> TimerRowRecord(const QString &row);
// The data the four editor boxes give: each one or two digits ("8" is 08);
// nothing when a box is empty or holds anything else.
std::optional<QByteArray> EditedTimerData(const std::array<QString, kTimeFieldCount> &boxes);
// [01] 00:00~00:00 .. [30] 00:00~00:00.
QStringList DefaultTimerRows();
// "FC", then each row as the write of its timer.
ListWrite BuildTimerWrite(const QStringList &rows);

} // namespace doralix::parameters
