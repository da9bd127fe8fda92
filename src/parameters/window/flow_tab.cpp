/*
 * Builds and runs the editor of one flow on the flow list tab: a form of nine rows, seven combo
 * boxes and two digit edits, where the event and action type boxes decide what the module and
 * channel boxes list. Loading a row decodes its record, selects each field's item and refills the
 * dependent lists, event side first and then action side. Ok turns the editor's choices back into
 * record data through EditedFlowData, starting from data the row already holds. m_loading is
 * raised during the editor's own changes, so the type boxes' change signals do not reset lists
 * that a load is still filling.
 */
#include "parameters/window/flow_tab.h"

#include "parameters/window/item_row.h"
#include "parameters/window/value_box.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace doralix::parameters {

namespace {

// Object names of the shared list tab's controls; any field of ListTabNames not named here keeps
// the default that the struct declares.
constexpr ListTabNames kNames{
    .list = "lv_flow",
    .viewPanel = "pnlView_flow",
    .dataPanel = "pnlData_flow2",
    .get = "btnFlow_GetFlow",
    .set = "btnFlow_SetFlow",
    .defaultButton = "btnDefault_flow",
    .edit = "btnEdit_flow",
    .ok = "btnOK_flow",
    .cancel = "btnCancel_flow",
    .add = "btnAdd_flow",
    .del = "btnDel_flow",
};

// One control of the editor: its object name, its label's and its caption.
struct EditorControl
{
    const char *name;
    const char *label;
    // Catalogue id of the label's text, set again in the current language by ApplyEditorCaptions.
    TextId caption;
};

// Indexed by field number in the constructor and in ApplyEditorCaptions, so the order must follow
// the FlowField numbering.
constexpr std::array<EditorControl, kFlowFieldCount> kControls{{
    {"cmbEventTypeNo", "lblEventTypeNo", text::kEventTypeNo},
    {"cmbEventID", "lblEventID", text::kEventId},
    {"cmbEventCH", "lblEventCH", text::kEventCh},
    {"edtDelayTime", "lblDelayTime", text::kDelayTime},
    {"cmbActionTypeNo", "lblActionTypeNo", text::kActionTypeNo},
    {"cmbActionID", "lblActionID", text::kActionId},
    {"cmbActionCH", "lblActionCH", text::kActionCh},
    {"cmbActionMethod", "lblActionMethod", text::kActionMethod},
    {"edtActionTime", "lblActionTime", text::kActionTime},
}};

// Fixed width in pixels of every combo box in the editor.
constexpr int kListWidth = 260;
// One digit more than the field holds: a value too large can be typed, and
// Ok says why it cannot be taken.
constexpr int kDelayDigits = 3;
constexpr int kTimeDigits = 4;

// The two fields typed as numbers; every other field is a combo box backed by an item list, and
// m_boxes stays nullptr at these two.
bool IsNumberField(int field) { return field == kDelayField || field == kActionTimeField; }

// Shows a field's stored digits as a plain number when DecimalValue can read them, so stored "007"
// would show as "7". Digits it cannot read are shown exactly as stored rather than dropped.
QString ShownNumber(const QByteArray &digits)
{
    const std::optional<int> value = DecimalValue(QString::fromLatin1(digits));
    return value ? QString::number(*value) : QString::fromLatin1(digits);
}

} // namespace

// Builds one form row per field and then connects the two type boxes. EventTypeChanged runs once
// before the connections, so the module, channel and method boxes match the first event and action
// types from the start.
FlowTab::FlowTab(ParameterHost &host, QWidget *parent) : ListTab(host, kFlowGroup, kNames, parent)
{
    auto *layout = new QFormLayout(DataPanel());
    for (int field = 0; field < kFlowFieldCount; ++field) {
        const EditorControl &control = kControls[std::size_t(field)];
        auto *label = new QLabel(DataPanel());
        label->setObjectName(QLatin1String(control.label));
        m_labels[std::size_t(field)] = label;
        // The number fields get digit edits and leave m_boxes empty at their index; EditedData and
        // ApplyEditorCaptions rely on that gap.
        QWidget *editor = nullptr;
        if (field == kDelayField) {
            editor = m_delay = NewDigitsEdit(QLatin1String(control.name), QString(), kDelayDigits, DataPanel());
        } else if (field == kActionTimeField) {
            editor = m_time = NewDigitsEdit(QLatin1String(control.name), QString(), kTimeDigits, DataPanel());
        } else {
            auto *box = new QComboBox(DataPanel());
            box->setObjectName(QLatin1String(control.name));
            box->setFixedWidth(kListWidth);
            m_boxes[std::size_t(field)] = box;
            editor = box;
        }
        layout->addRow(label, editor);
    }
    // Only the type and method lists are fixed. The module and channel lists are set later by the
    // type handlers and point into the FlowType that is chosen.
    m_lists[kEventTypeField] = &EventTypeItems();
    m_lists[kActionTypeField] = &ActionTypeItems();
    m_lists[kMethodField] = &ActionMethods();
    for (FlowField field : {kEventTypeField, kActionTypeField, kMethodField})
        Fill(field, m_lists[field]);
    EventTypeChanged();
    // Changes made by a load or by the handlers run while m_loading is set and are skipped here.
    // Otherwise a fresh EventTypeChanged would clear the delay and reset the action type that the
    // load had just selected.
    connect(m_boxes[kEventTypeField], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            EventTypeChanged();
    });
    connect(m_boxes[kActionTypeField], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ActionTypeChanged();
    });
}

// Only the event type label gets a colon. Item texts are rewritten in place by index instead of
// being refilled, so each box keeps its selection; the loop stops at the shorter of the two
// counts.
void FlowTab::ApplyEditorCaptions()
{
    for (int field = 0; field < kFlowFieldCount; ++field) {
        const TextId caption = kControls[std::size_t(field)].caption;
        m_labels[std::size_t(field)]->setText(field == kEventTypeField ? TextWithColon(caption) : Text(caption));
        QComboBox *box = m_boxes[std::size_t(field)];
        const FlowItemList *list = m_lists[std::size_t(field)];
        if (!box || !list)
            continue;
        const QStringList items = FlowItemTexts(*list, FlowFieldWidth(FlowField(field)), CurrentText);
        for (int index = 0; index < items.size() && index < box->count(); ++index)
            box->setItemText(index, items[index]);
    }
}

// Replaces a box's items with the texts of `list` and selects the first one, or selects none when
// the list is null or empty. The placeholder is cleared so that no read value from an earlier row
// stays visible. m_loading is saved and restored rather than reset, so a Fill inside a load leaves
// the load's flag raised while clear and addItems emit their index changes.
void FlowTab::Fill(FlowField field, const FlowItemList *list)
{
    QComboBox *box = m_boxes[field];
    const bool loading = m_loading;
    m_loading = true;
    m_lists[field] = list;
    box->clear();
    box->setPlaceholderText(QString());
    if (list)
        box->addItems(FlowItemTexts(*list, FlowFieldWidth(field), CurrentText));
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    m_loading = loading;
}

// The box index is used directly as an index into EventTypes(), so the event type items must list
// the types in that order. A new event type clears the delay, refills the event module and channel
// lists, and returns the action type to its first item.
void FlowTab::EventTypeChanged()
{
    const int type = m_boxes[kEventTypeField]->currentIndex();
    const FlowType *event = type >= 0 ? &EventTypes()[std::size_t(type)] : nullptr;
    m_delay->clear();
    Fill(kEventModuleField, event ? &event->modules : nullptr);
    Fill(kEventChannelField, event ? &event->channels : nullptr);
    const bool loading = m_loading;
    // The flag silences the action box's own signal, so ActionTypeChanged runs once, by the
    // explicit call below, instead of twice.
    m_loading = true;
    m_boxes[kActionTypeField]->setCurrentIndex(0);
    m_loading = loading;
    ActionTypeChanged();
}

// Same index rule as the event side, with ActionTypes(). The method box goes back to its first
// item, or to no item when no action type is chosen, and the time edit is cleared.
void FlowTab::ActionTypeChanged()
{
    const int type = m_boxes[kActionTypeField]->currentIndex();
    const FlowType *action = type >= 0 ? &ActionTypes()[std::size_t(type)] : nullptr;
    m_boxes[kMethodField]->setCurrentIndex(action ? 0 : -1);
    m_time->clear();
    Fill(kActionModuleField, action ? &action->modules : nullptr);
    Fill(kActionChannelField, action ? &action->channels : nullptr);
}

void FlowTab::Select(FlowField field, int value)
{
    // A value no item stands for selects nothing and is shown as read; Ok
    // keeps it unless an item is chosen.
    const FieldDef &def = kFlowLayout.fields[std::size_t(field)];
    // FlowListIndex looks the value up in the list the box holds right now, so the module and
    // channel lists must be filled by their type handler before this call.
    ShowReadValue(m_boxes[field], FlowListIndex(m_lists[field], value), m_shown.mid(def.offset, def.width));
}

QString FlowTab::RowOfRead(const ReadStep &step, const QByteArray &reply) const { return FlowRowText(step.number, reply); }

// A step that is not a flow record counts as shown only when it is counted and its reply was
// accepted; nothing from the reply is displayed.
bool FlowTab::ShowOtherRead(const ReadStep &step, bool accepted, const QByteArray &) { return step.counted && accepted; }

QStringList FlowTab::DefaultRows() const { return DefaultFlowRows(); }

// Order matters. Each type is selected and its handler run before the module, channel and method
// selections, because those look up lists that the handler fills. The handler also clears the
// delay or time edit, so those are written after it. A row whose record or fields do not decode
// leaves the editor unchanged, m_shown included.
void FlowTab::LoadRow(const QString &row)
{
    const std::optional<ListRecord> record = FlowRowRecord(row);
    const auto values = record ? DecodeFields(kFlowLayout, record->data) : std::nullopt;
    if (!values)
        return;
    m_loading = true;
    // Kept for Select's display of unlisted values and as the base data of a row added with Add.
    m_shown = record->data;
    Select(kEventTypeField, (*values)[kEventTypeField]);
    EventTypeChanged();
    Select(kEventModuleField, (*values)[kEventModuleField]);
    Select(kEventChannelField, (*values)[kEventChannelField]);
    m_delay->setText(ShownNumber(record->data.mid(kFlowLayout.fields[kDelayField].offset, FlowFieldWidth(kDelayField))));
    Select(kActionTypeField, (*values)[kActionTypeField]);
    ActionTypeChanged();
    for (FlowField field : {kActionModuleField, kActionChannelField, kMethodField})
        Select(field, (*values)[field]);
    m_time->setText(
        ShownNumber(record->data.mid(kFlowLayout.fields[kActionTimeField].offset, FlowFieldWidth(kActionTimeField))));
    // Set to false here rather than restored, since LoadRow is not called from inside another
    // load.
    m_loading = false;
}

// Gathers the value of each list field, skipping the two number fields, plus both edit texts, and
// leaves it to EditedFlowData to merge them into `kept`. On refusal, the catalogue text for the
// refusal id becomes `problem`.
std::optional<QByteArray> FlowTab::EditedData(const QByteArray &kept, QString *problem) const
{
    FlowEditorValues editor;
    for (int field = 0; field < kFlowFieldCount; ++field) {
        if (!IsNumberField(field))
            editor.lists[std::size_t(field)] =
                FlowListValue(m_lists[std::size_t(field)], m_boxes[std::size_t(field)]->currentIndex());
    }
    editor.delay = m_delay->text();
    editor.time = m_time->text();
    TextId refusal = 0;
    const std::optional<QByteArray> data = EditedFlowData(kept, editor, &refusal);
    if (!data)
        *problem = Text(refusal);
    return data;
}

std::optional<QString> FlowTab::EditedRow(const QString &row, QString *problem) const
{
    const std::optional<ListRecord> record = FlowRowRecord(row);
    // A row the editor could not show stays as it is.
    if (!record)
        return row;
    const std::optional<QByteArray> data = EditedData(record->data, problem);
    if (!data)
        return std::nullopt;
    // The record keeps its own number, so editing never renumbers a flow.
    return FlowRowText(record->number, *data);
}

// A new flow starts from m_shown, the flow last loaded, so any box without a selection takes that
// flow's field. `number` is one past the list's last row.
std::optional<QString> FlowTab::NewRow(int number, QString *problem) const
{
    const std::optional<QByteArray> data = EditedData(m_shown, problem);
    if (!data)
        return std::nullopt;
    return FlowRowText(number, *data);
}

QString FlowTab::RenumberedRow(const QString &row, int number) const { return RenumberedFlowRow(row, number); }

// A flow row's label is the text before its first comma; it names the row in the list of rows that
// were not written.
QString FlowTab::RowLabel(const QString &row) const { return row.section(QLatin1Char(','), 0, 0); }

ListWrite FlowTab::BuildWrite(const QStringList &rows) const { return BuildFlowWrite(rows); }

// Focus target after Edit, Add and a refused Ok.
QWidget *FlowTab::FirstEditor() const { return m_boxes[kEventTypeField]; }

} // namespace doralix::parameters
