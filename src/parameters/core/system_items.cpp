#include "parameters/core/system_items.h"

#include <array>

namespace doralix::parameters {

namespace {

constexpr std::array kItems{
    SystemItemDef{1, &records::kElevatorMode, 88, "0", false, false},
    SystemItemDef{2, &records::kPrintMode, 89, "0", false, false},
    SystemItemDef{3, &records::kReaderDidoMode, 90, "0", true, false},
    SystemItemDef{11, &records::kSameCardTime, 91, "000", false, false},
    SystemItemDef{12, &records::kAlarmVolume, 92, "000", false, false},
    SystemItemDef{14, &records::kPinLockTime, 94, nullptr, false, false},
    SystemItemDef{15, &records::kPinLockNumber, 95, "3", false, false},
    SystemItemDef{42, &records::kStatusInOutMode, 98, "0", false, false},
    SystemItemDef{43, &records::kInvalidInOutMode, 99, "0", true, false},
    SystemItemDef{44, &records::kAlarmInOutMode, 100, "0", true, false},
    SystemItemDef{46, &records::kDoorInOutMode, 102, "0", false, false},
    SystemItemDef{47, &records::kDidoInOutMode, 103, "0", true, false},
    SystemItemDef{49, &records::kButtonInOutMode, 105, "0", true, false},
    SystemItemDef{61, &records::kMultiInOutMode, 106, "0", false, false},
    SystemItemDef{62, &records::kMultiCardNumber, 107, "000", false, false},
    SystemItemDef{63, &records::kMultiCardResetTime, 108, "000", false, false},
    SystemItemDef{64, &records::kMultiCardDiffAppSet, 109, "0", true, false},
    SystemItemDef{65, &records::kMultiFingerprintNumber, 110, "000", true, false},
    SystemItemDef{66, &records::kFingerprintAndCard, 111, "0", true, false},
    SystemItemDef{73, &records::kPollingDelay, 113, nullptr, true, false},
    SystemItemDef{74, &records::kPowerOnModuleScan, 114, "0", true, false},
    SystemItemDef{75, &records::kDoorWiegandLed, 115, "0", true, false},
    SystemItemDef{76, &records::kModulePlusMode, 116, "1", true, true},
};

} // namespace

std::span<const SystemItemDef> SystemItems() { return kItems; }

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
    if (shape.minValue < 0) {
        // A switch: one character of its alphabet.
        for (const char *c = shape.alphabet; c && *c; ++c)
            values.append(QString(QLatin1Char(*c)));
        return values;
    }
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
    if (!item || value.isEmpty())
        return std::nullopt;
    return records::RecordWrite(ShapeOf(*item), number, value.toLatin1());
}

} // namespace doralix::parameters
