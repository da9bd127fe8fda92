/*
 * Reads and writes the door set group as one chain: the anti-passback levels, the door PINs, the
 * door I/O record and one contact record per module. BuildDoorSetWrites first checks every door
 * value. If any check fails, it returns only the refused fields and builds no command. Otherwise
 * it encodes the records and builds the chain, and it drops the whole chain when any record cannot
 * be built. DeriveContact and BuildContactStrings convert between a door's contact type and the
 * per-module channel strings, where a non-'0' character marks a normally open sensor.
 */
#include "parameters/groups/door_set_group.h"

namespace doralix::parameters {

namespace {

// Every read step gets this chain number, so the whole group is read as one chain.
constexpr int kChain = 1;
constexpr int kLowestModule = 0;
constexpr int kHighestModule = kModuleCount - 1;
constexpr int kDisabledChannel = 0;

// Record order is anti-passback, PINs, I/O, then contacts; the read steps and the write chain both
// follow it.
constexpr std::array<const records::RecordShape *, 4> kRecords{&records::kDoorApb, &records::kDoorPins,
                                                               &records::kDoorIo, &records::kDoorContacts};

// A level that is not a number reads as 0 (no check).
constexpr std::array kApbFields{
    FieldDef{"door1", 0, 1, 10, 0, kApbLevels - 1, 0},
    FieldDef{"door2", 1, 1, 10, 0, kApbLevels - 1, 0},
    FieldDef{"door3", 2, 1, 10, 0, kApbLevels - 1, 0},
    FieldDef{"door4", 3, 1, 10, 0, kApbLevels - 1, 0},
};

// Module and channel fields that are not numbers read as 0; an open time
// that is not a number has no value.
constexpr FieldDef Module(const char *name, int offset) { return {name, offset, 1, 10, kLowestModule, kHighestModule, 0}; }
// Two characters, from 0 (disabled) up to kChannelCount.
constexpr FieldDef Channel(const char *name, int offset) { return {name, offset, 2, 10, kDisabledChannel, kChannelCount, 0}; }
// An open time has its own width and range, and a value that is not a number takes kNoValue
// instead of 0.
constexpr FieldDef OpenTime(const char *name, int offset)
{
    return {name, offset, kOpenTimeWidth, 10, kShortestOpenTime, kLongestOpenTime, kNoValue};
}

// Relay fields of doors 1..4 come first at 6 characters per door (module, channel, open time at
// offsets 0, 1, 3). The sensor fields follow at 24, 3 characters per door. DoorIoValues must
// produce its values in exactly this order.
constexpr std::array kDoorIoFields{
    Module("relayModule1", 0),  Channel("relayChannel1", 1),  OpenTime("openTime1", 3),
    Module("relayModule2", 6),  Channel("relayChannel2", 7),  OpenTime("openTime2", 9),
    Module("relayModule3", 12), Channel("relayChannel3", 13), OpenTime("openTime3", 15),
    Module("relayModule4", 18), Channel("relayChannel4", 19), OpenTime("openTime4", 21),
    Module("sensorModule1", 24), Channel("sensorChannel1", 25),
    Module("sensorModule2", 27), Channel("sensorChannel2", 28),
    Module("sensorModule3", 30), Channel("sensorChannel3", 31),
    Module("sensorModule4", 33), Channel("sensorChannel4", 34),
};

// Door 4's open time is field 3 * 3 + 2 = 11, and the last field is door 4's sensor channel, so
// the field index helpers agree with this table.
static_assert(OpenTimeField(3) == 11 && SensorChannelField(3) == int(kDoorIoFields.size()) - 1);

// Only the anti-passback and I/O records have field layouts; the PINs and contacts are built as
// plain text.
constexpr std::array<const FieldLayout *, 2> kLayouts{&kDoorApbLayout, &kDoorIoLayout};

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// Channel 0 is disabled, so only 1..kChannelCount use a sensor channel.
bool UsesChannel(int channel) { return InRange(channel, 1, kChannelCount); }

// The values of the door I/O record, or the fields that cannot be written.
QList<int> DoorIoValues(const DoorSet &doors, QList<DoorRefusal> *refused)
{
    // Relay and sensor values are collected apart and joined at the end, matching the layout's
    // relay-then-sensor order.
    QList<int> relays;
    QList<int> sensors;
    for (int index = 0; index < kDoorCount; ++index) {
        const DoorSettings &door = doors[std::size_t(index)];
        const int number = index + 1;
        if (!InRange(door.relayModule, kLowestModule, kHighestModule))
            refused->append({number, DoorField::RelayModule});
        if (!InRange(door.relayChannel, kDisabledChannel, kChannelCount))
            refused->append({number, DoorField::RelayChannel});
        // An open time that does not parse or is out of range is refused, but kNoValue is still
        // appended so the list keeps one value per field.
        const std::optional<int> openTime = OpenTimeValue(door.openTime);
        if (!openTime)
            refused->append({number, DoorField::OpenTime});
        relays << door.relayModule << door.relayChannel << openTime.value_or(kNoValue);
        // A door without contact writes module 0 and the disabled channel, and its sensor settings
        // are not checked.
        if (door.contact == DoorContact::Off) {
            sensors << kLowestModule << kDisabledChannel;
            continue;
        }
        if (!InRange(door.sensorModule, kLowestModule, kHighestModule))
            refused->append({number, DoorField::SensorModule});
        if (!InRange(door.sensorChannel, kDisabledChannel, kChannelCount))
            refused->append({number, DoorField::SensorChannel});
        sensors << door.sensorModule << door.sensorChannel;
    }
    // 4 doors × 3 relay values plus 4 × 2 sensor values gives 20 values, one per layout field.
    return relays + sensors;
}

} // namespace

const FieldLayout kDoorApbLayout{&records::kDoorApb, kApbFields};
const FieldLayout kDoorIoLayout{&records::kDoorIo, kDoorIoFields};

// One step each for the anti-passback, PIN and I/O records at their first number, then one contact
// step for every module number from firstNumber to lastNumber.
QList<ReadStep> DoorSetReadSteps()
{
    QList<ReadStep> steps;
    auto append = [&steps](const records::RecordShape &shape, int number) {
        ReadStep step = RecordReadStep(shape, number, ParameterGroup::DoorSet);
        step.chain = kChain;
        steps.append(step);
    };
    append(records::kDoorApb, records::kDoorApb.firstNumber);
    append(records::kDoorPins, records::kDoorPins.firstNumber);
    append(records::kDoorIo, records::kDoorIo.firstNumber);
    for (int module = records::kDoorContacts.firstNumber; module <= records::kDoorContacts.lastNumber; ++module)
        append(records::kDoorContacts, module);
    return steps;
}

QString PinFromField(const QByteArray &field)
{
    const QString text = QString::fromLatin1(field).toUpper();
    // Everything from the first F on is padding, so "12FF" gives "12". A lowercase f counts too
    // because of toUpper, and a field without F is returned whole.
    const qsizetype padding = text.indexOf(QLatin1Char('F'));
    return padding < 0 ? text : text.left(padding);
}

QString WritablePin(const QString &text)
{
    const QString pin = text.trimmed();
    // The trimmed text is kept only when it is at most kDoorPinLength long and DecimalValue
    // accepts it; anything else becomes empty.
    return pin.size() <= kDoorPinLength && DecimalValue(pin) ? pin : QString();
}

QByteArray PinField(const QString &text)
{
    // The PIN is followed by kNoPinField and cut to kDoorPinLength, so a short or refused PIN is
    // filled from kNoPinField's characters.
    return (WritablePin(text).toLatin1() + kNoPinField).left(kDoorPinLength);
}

std::optional<int> OpenTimeValue(const QString &text)
{
    const std::optional<int> seconds = DecimalValue(text.trimmed());
    // Trimmed decimal seconds from kShortestOpenTime to kLongestOpenTime, both inclusive; anything
    // else gives nothing.
    return seconds && InRange(*seconds, kShortestOpenTime, kLongestOpenTime) ? seconds : std::nullopt;
}

ContactStrings EmptyContactStrings()
{
    ContactStrings contacts;
    // One string per module, kChannelCount '0' characters each, so no channel is normally open.
    contacts.fill(QByteArray(kChannelCount, '0'));
    return contacts;
}

DoorContact DeriveContact(int sensorModule, int sensorChannel, const ContactStrings &contacts)
{
    // A disabled or out-of-range channel means the door has no contact.
    if (!UsesChannel(sensorChannel))
        return DoorContact::Off;
    // With a channel in use, a non-'0' character at that module's channel position gives normally
    // open. A '0', or a module out of range, gives normally closed.
    if (InRange(sensorModule, kLowestModule, kHighestModule)
        && contacts[std::size_t(sensorModule)].at(sensorChannel - 1) != '0')
        return DoorContact::NormallyOpen;
    return DoorContact::NormallyClosed;
}

ContactStrings BuildContactStrings(const DoorSet &doors)
{
    ContactStrings contacts = EmptyContactStrings();
    for (const DoorSettings &door : doors) {
        // Only normally open doors with a usable module and channel set a '1'. Doors sharing one
        // module and channel share one character.
        if (door.contact == DoorContact::NormallyOpen && UsesChannel(door.sensorChannel)
            && InRange(door.sensorModule, kLowestModule, kHighestModule))
            contacts[std::size_t(door.sensorModule)][door.sensorChannel - 1] = '1';
    }
    return contacts;
}

DoorSetWrites BuildDoorSetWrites(const DoorSet &doors)
{
    DoorSetWrites writes;
    QList<int> levels;
    QByteArray pins;
    for (int index = 0; index < kDoorCount; ++index) {
        const DoorSettings &door = doors[std::size_t(index)];
        // Refusals keep being collected rather than stopping the loop, so every bad field is
        // reported at once.
        if (!InRange(door.apbLevel, 0, kApbLevels - 1))
            writes.refused.append({index + 1, DoorField::ApbLevel});
        levels.append(door.apbLevel);
        pins += PinField(door.pin);
    }
    // DoorIoValues appends its refusals after all the level refusals. The stable sort groups them
    // by door and keeps each door's order: level, relay module, relay channel, open time, then the
    // sensor fields.
    const QList<int> io = DoorIoValues(doors, &writes.refused);
    // Sorted by door, each door's fields in the order of its controls.
    std::stable_sort(writes.refused.begin(), writes.refused.end(),
                     [](const DoorRefusal &a, const DoorRefusal &b) { return a.door < b.door; });
    // Any refusal returns before a command is built, so the chain stays empty.
    if (!writes.refused.isEmpty())
        return writes;

    // The contact strings are kept in the result as well as being written.
    writes.contacts = BuildContactStrings(doors);
    const auto apbRecord = EncodeFields(kDoorApbLayout, levels);
    const auto ioRecord = EncodeFields(kDoorIoLayout, io);
    // A record that EncodeFields cannot build becomes nothing here, which empties the chain below.
    QList<std::optional<QByteArray>> commands{
        apbRecord ? records::RecordWrite(records::kDoorApb, records::kDoorApb.firstNumber, *apbRecord) : std::nullopt,
        records::RecordWrite(records::kDoorPins, records::kDoorPins.firstNumber, pins),
        ioRecord ? records::RecordWrite(records::kDoorIo, records::kDoorIo.firstNumber, *ioRecord) : std::nullopt,
    };
    // One contact write per module, 0 to kModuleCount - 1, in module order.
    for (int module = 0; module < kModuleCount; ++module)
        commands.append(records::RecordWrite(records::kDoorContacts, module, writes.contacts[std::size_t(module)]));
    for (const auto &command : commands) {
        // Every value was checked above; a record that still does not fit is
        // never sent in part.
        if (!command) {
            writes.chain.clear();
            return writes;
        }
        writes.chain.append(*command);
    }
    return writes;
}

constexpr GroupDefinition kDoorSetGroup{
    .group = ParameterGroup::DoorSet,
    .fileName = "02.txt",
    .saveMemo = "mem_doorset_save",
    .readAllButton = "btnDoorSet_RxAll",
    .writeAllButton = "btnDoorSet_TxAll",
    .tabName = "ts04",
    .readSteps = &DoorSetReadSteps,
    .readOnOpen = true,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
