#include "parameters/records/record_shapes.h"

#include "link/command_index.h"

#include <array>

namespace doralix::records {

namespace {

constexpr char kDigits[] = "0123456789";
constexpr char kBits[] = "01";
constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kPinField[] = "0123456789F";   // PIN digits padded with F
constexpr char kApbLevels[] = "0123";
constexpr char kReaderIds[] = "012345678";     // 0 = input disabled

// System item nn: "AF" + nn, one record whose value is `width` characters.
constexpr RecordShape Item(const char *name, int number, int width, const char *alphabet, int minValue = -1, int maxValue = -1)
{
    return RecordShape{name, cmd::SystemItem, 2, number, number, width, alphabet, minValue, maxValue};
}
constexpr RecordShape Switch(const char *name, int number) { return Item(name, number, 1, kBits); }

constexpr std::array kShapes{
    // Controller ID, serial ports, push buttons.
    RecordShape{"controllerId", cmd::Address, 0, 1, 1, 4, kDigits, 1, 9999},
    RecordShape{"serialPorts", cmd::SerialPortSettings, 2, 0, 1, 4, kDigits},          // baud code, parity code
    RecordShape{"pushButtons", cmd::PushButtons, 0, 1, 1, 12, kDigits},         // 4 x (module, channel 2)
    // Doors.
    RecordShape{"doorApb", cmd::DoorSet, 0, 1, 1, 4, kApbLevels},           // level of doors 1..4
    RecordShape{"doorPins", cmd::DoorSetED, 0, 1, 1, 32, kPinField},          // 4 x 8
    RecordShape{"doorIo", cmd::DoorSetJE, 0, 1, 1, 36, kDigits},              // 4 relay x 6, 4 sensor x 3
    RecordShape{"doorContacts", cmd::DoorSetDJ, 1, 0, 8, 16, kBits},          // module 0..8, one bit per channel
    // Timers and time zones.
    RecordShape{"timers", cmd::Timer, 2, 1, 30, 8, kDigits},              // hhmmhhmm
    RecordShape{"timeZones", cmd::TimeZone, 2, 1, 60, 6, kDigits},           // three periods 00..31
    // Application sets.
    RecordShape{"appSetA", cmd::AppSetA, 2, 1, 64, 19, kHex},
    RecordShape{"appSetB", cmd::AppSetB, 2, 1, 64, 72, kDigits},
    RecordShape{"appSetC", cmd::AppSetC, 2, 1, 64, 21, kDigits},
    // DI sets and DO sets.
    RecordShape{"diSetA", cmd::DiSetA, 2, 1, 4, 48, kDigits},
    RecordShape{"diSetB", cmd::DiSetB, 2, 1, 4, 14, kDigits},
    RecordShape{"diSetC", cmd::DiSetC, 2, 1, 4, 16, kDigits},
    RecordShape{"doSetA", cmd::DoSetA, 2, 1, 64, 48, kDigits},
    RecordShape{"doSetB", cmd::DoSetB, 2, 1, 64, 14, kDigits},
    RecordShape{"doSetC", cmd::DoSetC, 2, 1, 64, 1, kDigits},
    // Flows, elevator floors, PINs.
    RecordShape{"flows", cmd::FlowMD, 3, 1, 999, 16, kDigits},
    RecordShape{"elevatorFloors", cmd::ElevatorFloors, 2, 1, 64, 64, kBits},
    RecordShape{"antiForcedPins", cmd::AntiForcedPin, 2, 1, 4, 4, nullptr},
    RecordShape{"doorOpenPins", cmd::DoorOpenPin, 4, 1, 16, 4, nullptr},
    // System items.
    Switch("elevatorMode", 1),
    Switch("printMode", 2),
    Switch("readerDidoMode", 3),
    Item("sameCardTime", 11, 3, kDigits, 0, 255),
    Item("alarmVolume", 12, 3, kDigits, 0, 10),
    Item("pinLockTime", 14, 4, kDigits, 0, 9999),
    Item("pinLockNumber", 15, 1, kDigits, 1, 9),
    Switch("statusInOutMode", 42),
    Switch("invalidInOutMode", 43),
    Switch("alarmInOutMode", 44),
    Switch("doorInOutMode", 46),
    Switch("didoInOutMode", 47),
    Switch("buttonInOutMode", 49),
    Switch("multiInOutMode", 61),
    Item("multiCardNumber", 62, 3, kDigits, 0, 10),
    Item("multiCardResetTime", 63, 3, kDigits, 0, 255),
    Switch("multiCardDiffAppSet", 64),
    Item("multiFingerprintNumber", 65, 3, kDigits, 0, 9),
    Switch("fingerprintAndCard", 66),
    Item("wiegandIds", 71, 4, kReaderIds),
    Switch("cardIdLength", 72),                                  // 0 = 32 bits, 1 = 24 bits
    Item("pollingDelay", 73, 3, kDigits, 1, 250),
    Switch("powerOnModuleScan", 74),
    Switch("doorWiegandLed", 75),
    Switch("modulePlusMode", 76),
    Item("keypadMask", 77, 2, kHex),                             // bit k: reader k+1 has a keypad
};

bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Non-negative decimal value of `text`, or -1 when it is empty or holds a non-digit.
int DecimalValue(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::span<const RecordShape> AllRecordShapes() { return kShapes; }

const RecordShape *FindRecordShape(std::string_view letters, int number)
{
    for (const RecordShape &shape : kShapes) {
        if (letters == shape.letters && shape.AcceptsNumber(number))
            return &shape;
    }
    return nullptr;
}

const RecordShape *FindAnyRecordShape(std::string_view letters)
{
    for (const RecordShape &shape : kShapes) {
        if (letters == shape.letters)
            return &shape;
    }
    return nullptr;
}

const RecordShape *FindRecordShapeByName(std::string_view name)
{
    for (const RecordShape &shape : kShapes) {
        if (name == shape.name)
            return &shape;
    }
    return nullptr;
}

QByteArray FormatRecordNumber(const RecordShape &shape, int number)
{
    if (!shape.HasNumber())
        return {};
    return QByteArray::number(number).rightJustified(shape.numberWidth, '0');
}

RecordError ValidateRecordData(const RecordShape &shape, const QByteArray &data)
{
    if (data.size() != shape.dataLength)
        return RecordError::WrongLength;
    const std::string_view alphabet = shape.alphabet ? std::string_view(shape.alphabet) : std::string_view();
    for (char c : data) {
        const bool allowed = shape.alphabet ? alphabet.find(c) != std::string_view::npos : IsPrintable(c);
        if (!allowed)
            return RecordError::BadCharacter;
    }
    if (shape.minValue >= 0) {
        const int value = DecimalValue(std::string_view(data.constData(), std::size_t(data.size())));
        if (value < shape.minValue || value > shape.maxValue)
            return RecordError::ValueOutOfRange;
    }
    return RecordError::None;
}

RecordRequest ParseRecordRequest(std::string_view letters, const QByteArray &arguments)
{
    RecordRequest request;
    const RecordShape *any = FindAnyRecordShape(letters);
    if (!any) {
        request.error = RecordError::UnknownRecord;
        return request;
    }
    // Every group of the same letters numbers its records with the same width.
    const int width = any->numberWidth;
    if (arguments.size() < width) {
        request.error = RecordError::BadNumber;
        return request;
    }
    int number = any->firstNumber;
    if (width > 0) {
        number = DecimalValue(std::string_view(arguments.constData(), std::size_t(width)));
        if (number < 0) {
            request.error = RecordError::BadNumber;
            return request;
        }
    }
    request.number = number;
    request.shape = FindRecordShape(letters, number);
    if (!request.shape) {
        request.error = RecordError::NumberOutOfRange;
        return request;
    }
    request.data = arguments.mid(width);
    request.isWrite = !request.data.isEmpty();
    if (request.isWrite)
        request.error = ValidateRecordData(*request.shape, request.data);
    return request;
}

} // namespace doralix::records
