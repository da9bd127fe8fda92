/*
 * Maps flow records to and from the Flow Process tab's comma-separated rows, and holds the
 * editor's event and action vocabularies. Reading starts with the count step, whose reply
 * CountedFlows turns into one read per flow. FlowRowText shows each record, and FlowRowRecord
 * turns a row back into a record for BuildFlowWrite. The editor fills its lists from EventTypes,
 * ActionTypes and FlowItemTexts and maps selections to field values through FlowListValue and
 * FlowListIndex. EditedFlowData then merges those values over the kept record, using the same
 * kFlowFields layout the row conversions walk.
 */
#include "parameters/groups/flow_group.h"

#include "parameters/records/factory_flows.h"
#include "shell/catalogue/text_entries.h"

namespace doralix::parameters {

namespace {

constexpr int kNumberWidth = 3;
constexpr int kCountWidth = 3;
constexpr char16_t kSeparator = u',';

// Fields lie back to back: each offset is the previous offset plus its width. The nine widths
// (2+1+2+2+2+1+2+1+3) therefore fill the 16 characters of a flow. A row is then 3 number digits, 9
// commas and 16 digits, the 28 of kFlowRowLength.
constexpr std::array kFlowFields{
    FieldDef{"eventType", 0, 2, 10, 0, 99, kNoValue},
    FieldDef{"eventModule", 2, 1, 10, 0, 9, kNoValue},
    FieldDef{"eventChannel", 3, 2, 10, 0, 99, kNoValue},
    FieldDef{"delay", 5, 2, 10, 0, 99, kNoValue},
    FieldDef{"actionType", 7, 2, 10, 0, 99, kNoValue},
    FieldDef{"actionModule", 9, 1, 10, 0, 9, kNoValue},
    FieldDef{"actionChannel", 10, 2, 10, 0, 99, kNoValue},
    FieldDef{"method", 12, 1, 10, 0, 9, kNoValue},
    FieldDef{"actionTime", 13, 3, 10, 0, 999, kNoValue},
};

constexpr std::array<const records::RecordShape *, 1> kRecords{&records::kFlows};
constexpr std::array<const FieldLayout *, 1> kLayouts{&kFlowLayout};

// FlowField values index this array directly through Field, so the enum and the array must list
// the fields in the same order and number.
static_assert(kFlowFields.size() == kFlowFieldCount);

constexpr FlowItemList Named(TextId firstEntry, int count)
{
    return FlowItemList{FlowItemList::Kind::Named, firstEntry, count};
}
// NoChoice counts as one item, shown as "[00]:". kNoItems (Empty) counts none, so FlowListValue
// gives its field 0.
constexpr FlowItemList kNoChoice{FlowItemList::Kind::NoChoice, 0, 0};
constexpr FlowItemList kNoItems{};

// Event sources.
constexpr FlowItemList kReaders = Named(text::kCardReader1, 9);
constexpr FlowItemList kKeypads = Named(text::kKeyPad1, 9);
constexpr FlowItemList kSourceModules = Named(text::kEventDiDoModule1, 9);
constexpr FlowItemList kAlarmGroups = Named(text::kAlarmGroup1, 4);
constexpr FlowItemList kKeys = Named(text::kKeystroke1, 16);
constexpr FlowItemList kInputs = Named(text::kDi1, 16);
// Reuses the input names of kInputs but offers only the first four.
constexpr FlowItemList kAlarmInputs = Named(text::kDi1, 4);
constexpr FlowItemList kControlGroups = Named(text::kControlGroup01, 16);
constexpr FlowItemList kDoors = Named(text::kEventDoor1, 4);
constexpr FlowItemList kControllerOrAll = Named(text::kEventController, 2);

// Action targets.
constexpr FlowItemList kLeds = Named(text::kOkLed, 5);
constexpr FlowItemList kColours = Named(text::kBlackBackLightedOff, 4);
constexpr FlowItemList kSounds = Named(text::kBeep, 2);
constexpr FlowItemList kAlarmSounds = Named(text::kPatrolCardAlarmSound, 7);
constexpr FlowItemList kSwitch = Named(text::kSwitchOn, 3);
constexpr FlowItemList kControllerRelays = Named(text::kControllerRelay1, 4);
constexpr FlowItemList kTargetModules = Named(text::kTargetDiDoModule1, 8);
constexpr FlowItemList kModuleRelays = Named(text::kModuleRelay1, 16);
constexpr FlowItemList kDisplays = Named(text::kKeypadReader1, 9);
constexpr FlowItemList kMessages = Named(text::kUserMessage1, 16);
constexpr FlowItemList kDataItems = Named(text::kCardSequentNumber, 13);

constexpr FlowItemList kMethods = Named(text::kFlashAllTheTime, 4);
constexpr FlowItemList kEventTypeItems = Named(text::kProximityCard, 26);
constexpr FlowItemList kActionTypeItems = Named(text::kControllerLed, 11);

// A type's name counts from the same entry as kEventTypeItems (or kActionTypeItems for Action), so
// table entry i and list item i + 1 name the same type.
constexpr FlowType Event(int offset, FlowItemList modules, FlowItemList channels)
{
    return FlowType{text::kProximityCard + offset, modules, channels};
}
constexpr FlowType Action(int offset, FlowItemList modules, FlowItemList channels)
{
    return FlowType{text::kControllerLed + offset, modules, channels};
}

// Indexed by event code - 1: codes 01 to 11 take a reader and no channel, 12 a keypad and key, 13
// to 16 a module and input, and 17 to 20 an alarm group and input. Codes 21 and 22 take only a
// control group, 23 to 25 only a door, and 26 one of the two kControllerOrAll items.
constexpr std::array kEventTypes{
    Event(0, kReaders, kNoChoice),          Event(1, kReaders, kNoChoice),
    Event(2, kReaders, kNoChoice),          Event(3, kReaders, kNoChoice),
    Event(4, kReaders, kNoChoice),          Event(5, kReaders, kNoChoice),
    Event(6, kReaders, kNoChoice),          Event(7, kReaders, kNoChoice),
    Event(8, kReaders, kNoChoice),          Event(9, kReaders, kNoChoice),
    Event(10, kReaders, kNoChoice),         Event(11, kKeypads, kKeys),
    Event(12, kSourceModules, kInputs),     Event(13, kSourceModules, kInputs),
    Event(14, kSourceModules, kInputs),     Event(15, kSourceModules, kInputs),
    Event(16, kAlarmGroups, kAlarmInputs),  Event(17, kAlarmGroups, kAlarmInputs),
    Event(18, kAlarmGroups, kAlarmInputs),  Event(19, kAlarmGroups, kAlarmInputs),
    Event(20, kNoChoice, kControlGroups),   Event(21, kNoChoice, kControlGroups),
    Event(22, kNoChoice, kDoors),           Event(23, kNoChoice, kDoors),
    Event(24, kNoChoice, kDoors),           Event(25, kNoChoice, kControllerOrAll),
};

// Action codes 10 and 11 (indexes 9 and 10) have Empty module and channel lists, so both fields
// get 0.
constexpr std::array kActionTypes{
    Action(0, kLeds, kColours),
    Action(1, kSounds, kNoChoice),
    Action(2, kAlarmSounds, kNoChoice),
    Action(3, kSwitch, kControllerRelays),
    Action(4, kTargetModules, kModuleRelays),
    Action(5, kTargetModules, kModuleRelays),
    Action(6, kTargetModules, kModuleRelays),
    Action(7, kDisplays, kMessages),
    Action(8, kDisplays, kDataItems),
    Action(9, kNoItems, kNoItems),
    Action(10, kNoItems, kNoItems),
};
// Keeps each table as long as the list that offers its types: 26 events and 11 actions.
static_assert(kEventTypes.size() == std::size_t(kEventTypeItems.count));
static_assert(kActionTypes.size() == std::size_t(kActionTypeItems.count));

const FieldDef &Field(int field) { return kFlowFields[std::size_t(field)]; }

// Pads with zeros but never cuts: Padded(7, 3) is "007", while Padded(1234, 3) stays "1234".
QString Padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

// The flows a count reply covers; nothing when the reply is no count.
std::optional<QList<ReadStep>> CountedFlows(const QByteArray &reply)
{
    // The reply must be exactly three characters and a number no higher than the last flow number.
    // For example, "034" gives the reads of flows from firstNumber up to 34.
    const std::optional<int> count = DecimalValue(QString::fromLatin1(reply));
    if (!count || reply.size() != kCountWidth || *count > records::kFlows.lastNumber)
        return std::nullopt;
    QList<ReadStep> steps;
    // A count below firstNumber gives an empty list, which still counts as a valid reply; only a
    // malformed reply gives nothing.
    for (int number = records::kFlows.firstNumber; number <= *count; ++number)
        steps.append(RecordReadStep(records::kFlows, number, ParameterGroup::Flow));
    return steps;
}

int ItemCount(const FlowItemList &list)
{
    switch (list.kind) {
    case FlowItemList::Kind::Named:
        return list.count;
    case FlowItemList::Kind::NoChoice:
        return 1;
    case FlowItemList::Kind::Empty:
        break;
    }
    return 0;
}

// The value a number field of the editor gives, when it fits the field.
std::optional<int> TypedValue(const QString &text, const FieldDef &field)
{
    // Only the upper bound is checked here; for example, "120" as a delay exceeds 99 and gives
    // nothing.
    const std::optional<int> value = DecimalValue(text);
    if (!value || *value > field.maxValue)
        return std::nullopt;
    return value;
}

} // namespace

const FieldLayout kFlowLayout{&records::kFlows, kFlowFields};

int FlowFieldWidth(FlowField field) { return Field(field).width; }

QList<ReadStep> FlowReadSteps()
{
    // A single step: the count reply decides every further read through CountedFlows.
    return {CountingStep(QByteArray(cmd::FlowMB), kCountWidth, &CountedFlows, ParameterGroup::Flow)};
}

QString FlowRowText(int number, const QByteArray &data)
{
    // The data is cut by each field's offset and width. Data shorter than 16 characters therefore
    // yields a row shorter than 28, which FlowRowRecord refuses.
    QString row = Padded(number, kNumberWidth);
    for (const FieldDef &field : kFlowFields)
        row += kSeparator + QString::fromLatin1(data.mid(field.offset, field.width));
    return row;
}

std::optional<ListRecord> FlowRowRecord(const QString &row)
{
    if (row.size() != kFlowRowLength)
        return std::nullopt;
    const std::optional<int> number = DecimalValue(QStringView(row).left(kNumberWidth));
    if (!number)
        return std::nullopt;
    QByteArray data;
    int position = kNumberWidth;
    // Trace for "002,02,9,...": position 3 must be a comma and the next 2 characters are the event
    // type. Position then moves to 6 for the next comma, and so on. The commas are dropped,
    // leaving the 16 data characters.
    for (const FieldDef &field : kFlowFields) {
        if (row[position] != kSeparator)
            return std::nullopt;
        data += row.mid(position + 1, field.width).toLatin1();
        position += 1 + field.width;
    }
    return ListRecord{*number, data};
}

// Keeps everything from the first comma on, so only the number changes: ("005,02,...", 1) gives
// "001,02,...".
QString RenumberedFlowRow(const QString &row, int number) { return Padded(number, kNumberWidth) + row.mid(kNumberWidth); }

QStringList DefaultFlowRows()
{
    QStringList rows;
    // The factory rows are taken as they stand; nothing here checks them against FlowRowRecord.
    for (const char *row : records::kFactoryFlowRows)
        rows.append(QLatin1String(row));
    return rows;
}

ListWrite BuildFlowWrite(const QStringList &rows)
{
    // Opens with the same command as kFlowGroup's restoreOpening, so a list write and a file
    // restore both start from an emptied table.
    return RowsWrite(records::kFlows, cmd::FlowMC, rows, &FlowRowRecord, true);
}

std::span<const FlowType> EventTypes() { return kEventTypes; }

std::span<const FlowType> ActionTypes() { return kActionTypes; }

const FlowItemList &EventTypeItems() { return kEventTypeItems; }

const FlowItemList &ActionTypeItems() { return kActionTypeItems; }

const FlowItemList &ActionMethods() { return kMethods; }

QStringList FlowItemTexts(const FlowItemList &list, int codeWidth, const std::function<QString(TextId)> &text)
{
    // NoChoice ignores codeWidth: its one item is always "[00]:", and an Empty list gives no
    // items. For example, with codeWidth 2, item 0 of kReaders is "[01]:" plus its name.
    if (list.kind == FlowItemList::Kind::NoChoice)
        return {QStringLiteral("[00]:")};
    QStringList items;
    for (int index = 0; index < ItemCount(list); ++index)
        items.append(QLatin1Char('[') + Padded(index + 1, codeWidth) + QStringLiteral("]:") + text(list.firstEntry + index));
    return items;
}

int FlowListValue(const FlowItemList *list, int index)
{
    // Checked in this order: an unknown list first, then a list without items (0 whatever is
    // selected), then the selection. For example, index 2 of kReaders gives 3, and index -1 gives
    // kNoValue.
    if (!list)
        return kNoValue;
    if (ItemCount(*list) == 0)
        return 0;
    return index >= 0 && index < ItemCount(*list) ? index + 1 : kNoValue;
}

int FlowListIndex(const FlowItemList *list, int value)
{
    // Reverses FlowListValue for a selection: value 3 gives index 2, while 0, a value past the
    // item count or a null list gives -1.
    return list && value >= 1 && value <= ItemCount(*list) ? value - 1 : -1;
}

std::optional<QByteArray> EditedFlowData(const QByteArray &kept, const FlowEditorValues &editor, TextId *problem)
{
    // The delay is checked before the time, so when both are out of range `problem` names the
    // delay.
    const std::optional<int> delay = TypedValue(editor.delay, Field(kDelayField));
    const std::optional<int> time = TypedValue(editor.time, Field(kActionTimeField));
    if (!delay || !time) {
        *problem = !delay ? text::kDelayOutOfRange : text::kActionTimeOutOfRange;
        return std::nullopt;
    }
    // The list values at the delay and time slots of editor.lists are replaced by the typed
    // numbers. `kept` is padded with '0' or cut to the layout's length first, so a short record
    // still gives a full flow.
    QList<std::optional<int>> values;
    for (int index = 0; index < kFlowFieldCount; ++index) {
        const int value = index == kDelayField       ? *delay
                          : index == kActionTimeField ? *time
                                                      : editor.lists[std::size_t(index)];
        // Each kNoValue becomes an empty optional, the mark that keeps that field's characters
        // from `kept`.
        values.append(value == kNoValue ? std::nullopt : std::optional<int>(value));
    }
    // A list value always fits its field: no list has more items than its
    // field can number.
    return EncodeFieldsOver(kFlowLayout, kept.leftJustified(kFlowLayout.Length(), '0', true), values);
}

// restoreOpening makes RestoreCommands put the table-emptying command before the file's lines, and
// layouts exposes the nine flow fields.
constexpr GroupDefinition kFlowGroup{
    .group = ParameterGroup::Flow,
    .fileName = "08.txt",
    .saveMemo = "mem_flow_save",
    .readAllButton = "btnFlow_RxAll",
    .writeAllButton = "btnFlow_TxAll",
    .tabName = "ts10",
    .readSteps = &FlowReadSteps,
    .restoreOpening = cmd::FlowMC,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
