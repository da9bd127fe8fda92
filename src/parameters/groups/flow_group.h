#pragma once
// The flow group (file "08.txt"): the controller's event-to-action table.
// "MB" answers how many flows there are; "MD" + nnn reads flow nnn, 16
// digits: event type, source module and channel, delay, action type, target
// module and channel, method and time. The Flow Process tab lists one row
// per flow ("002,02,9,00,00,01,1,03,3,002"); its write opens with "MC",
// which empties the table, and writes the rows as flows 001, 002, ... in
// list order. The event and action vocabularies are data here, each item
// named by a catalogue entry.

#include "parameters/core/list_write.h"
#include "parameters/groups/group_definition.h"
#include "shell/catalogue/text_id.h"

#include <QStringList>
#include <array>
#include <functional>

namespace doralix::parameters {

extern const GroupDefinition kFlowGroup;

// The nine fields of a flow, in record order.
enum FlowField : int {
    kEventTypeField,
    kEventModuleField,
    kEventChannelField,
    kDelayField,
    kActionTypeField,
    kActionModuleField,
    kActionChannelField,
    kMethodField,
    kActionTimeField,
    kFlowFieldCount,
};
extern const FieldLayout kFlowLayout;
// Digits of each field (1, 2 or 3).
int FlowFieldWidth(FlowField field);

inline constexpr int kFlowRowLength = 28;

// "MB", whose three-digit count gives the reads of flows 001 to the count.
QList<ReadStep> FlowReadSteps();

// The list row of flow `number`: its three-digit number and the fields
// separated by commas, as the data holds them.
QString FlowRowText(int number, const QByteArray &data);
// The number and data of a row of the list; nothing when it is not a row of
// 28 characters with its commas in place and a number.
std::optional<ListRecord> FlowRowRecord(const QString &row);
// `row` numbered `number` instead (the rest as it is).
QString RenumberedFlowRow(const QString &row, int number);
// The 34 flows a new table starts from.
QStringList DefaultFlowRows();
// "MC", then the rows as flows 001, 002, ... in list order; a row the
// controller refuses leaves its number to the next one.
ListWrite BuildFlowWrite(const QStringList &rows);

// One drop-down list of the editor: named items whose codes count from 1
// (item k: catalogue entry firstEntry + k - 1), the single item "[00]:"
// where there is no meaningful choice, or no items at all.
struct FlowItemList
{
    enum class Kind { Named, NoChoice, Empty };
    Kind kind = Kind::Empty;
    TextId firstEntry = 0;
    int count = 0;
};
// An event type or an action type: its name and the lists of its source or
// target module and channel. The type's code is its index + 1.
struct FlowType
{
    TextId name;
    FlowItemList modules;
    FlowItemList channels;
};
std::span<const FlowType> EventTypes();  // 01..26
std::span<const FlowType> ActionTypes(); // 01..11
// The lists of the types themselves, and of the action methods (1..4).
const FlowItemList &EventTypeItems();
const FlowItemList &ActionTypeItems();
const FlowItemList &ActionMethods();

// The item texts "[" + code + "]:" + name, the code with `codeWidth` digits
// and the name looked up by `text` in the current language.
QStringList FlowItemTexts(const FlowItemList &list, int codeWidth, const std::function<QString(TextId)> &text);
// The field value a list gives: its item index + 1; 0 for a list without
// items; kNoValue (keep the value read) when no item of a list that has
// items is selected, or when `list` is unknown (a type no table covers).
int FlowListValue(const FlowItemList *list, int index);
// The item index that stands for a field value read; -1 (no selection)
// when the list has no item for it.
int FlowListIndex(const FlowItemList *list, int value);

// What the editor holds: each list field's value (as FlowListValue gives
// it; the delay and time entries are not used), the delay and the time as
// typed.
struct FlowEditorValues
{
    std::array<int, kFlowFieldCount> lists{};
    QString delay;
    QString time;
};
// The flow the editor gives for a row that held `kept`: a list field of
// kNoValue keeps its characters from `kept`. Nothing, with `problem` set to
// the message, when the delay is not a number from 0 to 99 or the time not
// one from 0 to 999.
std::optional<QByteArray> EditedFlowData(const QByteArray &kept, const FlowEditorValues &editor, TextId *problem);

} // namespace doralix::parameters
