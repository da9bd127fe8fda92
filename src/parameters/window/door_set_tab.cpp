/*
 * Builds the Door Set tab and moves its values to and from the controller. The constructor lays
 * out one box per door, two per row, with Get and Set beneath. Get clears the contact strings and
 * runs the group's read steps; ShowRead fills the controls record by record and, when the last
 * contact string arrives, derives each door's contact button from its sensor module and channel.
 * Set builds the writes from the controls, lists any refused values instead of sending, and
 * otherwise aligns the controls with what is written before running the chain.
 */
#include "parameters/window/door_set_tab.h"

#include "parameters/window/item_row.h"
#include "parameters/window/module_entries.h"
#include "parameters/window/value_box.h"
#include "parameters/window/wait_cursor.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace doralix::parameters {

namespace {

// Labels that read the same in every language.
constexpr char kApbLabel[] = "A.P.B Level:";
constexpr char kModuleLabel[] = "Module ID :";
constexpr char kChannelLabel[] = "Channel :";
constexpr char kSecondsLabel[] = "sec (1-999)";
// The same settings named in a message.
constexpr char kApbName[] = "A.P.B Level";
constexpr char kModuleName[] = "Module ID";
constexpr char kChannelName[] = "Channel";

// Channel item selected in a new box; item 0 is the "Disable" entry that ChannelEntries is given.
constexpr int kDesignRelayChannel = 1;
constexpr int kDesignSensorChannel = 1;
constexpr char kDesignOpenTime[] = "000";
constexpr int kDisableChannel = 0;
constexpr int kDoorColumns = 2;

// The contact buttons of a door: name suffix, caption and contact.
struct ContactButtonDef
{
    int suffix;
    const char *caption;
    DoorContact contact;
};
constexpr std::array<ContactButtonDef, 3> kContactButtons{{
    {1, "OFF", DoorContact::Off},
    {2, "NO", DoorContact::NormallyOpen},
    {3, "NC", DoorContact::NormallyClosed},
}};

QStringList ApbEntries()
{
    return {QStringLiteral("0 = Don't Check APB"), QStringLiteral("1 = 1 Level"), QStringLiteral("2 = 2 Level"),
            QStringLiteral("3 = 3 Level")};
}

// Builds a value box and selects item `selected`; the item index is what Settings reads back as
// the value.
QComboBox *NewIndexBox(const QString &name, const QStringList &entries, int selected, QWidget *parent)
{
    QComboBox *box = NewValueBox(name, entries, {}, parent);
    box->setCurrentIndex(selected);
    return box;
}

// Door captions are consecutive catalogue ids, so door 3 is kDoor1 + 2.
TextId DoorCaption(int number) { return text::kDoor1 + number - 1; }

QString FieldName(DoorField field)
{
    const QString relay = Text(text::kOpenDoorRelay) + QLatin1Char(' ');
    const QString sensor = Text(text::kDoorSensor) + QLatin1Char(' ');
    switch (field) {
    case DoorField::ApbLevel:
        return QLatin1String(kApbName);
    case DoorField::RelayModule:
        return relay + QLatin1String(kModuleName);
    case DoorField::RelayChannel:
        return relay + QLatin1String(kChannelName);
    case DoorField::OpenTime:
        return relay + Text(text::kDoorOpenTime);
    case DoorField::SensorModule:
        return sensor + QLatin1String(kModuleName);
    case DoorField::SensorChannel:
        return sensor + QLatin1String(kChannelName);
    }
    // Reached only for a value outside the listed fields, and gives an empty name.
    return {};
}

QString DescribeRefusal(const DoorRefusal &refusal)
{
    // Only the open time is refused for its range; any other refused field is a list with nothing
    // selected. Door 2's open time gives "<door 2 caption>, <relay caption> <open time caption>:
    // <range text>".
    const TextId reason = refusal.field == DoorField::OpenTime ? text::kNotOneTo999 : text::kNoValueSelected;
    return QStringLiteral("%1, %2: %3").arg(Text(DoorCaption(refusal.door)), FieldName(refusal.field), Text(reason));
}

} // namespace

DoorSetTab::DoorSetTab(ParameterHost &host, QWidget *parent) : GroupTab(parent), m_host(host)
{
    auto *grid = new QGridLayout(this);
    for (int number = 1; number <= kDoorCount; ++number) {
        const int index = number - 1;
        grid->addWidget(BuildDoor(number), index / kDoorColumns, index % kDoorColumns);
    }
    auto *buttons = new QHBoxLayout;
    auto *get = NewRowButton(QStringLiteral("btnDoorSet_Get"), QStringLiteral("Get"), this);
    auto *set = NewRowButton(QStringLiteral("btnDoorSet_Set"), QStringLiteral("Set"), this);
    connect(get, &QPushButton::clicked, this, &DoorSetTab::btnDoorSet_GetClick);
    connect(set, &QPushButton::clicked, this, &DoorSetTab::btnDoorSet_SetClick);
    buttons->addStretch(1);
    buttons->addWidget(get);
    buttons->addWidget(set);
    // Rounds up so an odd last door still gets its row: with five doors in two columns the buttons
    // go to row 3, and the row after them takes the spare height.
    const int buttonRow = (kDoorCount + kDoorColumns - 1) / kDoorColumns;
    grid->addLayout(buttons, buttonRow, 0, 1, kDoorColumns);
    grid->setRowStretch(buttonRow + 1, 1);
}

QGroupBox *DoorSetTab::BuildDoor(int number)
{
    Door &door = m_doors[std::size_t(number - 1)];
    door.box = new QGroupBox(this);
    door.box->setObjectName(QStringLiteral("gboxDoorSet_Door%1").arg(number));
    auto *grid = new QGridLayout(door.box);

    // ZeroPadded gives the name suffix, so door 1's list is "cbxDoor_APB01".
    door.apb = NewIndexBox(QLatin1String("cbxDoor_APB") + ZeroPadded(number), ApbEntries(), 0, door.box);
    grid->addWidget(new QLabel(QLatin1String(kApbLabel), door.box), 0, 0);
    grid->addWidget(door.apb, 0, 1);

    door.pinLabel = new QLabel(door.box);
    door.pinLabel->setObjectName(QStringLiteral("lblDoorSet_pin%1").arg(number));
    // Its length is kDoorPinLength, the same width ShowPins cuts from the PIN record for each
    // door.
    door.pin = NewDigitsEdit(QLatin1String("edtDoor_Pin") + ZeroPadded(number), QString(), kDoorPinLength, door.box);
    grid->addWidget(door.pinLabel, 1, 0);
    grid->addWidget(door.pin, 1, 1);

    grid->addWidget(BuildRelay(number, door), 2, 0, 1, 2);
    grid->addWidget(BuildSensor(number, door), 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return door.box;
}

QGroupBox *DoorSetTab::BuildRelay(int number, Door &door)
{
    door.relay = new QGroupBox(door.box);
    door.relay->setObjectName(QStringLiteral("gboxDoorSet_Relay%1").arg(number));
    auto *grid = new QGridLayout(door.relay);
    door.relayModule = NewIndexBox(QLatin1String("cbxDoor_RID") + ZeroPadded(number), ModuleEntries(), 0, door.relay);
    door.relayChannel = NewIndexBox(QLatin1String("cbxDoor_RCH") + ZeroPadded(number),
                                    ChannelEntries(QStringLiteral("Disable")), kDesignRelayChannel, door.relay);
    door.timeLabel = new QLabel(door.relay);
    door.timeLabel->setObjectName(QStringLiteral("lblDoorSet_time%1").arg(number));
    door.openTime = NewDigitsEdit(QLatin1String("edtDoor_Time") + ZeroPadded(number), QLatin1String(kDesignOpenTime),
                                  kOpenTimeWidth, door.relay);
    grid->addWidget(new QLabel(QLatin1String(kModuleLabel), door.relay), 0, 0);
    grid->addWidget(door.relayModule, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QLatin1String(kChannelLabel), door.relay), 1, 0);
    grid->addWidget(door.relayChannel, 1, 1, 1, 2);
    grid->addWidget(door.timeLabel, 2, 0);
    // Caps the open-time edit at twice the width of five zeros so it stays narrow beside its
    // seconds label.
    door.openTime->setMaximumWidth(door.openTime->fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2);
    grid->addWidget(door.openTime, 2, 1);
    grid->addWidget(new QLabel(QLatin1String(kSecondsLabel), door.relay), 2, 2);
    grid->setColumnStretch(2, 1);
    return door.relay;
}

QGroupBox *DoorSetTab::BuildSensor(int number, Door &door)
{
    door.sensor = new QGroupBox(door.box);
    door.sensor->setObjectName(QStringLiteral("gboxDoorSet_Sensor%1").arg(number));
    auto *grid = new QGridLayout(door.sensor);
    door.sensorModule = NewIndexBox(QLatin1String("cbxDoor_SID") + ZeroPadded(number), ModuleEntries(), 0, door.sensor);
    door.sensorChannel = NewIndexBox(QLatin1String("cbxDoor_SCH") + ZeroPadded(number),
                                     ChannelEntries(QStringLiteral("Disable")), kDesignSensorChannel, door.sensor);
    // activated comes from the user's choice, not from setCurrentIndex, so the contact check in
    // SensorChannelChosen follows user choices.
    connect(door.sensorChannel, &QComboBox::activated, this, &DoorSetTab::SensorChannelChosen);
    door.statusLabel = new QLabel(door.sensor);
    door.statusLabel->setObjectName(QStringLiteral("lblDoorSet_status%1").arg(number));
    door.contact = new QButtonGroup(door.sensor);
    // Exclusive, so exactly one of OFF, NO and NC stays checked once one is.
    door.contact->setExclusive(true);
    auto *contacts = new QHBoxLayout;
    for (const ContactButtonDef &def : kContactButtons) {
        QPushButton *button = NewButton(QStringLiteral("btnDoor_Status%1%2").arg(number).arg(def.suffix),
                                        QLatin1String(def.caption), door.sensor);
        button->setCheckable(true);
        door.contact->addButton(button, int(def.contact));
        contacts->addWidget(button);
    }
    // Each door starts with OFF checked, so checkedId has a value before the first read.
    door.contact->button(int(DoorContact::Off))->setChecked(true);
    // Only OFF has a handler: clicking it sets the sensor channel to Disable, while NO and NC
    // leave the channel as it is.
    connect(door.contact->button(int(DoorContact::Off)), &QAbstractButton::clicked, this,
            [this, number] { ContactOffClicked(number); });
    grid->addWidget(new QLabel(QLatin1String(kModuleLabel), door.sensor), 0, 0);
    grid->addWidget(door.sensorModule, 0, 1);
    grid->addWidget(new QLabel(QLatin1String(kChannelLabel), door.sensor), 1, 0);
    grid->addWidget(door.sensorChannel, 1, 1);
    grid->addWidget(door.statusLabel, 2, 0);
    grid->addLayout(contacts, 2, 1);
    return door.sensor;
}

void DoorSetTab::ApplyCaptions()
{
    for (int number = 1; number <= kDoorCount; ++number) {
        Door &door = m_doors[std::size_t(number - 1)];
        door.box->setTitle(Text(DoorCaption(number)));
        door.pinLabel->setText(TextWithColon(text::kSecurityPin));
        door.relay->setTitle(Text(text::kOpenDoorRelay));
        door.timeLabel->setText(TextWithColon(text::kDoorOpenTime));
        door.sensor->setTitle(Text(text::kDoorSensor));
        door.statusLabel->setText(TextWithColon(text::kDoorStatus));
    }
}

bool DoorSetTab::Shows(const ReadStep &step) const
{
    // The four records the Door Set read fetches; for any other step this tab returns false.
    return step.Reads(records::kDoorApb) || step.Reads(records::kDoorPins) || step.Reads(records::kDoorIo)
        || step.Reads(records::kDoorContacts);
}

bool DoorSetTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    // A failed read leaves every control as it was, those that earlier
    // reads filled included, and the contact buttons are not derived.
    if (!accepted)
        return false;
    if (step.Reads(records::kDoorApb)) {
        ShowApb(reply);
    } else if (step.Reads(records::kDoorPins)) {
        ShowPins(reply);
    } else if (step.Reads(records::kDoorIo)) {
        ShowDoorIo(reply);
    } else {
        // Each contact string is kept under its step number until the set is complete.
        m_contacts[std::size_t(step.number)] = reply;
        // The last contact string ends a complete read.
        if (step.number == records::kDoorContacts.lastNumber)
            DeriveContacts(m_contacts);
    }
    return true;
}

void DoorSetTab::ShowApb(const QByteArray &reply)
{
    // A reply that does not decode sets every APB list to kNoValue instead of keeping the old
    // levels.
    const auto levels = DecodeFields(kDoorApbLayout, reply);
    for (int index = 0; index < kDoorCount; ++index)
        SelectIndex(m_doors[std::size_t(index)].apb, levels ? levels->at(index) : kNoValue);
}

void DoorSetTab::ShowPins(const QByteArray &reply)
{
    for (int index = 0; index < kDoorCount; ++index)
        m_doors[std::size_t(index)].pin->setText(PinFromField(reply.mid(index * kDoorPinLength, kDoorPinLength)));
}

void DoorSetTab::ShowDoorIo(const QByteArray &reply)
{
    const auto fields = DecodeFields(kDoorIoLayout, reply);
    // Unlike the APB record, a reply that does not decode leaves all relay and sensor controls
    // unchanged.
    if (!fields)
        return;
    for (int index = 0; index < kDoorCount; ++index) {
        Door &door = m_doors[std::size_t(index)];
        SelectIndex(door.relayModule, fields->at(RelayModuleField(index)));
        SelectIndex(door.relayChannel, fields->at(RelayChannelField(index)));
        // The open time is shown as the controller holds it.
        door.openTime->setText(QString::fromLatin1(reply.mid(OpenTimeOffset(index), kOpenTimeWidth)));
        SelectIndex(door.sensorModule, fields->at(SensorModuleField(index)));
        SelectIndex(door.sensorChannel, fields->at(SensorChannelField(index)));
    }
}

void DoorSetTab::DeriveContacts(const ContactStrings &contacts)
{
    for (Door &door : m_doors) {
        // Uses each door's sensor lists as they stand when this runs, together with the contact
        // strings.
        const DoorContact contact =
            DeriveContact(door.sensorModule->currentIndex(), door.sensorChannel->currentIndex(), contacts);
        door.contact->button(int(contact))->setChecked(true);
    }
}

void DoorSetTab::BeforeReadAll(const GroupDefinition &group)
{
    // A read of the whole group starts with empty contact strings, as Get does, so strings from an
    // earlier read cannot mix in.
    if (group.group == ParameterGroup::DoorSet)
        m_contacts = EmptyContactStrings();
}

void DoorSetTab::btnDoorSet_GetClick()
{
    WaitCursor cursor;
    m_contacts = EmptyContactStrings();
    m_host.RunReads(DoorSetReadSteps());
}

DoorSet DoorSetTab::Settings() const
{
    DoorSet doors;
    for (int index = 0; index < kDoorCount; ++index) {
        const Door &door = m_doors[std::size_t(index)];
        DoorSettings &settings = doors[std::size_t(index)];
        settings.apbLevel = door.apb->currentIndex();
        settings.pin = door.pin->text();
        settings.relayModule = door.relayModule->currentIndex();
        settings.relayChannel = door.relayChannel->currentIndex();
        settings.openTime = door.openTime->text();
        settings.sensorModule = door.sensorModule->currentIndex();
        settings.sensorChannel = door.sensorChannel->currentIndex();
        // Any id other than NO or NC, -1 for none checked included, becomes Off.
        const int checked = door.contact->checkedId();
        settings.contact = checked == int(DoorContact::NormallyOpen)     ? DoorContact::NormallyOpen
                           : checked == int(DoorContact::NormallyClosed) ? DoorContact::NormallyClosed
                                                                         : DoorContact::Off;
    }
    return doors;
}

void DoorSetTab::btnDoorSet_SetClick()
{
    const DoorSetWrites writes = BuildDoorSetWrites(Settings());
    // Any refusal stops the whole write: the reasons are shown and no door is sent.
    if (!writes.refused.isEmpty()) {
        ShowRefusals(writes.refused);
        return;
    }
    // With no refusals and an empty chain the host is still called, with nothing to write.
    if (writes.chain.isEmpty()) {
        m_host.RunWrite(std::nullopt);
        return;
    }
    // The controls show what is written: a door without sensor uses no
    // channel, and a PIN that is not a number is no PIN.
    for (Door &door : m_doors) {
        if (door.contact->checkedId() == int(DoorContact::Off))
            SelectIndex(door.sensorChannel, kDisableChannel);
        door.pin->setText(WritablePin(door.pin->text()));
    }
    // The contact buttons are derived from the written contact strings only when the host reports
    // the chain ran; otherwise the controls keep the aligned values set above.
    if (m_host.RunWriteChains({writes.chain}))
        DeriveContacts(writes.contacts);
}

void DoorSetTab::ShowRefusals(const QList<DoorRefusal> &refused)
{
    // Nothing is sent while any door holds a value its record cannot carry.
    QStringList reasons;
    for (const DoorRefusal &refusal : refused)
        reasons.append(DescribeRefusal(refusal));
    ShowRefusedWrite(m_host, reasons);
}

// `door` is 1-based, as in BuildSensor's lambda.
void DoorSetTab::ContactOffClicked(int door) { SelectIndex(m_doors[std::size_t(door - 1)].sensorChannel, kDisableChannel); }

void DoorSetTab::SensorChannelChosen()
{
    // Every door is checked because the slot gets no door number: any door with OFF and a channel
    // above Disable switches to NO.
    for (Door &door : m_doors) {
        if (door.contact->checkedId() == int(DoorContact::Off) && door.sensorChannel->currentIndex() > kDisableChannel)
            door.contact->button(int(DoorContact::NormallyOpen))->setChecked(true);
    }
}

} // namespace doralix::parameters
