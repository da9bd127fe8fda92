/*
 * Converts between the elevator floor records and the Elevator tab's rows. Reads take every floor
 * record, and ElevatorRowText shows each one. AllowedFloors and EditedElevatorRow let an edit
 * change a row's floor characters while its two-digit set number stays. ElevatorRowRecord turns
 * each row back into a record for the write.
 */
#include "parameters/groups/elevator_group.h"

namespace doralix::parameters {

namespace {

constexpr int kNumberWidth = 2;
constexpr QChar kSeparator = u',';
constexpr int kPrefixLength = kNumberWidth + 1; // "03,"
// A row is 67 characters, "03," then one per floor. Any other length is refused by
// ElevatorRowRecord and allows no floor in AllowedFloors.
constexpr int kRowLength = kPrefixLength + kFloorCount;
constexpr char kAllowed = '1';
constexpr char kNotAllowed = '0';

constexpr std::array<const records::RecordShape *, 1> kRecords{&records::kElevatorFloors};

} // namespace

QList<ReadStep> ElevatorReadSteps()
{
    return EveryRecordReadSteps(records::kElevatorFloors, ParameterGroup::Elevator);
}

QString ElevatorRowText(int number, const QByteArray &data)
{
    return QStringLiteral("%1").arg(number, kNumberWidth, 10, QLatin1Char('0')) + kSeparator + QString::fromLatin1(data);
}

std::optional<ListRecord> ElevatorRowRecord(const QString &row)
{
    if (row.size() != kRowLength)
        return std::nullopt;
    ListRecord record;
    record.number = DecimalOr(row.left(kNumberWidth).toLatin1(), -1);
    record.data = row.mid(kPrefixLength).toLatin1();
    return record;
}

FloorSet AllowedFloors(const QString &row)
{
    FloorSet floors;
    if (row.size() != kRowLength)
        return floors;
    for (int floor = 0; floor < kFloorCount; ++floor)
        floors[std::size_t(floor)] = row[kPrefixLength + floor] == QLatin1Char(kAllowed);
    return floors;
}

QString EditedElevatorRow(const QString &row, const FloorSet &floors)
{
    // Only the two number characters survive. The comma and all 64 floor characters are rebuilt
    // from `floors`.
    QString edited = row.left(kNumberWidth) + kSeparator;
    for (int floor = 0; floor < kFloorCount; ++floor)
        edited += QLatin1Char(floors[std::size_t(floor)] ? kAllowed : kNotAllowed);
    return edited;
}

ListWrite BuildElevatorWrite(const QStringList &rows)
{
    return RowsWrite(records::kElevatorFloors, {}, rows, &ElevatorRowRecord);
}

// Without a restoreOpening, RestoreCommands sends the file's lines alone.
constexpr GroupDefinition kElevatorGroup{
    .group = ParameterGroup::Elevator,
    .fileName = "10.txt",
    .saveMemo = "mem_elevator_save",
    .readAllButton = "btnElevator_RxAll",
    .writeAllButton = "btnElevator_TxAll",
    .tabName = "ts11",
    .readSteps = &ElevatorReadSteps,
    .records = kRecords,
};

} // namespace doralix::parameters
