/*
 * Holds the fixed table of system items and answers lookups by number, the values a box offers and
 * an item's write command. Each entry ties an item number to its record shape, label and first
 * selection. OfferedValues derives the choices from the shape alone. ItemWriteCommand finds the
 * item and hands the value to RecordWrite with that shape.
 */
#include "parameters/core/system_items.h"

#include "shell/catalogue/text_entries.h"

#include <array>

namespace doralix::parameters {

namespace {

// Each entry holds the number, the record shape, the label entry, the first selection (nullptr for
// none), whether some controllers leave it unanswered, and whether it sits on the Module Process
// tab. The order here is the order SystemItems returns.
constexpr std::array kItems{
    SystemItemDef{1, &records::kElevatorMode, text::kElevatorMode, "0", false, false},
    SystemItemDef{2, &records::kPrintMode, text::kPrintMode, "0", false, false},
    SystemItemDef{3, &records::kReaderDidoMode, text::kReaderDidoMode, "0", true, false},
    SystemItemDef{11, &records::kSameCardTime, text::kSameCardTime, "000", false, false},
    SystemItemDef{12, &records::kAlarmVolume, text::kAlarmVolume, "000", false, false},
    SystemItemDef{14, &records::kPinLockTime, text::kPinLockTime, nullptr, false, false},
    SystemItemDef{15, &records::kPinLockNumber, text::kPinLockNumber, "3", false, false},
    SystemItemDef{42, &records::kStatusInOutMode, text::kStatusInOutMode, "0", false, false},
    SystemItemDef{43, &records::kInvalidInOutMode, text::kInvalidInOutMode, "0", true, false},
    SystemItemDef{44, &records::kAlarmInOutMode, text::kAlarmInOutMode, "0", true, false},
    SystemItemDef{46, &records::kDoorInOutMode, text::kDoorOpenCloseInOutMode, "0", false, false},
    SystemItemDef{47, &records::kDidoInOutMode, text::kDiDoOnOffInOutMode, "0", true, false},
    SystemItemDef{49, &records::kButtonInOutMode, text::kButtonInOutMode, "0", true, false},
    SystemItemDef{61, &records::kMultiInOutMode, text::kMultiInOutMode, "0", false, false},
    SystemItemDef{62, &records::kMultiCardNumber, text::kMultiCardNumber, "000", false, false},
    SystemItemDef{63, &records::kMultiCardResetTime, text::kMultiCardResetTime, "000", false, false},
    SystemItemDef{64, &records::kMultiCardDiffAppSet, text::kMultiCardDiffAppSet, "0", true, false},
    SystemItemDef{65, &records::kMultiFingerprintNumber, text::kMultiFingerprintNumber, "000", true, false},
    SystemItemDef{66, &records::kFingerprintAndCard, text::kFingerprintAndCard, "0", true, false},
    SystemItemDef{73, &records::kPollingDelay, text::kPollingDelay, nullptr, true, false},
    SystemItemDef{74, &records::kPowerOnModuleScan, text::kPowerOnModuleScan, "0", true, false},
    SystemItemDef{75, &records::kDoorWiegandLed, text::kDoorWiegandLed, "0", true, false},
    SystemItemDef{76, &records::kModulePlusMode, text::kModulePlusMode, "1", true, true},
};

} // namespace

std::span<const SystemItemDef> SystemItems() { return kItems; }

// Linear search over the table. A number not listed, such as 13 or 45, gives nullptr.
const SystemItemDef *FindSystemItem(int number)
{
    for (const SystemItemDef &item : kItems) {
        if (item.number == number)
            return &item;
    }
    return nullptr;
}

const records::RecordShape &ShapeOf(const SystemItemDef &item) { return *item.shape; }

QStringList OfferedValues(const SystemItemDef &item)
{
    const records::RecordShape &shape = ShapeOf(item);
    QStringList values;
    // A negative minValue marks a switch: its values are the single characters of its alphabet,
    // and a null alphabet gives an empty list.
    if (shape.minValue < 0) {
        // A switch: one character of its alphabet.
        for (const char *c = shape.alphabet; c && *c; ++c)
            values.append(QString(QLatin1Char(*c)));
        return values;
    }
    // Each number from minValue to maxValue is zero-padded to dataLength. For example, range
    // 0..255 with length 3 gives "000", "001" ... "255", and range 0..9 with length 1 gives "0"
    // ... "9".
    values.reserve(shape.maxValue - shape.minValue + 1);
    for (int value = shape.minValue; value <= shape.maxValue; ++value)
        values.append(QString::number(value).rightJustified(shape.dataLength, QLatin1Char('0')));
    return values;
}

} // namespace doralix::parameters

namespace doralix::parameters {

std::optional<QByteArray> ItemWriteCommand(int number, const QString &value)
{
    const SystemItemDef *item = FindSystemItem(number);
    // An empty value is a box with no selection and sends nothing. Any other value is passed to
    // RecordWrite as Latin-1 text, and its result is returned as is.
    if (!item || value.isEmpty())
        return std::nullopt;
    return records::RecordWrite(ShapeOf(*item), number, value.toLatin1());
}

} // namespace doralix::parameters
