#pragma once
// The fixed-width records of the controller's parameter groups: for each
// group its command letters, how its records are numbered and how long and of
// which characters its data is. One table serves the parameter window (its
// fields bind to these shapes) and the virtual controller (it validates
// requests against them).

#include "link/command_index.h"

#include <QByteArray>

#include <optional>
#include <span>
#include <string_view>

namespace doralix::records {

// One parameter group, or one system item, as exchanged with the controller.
// A request is the letters, the record number (numberWidth decimal digits,
// none when numberWidth is 0) and, for a write, exactly dataLength characters
// of the alphabet. A read sends the letters and the number only, and the
// reply carries exactly dataLength characters.
struct RecordShape
{
    const char *name;          // unique name, also the key of a stored state
    const char *letters;       // the two command letters
    int numberWidth;           // digits of the record number; 0: the group has one record
    int firstNumber;           // first record number (inclusive)
    int lastNumber;            // last record number (inclusive)
    int dataLength;            // characters of data in a write and in a read reply
    const char *alphabet;      // characters the data may hold; nullptr: any printable ASCII
    int minValue = -1;         // when >= 0: the data read as a decimal number lies in [minValue, maxValue]
    int maxValue = -1;

    int RecordCount() const { return lastNumber - firstNumber + 1; }
    bool HasNumber() const { return numberWidth > 0; }
    bool AcceptsNumber(int number) const { return number >= firstNumber && number <= lastNumber; }
};

namespace detail {
inline constexpr char kDigits[] = "0123456789";
inline constexpr char kBits[] = "01";
inline constexpr char kHex[] = "0123456789ABCDEF";
inline constexpr char kPinField[] = "0123456789Ff";  // PIN digits padded with F (or f, as a reply may hold it)
inline constexpr char kApbLevels[] = "0123";
inline constexpr char kReaderIds[] = "012345678";     // 0 = input disabled

// System item nn: "AF" + nn, one record whose value is `width` characters.
constexpr RecordShape Item(const char *name, int number, int width, const char *alphabet, int minValue = -1, int maxValue = -1)
{
    return RecordShape{name, cmd::SystemItem, 2, number, number, width, alphabet, minValue, maxValue};
}
constexpr RecordShape Switch(const char *name, int number) { return Item(name, number, 1, kBits); }
} // namespace detail

// The records, each a named object that the groups, the virtual controller
// and the tests refer to directly.

// Controller ID, serial ports, push buttons.
inline constexpr RecordShape kControllerId{"controllerId", cmd::Address, 0, 1, 1, 4, detail::kDigits, 1, 9999};
inline constexpr RecordShape kSerialPorts{"serialPorts", cmd::SerialPortSettings, 2, 0, 1, 4, detail::kDigits};  // baud code, parity code
inline constexpr RecordShape kPushButtons{"pushButtons", cmd::PushButtons, 0, 1, 1, 12, detail::kDigits};  // 4 x (module, channel 2)
// Doors.
inline constexpr RecordShape kDoorApb{"doorApb", cmd::DoorSet, 0, 1, 1, 4, detail::kApbLevels};  // level of doors 1..4
inline constexpr RecordShape kDoorPins{"doorPins", cmd::DoorSetED, 0, 1, 1, 32, detail::kPinField};  // 4 x 8
inline constexpr RecordShape kDoorIo{"doorIo", cmd::DoorSetJE, 0, 1, 1, 36, detail::kDigits};  // 4 relay x 6, 4 sensor x 3
inline constexpr RecordShape kDoorContacts{"doorContacts", cmd::DoorSetDJ, 1, 0, 8, 16, detail::kBits};  // module 0..8, one bit per channel
// Timers and time zones.
inline constexpr RecordShape kTimers{"timers", cmd::Timer, 2, 1, 30, 8, detail::kDigits};  // hhmmhhmm
inline constexpr RecordShape kTimeZones{"timeZones", cmd::TimeZone, 2, 1, 60, 6, detail::kDigits};  // three periods 00..31
// Application sets.
inline constexpr RecordShape kAppSetA{"appSetA", cmd::AppSetA, 2, 1, 64, 19, detail::kHex};
inline constexpr RecordShape kAppSetB{"appSetB", cmd::AppSetB, 2, 1, 64, 72, detail::kDigits};
inline constexpr RecordShape kAppSetC{"appSetC", cmd::AppSetC, 2, 1, 64, 21, detail::kDigits};
// DI sets and DO sets.
inline constexpr RecordShape kDiSetA{"diSetA", cmd::DiSetA, 2, 1, 4, 48, detail::kDigits};
inline constexpr RecordShape kDiSetB{"diSetB", cmd::DiSetB, 2, 1, 4, 14, detail::kDigits};
inline constexpr RecordShape kDiSetC{"diSetC", cmd::DiSetC, 2, 1, 4, 16, detail::kDigits};
inline constexpr RecordShape kDoSetA{"doSetA", cmd::DoSetA, 2, 1, 64, 48, detail::kDigits};
inline constexpr RecordShape kDoSetB{"doSetB", cmd::DoSetB, 2, 1, 64, 14, detail::kDigits};
inline constexpr RecordShape kDoSetC{"doSetC", cmd::DoSetC, 2, 1, 64, 1, detail::kDigits};
// Flows, elevator floors, PINs.
inline constexpr RecordShape kFlows{"flows", cmd::FlowMD, 3, 1, 999, 16, detail::kDigits};
inline constexpr RecordShape kElevatorFloors{"elevatorFloors", cmd::ElevatorFloors, 2, 1, 64, 64, detail::kBits};
inline constexpr RecordShape kAntiForcedPins{"antiForcedPins", cmd::AntiForcedPin, 2, 1, 4, 4, nullptr};
inline constexpr RecordShape kDoorOpenPins{"doorOpenPins", cmd::DoorOpenPin, 4, 1, 16, 4, nullptr};
// System items.
inline constexpr RecordShape kElevatorMode = detail::Switch("elevatorMode", 1);
inline constexpr RecordShape kPrintMode = detail::Switch("printMode", 2);
inline constexpr RecordShape kReaderDidoMode = detail::Switch("readerDidoMode", 3);
inline constexpr RecordShape kSameCardTime = detail::Item("sameCardTime", 11, 3, detail::kDigits, 0, 255);
inline constexpr RecordShape kAlarmVolume = detail::Item("alarmVolume", 12, 3, detail::kDigits, 0, 10);
inline constexpr RecordShape kPinLockTime = detail::Item("pinLockTime", 14, 4, detail::kDigits, 0, 9999);
inline constexpr RecordShape kPinLockNumber = detail::Item("pinLockNumber", 15, 1, detail::kDigits, 1, 9);
inline constexpr RecordShape kStatusInOutMode = detail::Switch("statusInOutMode", 42);
inline constexpr RecordShape kInvalidInOutMode = detail::Switch("invalidInOutMode", 43);
inline constexpr RecordShape kAlarmInOutMode = detail::Switch("alarmInOutMode", 44);
inline constexpr RecordShape kDoorInOutMode = detail::Switch("doorInOutMode", 46);
inline constexpr RecordShape kDidoInOutMode = detail::Switch("didoInOutMode", 47);
inline constexpr RecordShape kButtonInOutMode = detail::Switch("buttonInOutMode", 49);
inline constexpr RecordShape kMultiInOutMode = detail::Switch("multiInOutMode", 61);
inline constexpr RecordShape kMultiCardNumber = detail::Item("multiCardNumber", 62, 3, detail::kDigits, 0, 10);
inline constexpr RecordShape kMultiCardResetTime = detail::Item("multiCardResetTime", 63, 3, detail::kDigits, 0, 255);
inline constexpr RecordShape kMultiCardDiffAppSet = detail::Switch("multiCardDiffAppSet", 64);
inline constexpr RecordShape kMultiFingerprintNumber = detail::Item("multiFingerprintNumber", 65, 3, detail::kDigits, 0, 9);
inline constexpr RecordShape kFingerprintAndCard = detail::Switch("fingerprintAndCard", 66);
inline constexpr RecordShape kWiegandIds = detail::Item("wiegandIds", 71, 4, detail::kReaderIds);
inline constexpr RecordShape kCardIdLength = detail::Switch("cardIdLength", 72);  // 0 = 32 bits, 1 = 24 bits
inline constexpr RecordShape kPollingDelay = detail::Item("pollingDelay", 73, 3, detail::kDigits, 1, 250);
inline constexpr RecordShape kPowerOnModuleScan = detail::Switch("powerOnModuleScan", 74);
inline constexpr RecordShape kDoorWiegandLed = detail::Switch("doorWiegandLed", 75);
inline constexpr RecordShape kModulePlusMode = detail::Switch("modulePlusMode", 76);
inline constexpr RecordShape kKeypadMask = detail::Item("keypadMask", 77, 2, detail::kHex);  // bit k: reader k+1 has a keypad

// Every fixed-width record shape, parameter groups first, then system items.
std::span<const RecordShape *const> AllRecordShapes();

// The shape a request with these letters and record number addresses: the
// group of those letters whose number range holds `number` (for system items,
// "AF" with the item number). nullptr when there is none.
const RecordShape *FindRecordShape(std::string_view letters, int number);
// The shape of a group that has these letters, whatever its numbers (the
// first one for "AF"); nullptr when no group uses them.
const RecordShape *FindAnyRecordShape(std::string_view letters);

// The record number as the command writes it ("07", "0012").
QByteArray FormatRecordNumber(const RecordShape &shape, int number);

// Why a record request or its data does not fit its shape.
enum class RecordError {
    None,
    UnknownRecord,   // no shape for these letters and this number
    BadNumber,       // record number missing or not decimal
    NumberOutOfRange,
    WrongLength,     // data neither empty (read) nor exactly dataLength
    BadCharacter,    // a data character outside the alphabet
    ValueOutOfRange, // decimal value outside [minValue, maxValue]
};

// Checks data of exactly the shape's length: alphabet and value range.
RecordError ValidateRecordData(const RecordShape &shape, const QByteArray &data);

// The request that reads record `number`: the letters and the number.
QByteArray RecordRead(const RecordShape &shape, int number);
// The request that writes `data` into record `number`; every write of a
// fixed-width record is built here. Nothing when the shape has no such
// record or the data does not fit it, so nothing malformed is ever sent.
std::optional<QByteArray> RecordWrite(const RecordShape &shape, int number, const QByteArray &data);

// A request after its command letters, split into record number and data.
struct RecordRequest
{
    const RecordShape *shape = nullptr;
    int number = 0;          // the record number (firstNumber for groups without numbers)
    QByteArray data;         // empty for a read
    bool isWrite = false;
    RecordError error = RecordError::None;
};

// Parses `arguments` (what follows the letters) against the shapes of
// `letters`. On success error is None and shape is set.
RecordRequest ParseRecordRequest(std::string_view letters, const QByteArray &arguments);

} // namespace doralix::records
