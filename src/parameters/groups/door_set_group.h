#pragma once
// The Door Set group (file "02.txt"): the controller's four doors. Four
// records travel as one chain, read and written in the same order: the
// anti-passback levels "DI", the security PINs "ED", the door I/O record
// "JE" (relay and sensor of each door) and the contact strings "DJ" + m of
// modules 0..8 (one character per input channel, "1" for a normally open
// contact). A step that fails ends the chain: nothing after it is sent.

#include "parameters/core/write_chains.h"
#include "parameters/groups/group_definition.h"

#include <QString>
#include <QStringList>

#include <array>

namespace doralix::parameters {

extern const GroupDefinition kDoorSetGroup;

inline constexpr int kDoorCount = 4;
inline constexpr int kApbLevels = 4;           // 0 = no check, 1..3 levels
inline constexpr int kModuleCount = 9;         // 0 = the controller, 1..8 modules
inline constexpr int kChannelCount = 16;       // input and relay channels of a module
inline constexpr int kDoorPinLength = 8;
inline constexpr int kShortestOpenTime = 1;    // seconds
inline constexpr int kLongestOpenTime = 999;
inline constexpr char kNoPinField[] = "FFFFFFFF";

// The fields of the numeric door records.
extern const FieldLayout kDoorApbLayout; // DI: level 0..3 of doors 1..4
// JE: per door relay module 0..8 (1), relay channel 0..16 (2), open time
// 1..999 (3); then per door sensor module 0..8 (1), sensor channel 0..16 (2).
extern const FieldLayout kDoorIoLayout;

// The index of each door's fields in kDoorIoLayout (door 0..3).
constexpr int RelayModuleField(int door) { return 3 * door; }
constexpr int RelayChannelField(int door) { return 3 * door + 1; }
constexpr int OpenTimeField(int door) { return 3 * door + 2; }
constexpr int SensorModuleField(int door) { return 3 * kDoorCount + 2 * door; }
constexpr int SensorChannelField(int door) { return 3 * kDoorCount + 2 * door + 1; }
// Where a door's open time lies in the door I/O record, as text.
constexpr int OpenTimeOffset(int door) { return 6 * door + 3; }
inline constexpr int kOpenTimeWidth = 3;

// DI, ED, JE, DJ0..DJ8: one chain.
QList<ReadStep> DoorSetReadSteps();

// The PIN a door's field of the PIN record shows: the field in upper case,
// up to its first "F" (all of it when it holds none). Lower-case "f" counts.
QString PinFromField(const QByteArray &field);
// The PIN a box writes: its text without surrounding blanks when that is a
// decimal number of up to 8 digits, otherwise nothing (written as no PIN).
QString WritablePin(const QString &text);
// The door's field of the PIN record: the writable PIN padded with "F".
QByteArray PinField(const QString &text);

// The open time a box writes, in seconds: its text without surrounding
// blanks as a decimal number from 1 to 999; nothing for anything else.
std::optional<int> OpenTimeValue(const QString &text);

// A door's contact: no sensor, normally open or normally closed.
enum class DoorContact { Off, NormallyOpen, NormallyClosed };

// Nine contact strings, one per module 0..8.
using ContactStrings = std::array<QByteArray, kModuleCount>;
// Sixteen "0" each: no channel in use.
ContactStrings EmptyContactStrings();

// What a door's contact buttons show for its sensor boxes' item indexes
// (kNoValue without selection): no sensor when the channel is not one of
// 1..16; otherwise normally open when the module's string holds "1" at the
// channel, else normally closed (also for a module without a string).
DoorContact DeriveContact(int sensorModule, int sensorChannel, const ContactStrings &contacts);

// One door as its controls hold it: item indexes of the boxes (kNoValue for
// a box without selection) and the texts of the edits.
struct DoorSettings
{
    int apbLevel = 0;
    QString pin;
    int relayModule = 0;
    int relayChannel = 1;
    QString openTime = QStringLiteral("000");
    int sensorModule = 0;
    int sensorChannel = 1;
    DoorContact contact = DoorContact::Off;
};
using DoorSet = std::array<DoorSettings, kDoorCount>;

// The contact strings the doors give: "1" at the channel of every door with
// a normally open sensor, "0" everywhere else.
ContactStrings BuildContactStrings(const DoorSet &doors);

// A door setting that cannot be written.
enum class DoorField { ApbLevel, RelayModule, RelayChannel, OpenTime, SensorModule, SensorChannel };
struct DoorRefusal
{
    int door; // 1..4
    DoorField field;
    friend bool operator==(const DoorRefusal &, const DoorRefusal &) = default;
};

// The write of the whole door set: DI, ED, JE and DJ0..DJ8 as one chain,
// with the contact strings it sends; or, when any door holds a box without
// selection or an open time outside 1..999, no chain and every such field.
// A door without sensor writes its sensor as "000", whatever its boxes hold.
struct DoorSetWrites
{
    WriteChain chain;
    ContactStrings contacts;
    QList<DoorRefusal> refused;
};
DoorSetWrites BuildDoorSetWrites(const DoorSet &doors);

} // namespace doralix::parameters
