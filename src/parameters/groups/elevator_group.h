#pragma once
// The elevator group (file "10.txt"): 64 floor sets "EE" + nn, each 64
// characters, one per floor from floor 1 to floor 64, "1" where the floor is
// allowed. The Elevator tab lists one row per set read, nn + "," + the 64
// characters as the controller returned them; its write sends every row
// back under the set number the row begins with, with no opening command.

#include "parameters/core/list_write.h"
#include "parameters/groups/group_definition.h"

#include <QStringList>
#include <bitset>

namespace doralix::parameters {

extern const GroupDefinition kElevatorGroup;

inline constexpr int kFloorCount = 64;
using FloorSet = std::bitset<kFloorCount>; // bit j - 1 stands for floor j

QList<ReadStep> ElevatorReadSteps();

// The list row of set `number` ("03,1011...").
QString ElevatorRowText(int number, const QByteArray &data);
// The number and data of a row; nothing when the row is not exactly as long
// as a set's row. A number that is not two digits reads as -1, which no set
// has, so such a row is never written under another set's number.
std::optional<ListRecord> ElevatorRowRecord(const QString &row);
// The floors a row allows: those whose character is "1". A row that is not
// a set's row allows none.
FloorSet AllowedFloors(const QString &row);
// The row after an edit: its set number as it stands, each floor "1" where
// allowed, "0" otherwise.
QString EditedElevatorRow(const QString &row, const FloorSet &floors);
// Each row as the write of its set.
ListWrite BuildElevatorWrite(const QStringList &rows);

} // namespace doralix::parameters
