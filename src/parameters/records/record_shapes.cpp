/*
 * Holds the table of every record shape and the functions that build, check and parse record
 * commands. A command is the shape's letters, then its number zero-padded to the shape's width,
 * then the data for a write. RecordRead and RecordWrite build commands, ValidateRecordData checks
 * data against a shape, and ParseRecordRequest takes a request apart again. Lookups walk kShapes
 * in order and return the first match, so where shapes share letters, the number decides between
 * them.
 */
#include "parameters/records/record_shapes.h"

#include "link/command_index.h"

#include <array>

namespace doralix::records {

namespace {

// Order matters: FindRecordShape and FindAnyRecordShape return the first shape in this list that
// matches.
constexpr std::array<const RecordShape *, 48> kShapes{
    &kControllerId, &kSerialPorts, &kPushButtons, &kDoorApb, &kDoorPins, &kDoorIo, &kDoorContacts, &kTimers,
    &kTimeZones, &kAppSetA, &kAppSetB, &kAppSetC, &kDiSetA, &kDiSetB, &kDiSetC, &kDoSetA, &kDoSetB, &kDoSetC, &kFlows,
    &kElevatorFloors, &kAntiForcedPins, &kDoorOpenPins, &kElevatorMode, &kPrintMode, &kReaderDidoMode, &kSameCardTime,
    &kAlarmVolume, &kPinLockTime, &kPinLockNumber, &kStatusInOutMode, &kInvalidInOutMode, &kAlarmInOutMode,
    &kDoorInOutMode, &kDidoInOutMode, &kButtonInOutMode, &kMultiInOutMode, &kMultiCardNumber, &kMultiCardResetTime,
    &kMultiCardDiffAppSet, &kMultiFingerprintNumber, &kFingerprintAndCard, &kWiegandIds, &kCardIdLength,
    &kPollingDelay, &kPowerOnModuleScan, &kDoorWiegandLed, &kModulePlusMode, &kKeypadMask,
};

bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Non-negative decimal value of `text`, or -1 when it is empty or holds a non-digit.
int DecimalValue(std::string_view text)
{
    // Texts longer than nine digits are refused, so value * 10 stays inside int; 999999999 is the
    // largest value accepted.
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

// Whether a shape's letters are exactly `letters`, compared in place: the
// virtual controller looks a shape up for every record request it serves.
bool SameLetters(std::string_view letters, const char *shapeLetters)
{
    // Walks both strings together without building one; a prefix or a longer string fails, so "A"
    // does not match "AF".
    for (const char c : letters) {
        if (*shapeLetters == '\0' || *shapeLetters != c)
            return false;
        ++shapeLetters;
    }
    return *shapeLetters == '\0';
}

} // namespace

std::span<const RecordShape *const> AllRecordShapes() { return kShapes; }

const RecordShape *FindRecordShape(std::string_view letters, int number)
{
    for (const RecordShape *shape : kShapes) {
        if (SameLetters(letters, shape->letters) && shape->AcceptsNumber(number))
            return shape;
    }
    return nullptr;
}

const RecordShape *FindAnyRecordShape(std::string_view letters)
{
    for (const RecordShape *shape : kShapes) {
        if (SameLetters(letters, shape->letters))
            return shape;
    }
    return nullptr;
}

QByteArray FormatRecordNumber(const RecordShape &shape, int number)
{
    // A shape without a number adds nothing, so its command is its letters alone.
    if (!shape.HasNumber())
        return {};
    // Number 7 at width 2 gives "07"; a number wider than the width is kept whole, not cut.
    return QByteArray::number(number).rightJustified(shape.numberWidth, '0');
}

RecordError ValidateRecordData(const RecordShape &shape, const QByteArray &data)
{
    if (data.size() != shape.dataLength)
        return RecordError::WrongLength;
    // Without an alphabet, any printable ASCII byte passes.
    const std::string_view alphabet = shape.alphabet ? std::string_view(shape.alphabet) : std::string_view();
    for (char c : data) {
        const bool allowed = shape.alphabet ? alphabet.find(c) != std::string_view::npos : IsPrintable(c);
        if (!allowed)
            return RecordError::BadCharacter;
    }
    // A negative minValue turns the range check off. Otherwise the whole data must be at most nine
    // digits, since DecimalValue returns -1 for anything else and fails any minimum of zero or
    // more.
    if (shape.minValue >= 0) {
        const int value = DecimalValue(std::string_view(data.constData(), std::size_t(data.size())));
        if (value < shape.minValue || value > shape.maxValue)
            return RecordError::ValueOutOfRange;
    }
    return RecordError::None;
}

QByteArray RecordRead(const RecordShape &shape, int number)
{
    return QByteArray(shape.letters) + FormatRecordNumber(shape, number);
}

std::optional<QByteArray> RecordWrite(const RecordShape &shape, int number, const QByteArray &data)
{
    // A number outside the shape or data that fails validation gives nothing, so any command
    // returned here passes ValidateRecordData.
    if (!shape.AcceptsNumber(number) || ValidateRecordData(shape, data) != RecordError::None)
        return std::nullopt;
    return RecordRead(shape, number) + data;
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
    // Arguments shorter than the number width cannot hold a number.
    if (arguments.size() < width) {
        request.error = RecordError::BadNumber;
        return request;
    }
    // Shapes without a number use their first number, so FindRecordShape still has a number to
    // match.
    int number = any->firstNumber;
    if (width > 0) {
        number = DecimalValue(std::string_view(arguments.constData(), std::size_t(width)));
        if (number < 0) {
            request.error = RecordError::BadNumber;
            return request;
        }
    }
    request.number = number;
    // Letters already matched a shape, so a failure here means the number fits none of the shapes
    // with these letters.
    request.shape = FindRecordShape(letters, number);
    if (!request.shape) {
        request.error = RecordError::NumberOutOfRange;
        return request;
    }
    request.data = arguments.mid(width);
    // Any bytes after the number make the request a write, and only writes are validated: "FA07"
    // is a read of timer 07, while "FA0708301745" writes it.
    request.isWrite = !request.data.isEmpty();
    if (request.isWrite)
        request.error = ValidateRecordData(*request.shape, request.data);
    return request;
}

} // namespace doralix::records
