/*
 * Builds the System Process tab on one grid: the controller ID row, the non-module system items in
 * two columns of twelve rows, the two port rows under the right column, and the push-button group
 * across the bottom. Item rows are wired straight to the host through ConnectItemRow. The tab's
 * own Get buttons run reads through the host, which hands each reply back to ShowRead, where the
 * record read picks the controls to fill. Each Set button turns control state into one record
 * write for RunWrite, or passes nullopt when the state cannot be encoded.
 */
#include "parameters/window/system_tab.h"

#include "parameters/core/field_layout.h"
#include "parameters/core/serial_port_codes.h"
#include "parameters/groups/system_group.h"
#include "parameters/window/module_entries.h"
#include "parameters/window/value_box.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace doralix::parameters {

namespace {

constexpr int kPushButtons = 4;
constexpr int kPorts = 2;
// The ID used when the text does not parse as a decimal number.
constexpr int kUnreadableId = 1;
constexpr int kIdDigits = 4;
// Shown in the port boxes before any read.
constexpr char kDesignPortSetting[] = "19200,e,8,1";
const char *const kPortNames[kPorts] = {"4A", "4R"};

// 7 gives "0007"; rightJustified does not truncate, so 12345 stays "12345".
QString FourDigits(int value) { return QString::number(value).rightJustified(kIdDigits, QLatin1Char('0')); }

} // namespace

SystemTab::SystemTab(ParameterHost &host, QWidget *parent) : GroupTab(parent), m_host(host)
{
    auto *grid = new QGridLayout(this);

    auto *lbl00 = new QLabel(this);
    lbl00->setObjectName(QStringLiteral("lbl00"));
    m_edSetID = new QLineEdit(QStringLiteral("0001"), this);
    m_edSetID->setObjectName(QStringLiteral("edSetID"));
    m_edSetID->setMaxLength(kIdDigits);
    // The validator allows zero to four digits, so the box may be empty; btnSetIDClick falls back
    // to kUnreadableId then.
    m_edSetID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_edSetID));
    auto *btnGetID = NewRowButton(QStringLiteral("btnGetID"), QStringLiteral("Get"), this);
    auto *btnSetID = NewRowButton(QStringLiteral("btnSetID"), QStringLiteral("Set"), this);
    connect(btnGetID, &QPushButton::clicked, this, &SystemTab::btnGetIDClick);
    connect(btnSetID, &QPushButton::clicked, this, &SystemTab::btnSetIDClick);
    grid->addWidget(lbl00, 0, 0);
    grid->addWidget(m_edSetID, 0, 1);
    grid->addWidget(btnGetID, 0, 2);
    grid->addWidget(btnSetID, 0, 3);

    // Items in two columns, after the controller ID.
    int index = 1;
    const int perColumn = 12;
    for (const SystemItemDef &item : SystemItems()) {
        // Items flagged onModuleTab are shown elsewhere, not here.
        if (item.onModuleTab)
            continue;
        const ItemRow row = NewItemRow(item, this);
        m_host.ConnectItemRow(row);
        m_items.append(row);
        if (item.optional)
            HideWhenUnanswered(row.box, {row.label, row.box, row.read, row.write});
        // Index 1 lands at row 1, column 0 (row 0 holds the ID); index 12 at row 0, column 4;
        // index 13 at row 1, column 4. Each item takes four grid columns.
        PlaceItemRow(row, grid, index % perColumn, index / perColumn * 4);
        ++index;
    }
    // The ports below the right-hand items, in a grid of their own: their
    // longer settings do not widen the item boxes.
    const int rightItems = index - perColumn;
    auto *ports = new QGridLayout;
    BuildPorts(ports);
    grid->addLayout(ports, rightItems, 4, kPorts, 4);
    // The push buttons go under whichever column ends lower: the twelve left rows, or the right
    // items plus the two ports.
    const int nextRow = std::max(perColumn, rightItems + kPorts);
    grid->addWidget(BuildPushButtons(), nextRow, 0, 1, 8);
    grid->setRowStretch(nextRow + 1, 1);
}

void SystemTab::BuildPorts(QGridLayout *grid)
{
    QWidget *area = this;
    using Handler = void (SystemTab::*)();
    // Handlers are indexed by port: 0 is 4A (btnAE100/btnAE200), 1 is 4R (btnAE101/btnAE201).
    const Handler reads[kPorts] = {&SystemTab::btnAE100Click, &SystemTab::btnAE101Click};
    const Handler writes[kPorts] = {&SystemTab::btnAE200Click, &SystemTab::btnAE201Click};
    for (int port = 0; port < kPorts; ++port) {
        const QString name = QLatin1String(kPortNames[port]);
        auto *label = new QLabel(QStringLiteral("BaudRate (%1):").arg(name), area);
        label->setObjectName(QLatin1String("lblBaudRate") + name);
        m_portBoxes[port] = NewValueBox(QLatin1String("cbxBaudRate") + name, OfferedPortSettings(),
                                        QLatin1String(kDesignPortSetting), area);
        auto *read = NewRowButton(QStringLiteral("btnAE10%1").arg(port), QStringLiteral("Get"), area);
        auto *write = NewRowButton(QStringLiteral("btnAE20%1").arg(port), QStringLiteral("Set"), area);
        connect(read, &QPushButton::clicked, this, reads[port]);
        connect(write, &QPushButton::clicked, this, writes[port]);
        grid->addWidget(label, port, 0);
        grid->addWidget(m_portBoxes[port], port, 1);
        grid->addWidget(read, port, 2);
        grid->addWidget(write, port, 3);
        if (SerialPortStep(port).optional)
            HideWhenUnanswered(m_portBoxes[port], {label, m_portBoxes[port], read, write});
    }
}

QGroupBox *SystemTab::BuildPushButtons()
{
    m_gboxPushButton = new QGroupBox(this);
    m_gboxPushButton->setObjectName(QStringLiteral("gboxPushButton"));
    auto *grid = new QGridLayout(m_gboxPushButton);
    for (int k = 1; k <= kPushButtons; ++k) {
        // Buttons are numbered "01" to "04".
        const QString number = QString::number(k).rightJustified(2, QLatin1Char('0'));
        auto *moduleLabel = new QLabel(number + QStringLiteral("\u3001Module ID:"), m_gboxPushButton);
        auto *channelLabel = new QLabel(number + QStringLiteral("\u3001Module CH:"), m_gboxPushButton);
        // Module boxes are named cbxJG101, cbxJG201 and so on, channel boxes cbxJG102, cbxJG202;
        // the item index is the value read and written, so item order must match the codes.
        m_moduleBoxes[k - 1] = NewValueBox(QLatin1String("cbxJG") + QString::number(k) + QLatin1String("01"), ModuleEntries(), {}, m_gboxPushButton);
        m_channelBoxes[k - 1] = NewValueBox(QLatin1String("cbxJG") + QString::number(k) + QLatin1String("02"), ChannelEntries(QStringLiteral("\u3000")), {}, m_gboxPushButton);
        m_moduleBoxes[k - 1]->setCurrentIndex(0);
        m_channelBoxes[k - 1]->setCurrentIndex(1);
        grid->addWidget(moduleLabel, k - 1, 0);
        grid->addWidget(m_moduleBoxes[k - 1], k - 1, 1);
        grid->addWidget(channelLabel, k - 1, 2);
        grid->addWidget(m_channelBoxes[k - 1], k - 1, 3);
    }
    auto *get = NewRowButton(QStringLiteral("btnJG_Get"), QStringLiteral("Get"), m_gboxPushButton);
    auto *set = NewRowButton(QStringLiteral("btnJG_Set"), QStringLiteral("Set"), m_gboxPushButton);
    connect(get, &QPushButton::clicked, this, &SystemTab::btnJG_GetClick);
    connect(set, &QPushButton::clicked, this, &SystemTab::btnJG_SetClick);
    grid->addWidget(get, kPushButtons, 2);
    grid->addWidget(set, kPushButtons, 3);
    grid->setColumnStretch(4, 1);
    // The whole group is hidden or shown with the first module box.
    if (PushButtonStep().optional)
        HideWhenUnanswered(m_moduleBoxes[0], {m_gboxPushButton});
    return m_gboxPushButton;
}

void SystemTab::ApplyCaptions()
{
    // The label is found by the object name given in the constructor, so both must stay the same.
    findChild<QLabel *>(QStringLiteral("lbl00"))->setText(TextWithColon(text::kControllerId));
    for (const ItemRow &row : m_items)
        row.label->setText(TextWithColon(FindSystemItem(row.read->property(kTagProperty).toInt())->labelEntry));
    m_gboxPushButton->setTitle(Text(text::kPushButtonSetup));
}

bool SystemTab::Shows(const ReadStep &step) const
{
    return step.Reads(records::kControllerId) || step.Reads(records::kSerialPorts) || step.Reads(records::kPushButtons);
}

bool SystemTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    if (step.Reads(records::kControllerId)) {
        // A failed read leaves the box as it was.
        if (accepted)
            m_edSetID->setText(FourDigits(DecimalOr(reply, kUnreadableId)));
        return accepted;
    }
    if (step.Reads(records::kSerialPorts)) {
        const auto setting = accepted ? PortSettingFromReply(reply) : std::nullopt;
        // step.number is the port index. An empty text is selected on failure or when the reply
        // gives no setting, and success needs the setting to be among the box's entries.
        const bool shown = SelectText(m_portBoxes[step.number], setting.value_or(QString()));
        return accepted && shown;
    }
    // Fields alternate module and channel per button, so button k uses fields 2k and 2k+1; a
    // failed read gives kNoValue to every box.
    const auto fields = accepted ? DecodeFields(kPushButtonLayout, reply) : std::nullopt;
    for (int k = 0; k < kPushButtons; ++k) {
        SelectIndex(m_moduleBoxes[k], fields ? fields->at(2 * k) : kNoValue);
        SelectIndex(m_channelBoxes[k], fields ? fields->at(2 * k + 1) : kNoValue);
    }
    return accepted;
}

void SystemTab::btnGetIDClick() { m_host.RunReads({ControllerIdStep()}); }

void SystemTab::btnSetIDClick()
{
    // "42" becomes "0042" and an empty box becomes "0001"; the text is put back so the box shows
    // exactly what is sent.
    const QString id = FourDigits(DecimalOr(m_edSetID->text().toLatin1(), kUnreadableId));
    m_edSetID->setText(id);
    m_host.RunWrite(records::RecordWrite(records::kControllerId, records::kControllerId.firstNumber, id.toLatin1()));
}

void SystemTab::btnAE100Click() { m_host.RunReads({SerialPortStep(kPort4A)}); }
void SystemTab::btnAE101Click() { m_host.RunReads({SerialPortStep(kPort4R)}); }
void SystemTab::btnAE200Click() { WritePort(kPort4A); }
void SystemTab::btnAE201Click() { WritePort(kPort4R); }

void SystemTab::WritePort(int port)
{
    QComboBox *box = m_portBoxes[port];
    // No selection, or a setting that gives no record, passes nullopt to RunWrite.
    const auto record = box->currentIndex() >= 0 ? PortRecordFromSetting(box->currentText()) : std::nullopt;
    m_host.RunWrite(record ? records::RecordWrite(records::kSerialPorts, port, *record) : std::nullopt);
}

void SystemTab::btnJG_GetClick() { m_host.RunReads({PushButtonStep()}); }

void SystemTab::btnJG_SetClick()
{
    QList<int> fields;
    for (int k = 0; k < kPushButtons; ++k)
        fields << m_moduleBoxes[k]->currentIndex() << m_channelBoxes[k]->currentIndex();
    const auto record = EncodeFields(kPushButtonLayout, fields);
    m_host.RunWrite(record ? records::RecordWrite(records::kPushButtons, records::kPushButtons.firstNumber, *record)
                           : std::nullopt);
}

} // namespace doralix::parameters
