/*
 * Builds the Elevator tab on ListTab: the data panel holds one check box per floor, sixteen to a
 * column, and the tab supplies the elevator hooks that the list machinery calls. A read reply
 * becomes a row text, a selected row loads its allowed floors into the boxes, an edit turns the
 * boxes back into a row, and the rows as a whole become the write.
 */
#include "parameters/window/elevator_tab.h"

#include "parameters/window/item_row.h"

#include <QCheckBox>
#include <QGridLayout>

namespace doralix::parameters {

namespace {

constexpr ListTabNames kNames{
    .list = "lv_elevator",
    .viewPanel = "pnlView_elevator",
    .dataPanel = "pnlData_elevator2",
    .get = "btnElevator_GetElevator",
    .set = "btnElevator_SetElevator",
    .defaultButton = "btnDefault_elevator",
    .edit = "btnEdit_elevator",
    .ok = "btnOK_elevator",
    .cancel = "btnCancel_elevator",
    .listWidth = 490,
    .hasDefault = false,
    // Kept with the list's buttons, hidden: the floor sets are a fixed list.
    .add = "btnAdd_elevator",
    .del = "btnDel_elevator",
    .addsRows = false,
};

constexpr int kFloorsPerColumn = 16;
constexpr int kFloorBoxWidth = 80;
constexpr int kFloorBoxHeight = 24;
constexpr int kSetNumberWidth = 2;

} // namespace

ElevatorTab::ElevatorTab(ParameterHost &host, QWidget *parent) : ListTab(host, kElevatorGroup, kNames, parent)
{
    auto *grid = new QGridLayout(DataPanel());
    for (int floor = 1; floor <= kFloorCount; ++floor) {
        // Floor 7 gets the caption and name suffix "007".
        auto *box = new QCheckBox(ZeroPadded(floor, 3), DataPanel());
        box->setObjectName(QStringLiteral("chkFloor") + ZeroPadded(floor, 3));
        box->setToolTip(ZeroPadded(floor));
        box->setFixedSize(kFloorBoxWidth, kFloorBoxHeight);
        // Fills columns top to bottom: floor 17 goes to row 0, column 1.
        grid->addWidget(box, (floor - 1) % kFloorsPerColumn, (floor - 1) / kFloorsPerColumn);
        m_floors[std::size_t(floor - 1)] = box;
    }
}

QString ElevatorTab::RowOfRead(const ReadStep &step, const QByteArray &reply) const
{
    return ElevatorRowText(step.number, reply);
}

void ElevatorTab::LoadRow(const QString &row)
{
    // A row that ElevatorRowRecord rejects leaves the boxes showing the previous row.
    if (!ElevatorRowRecord(row))
        return;
    const FloorSet floors = AllowedFloors(row);
    for (int floor = 0; floor < kFloorCount; ++floor)
        m_floors[std::size_t(floor)]->setChecked(floors[std::size_t(floor)]);
}

std::optional<QString> ElevatorTab::EditedRow(const QString &row, QString *) const
{
    // Reads each box into a FloorSet, floor 1 at index 0, and lets EditedElevatorRow rebuild the
    // row from it; its result, empty or not, is passed on unchanged.
    FloorSet floors;
    for (int floor = 0; floor < kFloorCount; ++floor)
        floors[std::size_t(floor)] = m_floors[std::size_t(floor)]->isChecked();
    return EditedElevatorRow(row, floors);
}

ListWrite ElevatorTab::BuildWrite(const QStringList &rows) const { return BuildElevatorWrite(rows); }

// The row's position in the list, two digits from "00".
QString ElevatorTab::WriteProgress(int index, int) const { return ZeroPadded(index); }

// The label is the row's first two characters.
QString ElevatorTab::RowLabel(const QString &row) const { return row.left(kSetNumberWidth); }

QWidget *ElevatorTab::FirstEditor() const { return m_floors[0]; }

} // namespace doralix::parameters
