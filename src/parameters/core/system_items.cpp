#include "parameters/core/system_items.h"

#include "link/command_index.h"

#include <array>

namespace doralix::parameters {

namespace {

constexpr std::array kItems{
    SystemItemDef{1, "elevatorMode", 88, "0", false, false},
    SystemItemDef{2, "printMode", 89, "0", false, false},
    SystemItemDef{3, "readerDidoMode", 90, "0", true, false},
    SystemItemDef{11, "sameCardTime", 91, "000", false, false},
    SystemItemDef{12, "alarmVolume", 92, "000", false, false},
    SystemItemDef{14, "pinLockTime", 94, nullptr, false, false},
    SystemItemDef{15, "pinLockNumber", 95, "3", false, false},
    SystemItemDef{42, "statusInOutMode", 98, "0", false, false},
    SystemItemDef{43, "invalidInOutMode", 99, "0", true, false},
    SystemItemDef{44, "alarmInOutMode", 100, "0", true, false},
    SystemItemDef{46, "doorInOutMode", 102, "0", false, false},
    SystemItemDef{47, "didoInOutMode", 103, "0", true, false},
    SystemItemDef{49, "buttonInOutMode", 105, "0", true, false},
    SystemItemDef{61, "multiInOutMode", 106, "0", false, false},
    SystemItemDef{62, "multiCardNumber", 107, "000", false, false},
    SystemItemDef{63, "multiCardResetTime", 108, "000", false, false},
    SystemItemDef{64, "multiCardDiffAppSet", 109, "0", true, false},
    SystemItemDef{65, "multiFingerprintNumber", 110, "000", true, false},
    SystemItemDef{66, "fingerprintAndCard", 111, "0", true, false},
    SystemItemDef{73, "pollingDelay", 113, nullptr, true, false},
    SystemItemDef{74, "powerOnModuleScan", 114, "0", true, false},
    SystemItemDef{75, "doorWiegandLed", 115, "0", true, false},
    SystemItemDef{76, "modulePlusMode", 116, "1", true, true},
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

const records::RecordShape &ShapeOf(const SystemItemDef &item)
{
    return *records::FindRecordShapeByName(item.shapeName);
}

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
    const QByteArray data = value.toLatin1();
    if (records::ValidateRecordData(ShapeOf(*item), data) != records::RecordError::None)
        return std::nullopt;
    return QByteArray(cmd::SystemItem) + QByteArray::number(number).rightJustified(2, '0') + data;
}

} // namespace doralix::parameters
