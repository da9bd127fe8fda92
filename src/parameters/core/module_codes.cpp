/*
 * Builds and parses the module bus texts: a fixed table of module types, the names listed from a
 * module table reply, the bus-ID read and write commands, and the Wiegand and keypad records
 * through the shared field layouts. The functions are independent of one another; their shared
 * state is the static table from ModuleTypes. A type index given to the bus-ID commands is a
 * position in that table, which matches the type box because ModuleTypeBoxEntries lists the
 * entries in table order.
 */
#include "parameters/core/module_codes.h"

#include "link/command_index.h"
#include "parameters/core/field_layout.h"

namespace doralix::parameters {

namespace {

constexpr int kEntryLength = 3;
constexpr char kWriteBusId[] = "0C";
constexpr char kReadBusId[] = "0D";
constexpr int kBusIdReplyLength = 4;

// Returns the first table entry with this letter, or nullptr for a letter the table lacks.
const ModuleType *TypeOfLetter(char letter)
{
    for (const ModuleType &type : ModuleTypes()) {
        if (type.letter == letter)
            return &type;
    }
    return nullptr;
}

// Only the length is checked; the characters themselves are passed through as given.
bool ValidSerial(const QByteArray &serialNumber) { return serialNumber.size() == kModuleSerialLength; }

} // namespace

const QList<ModuleType> &ModuleTypes()
{
    static const QList<ModuleType> types{
        {'A', "QXRDS1/S5/L5", "QXRDS/L", {"QXRDS1", "QXRDL5", "QXRDS5"}},
        {'B', "QMDIDO-1S/16", "QMDIDO", {"QMDIDO-1S", "QMDIDO-16", nullptr}},
        {'H', "QXRDK5", "QXRDK", {}},
        {'I', "QXRDF5/F6", "QXRDF", {}},
        {'J', "QXRDT5", "QXRDT", {}},
        {'E', "QMPRINT", "QMPRINT", {}},
    };
    return types;
}

QStringList ModuleTypeBoxEntries()
{
    QStringList entries;
    for (const ModuleType &type : ModuleTypes())
        entries.append(QString::fromLatin1(type.boxEntry));
    return entries;
}

// Each 3-character entry is letter, bus ID, variant digit. For example, "A21B1" gives "QXRDS1
// ID:2" for "A21", and "QMDIDO ID:1" for the short "B1", which has no variant and so falls back to
// tableName.
QStringList ModuleTableLines(const QByteArray &reply)
{
    QStringList lines;
    // A reply shorter than one entry lists nothing, even if it holds a letter.
    if (reply.size() < kEntryLength)
        return lines;
    for (qsizetype at = 0; at < reply.size(); at += kEntryLength) {
        const QByteArray entry = reply.mid(at, kEntryLength);
        const char letter = entry.at(0);
        const QChar busId = entry.size() > 1 ? QChar::fromLatin1(entry.at(1)) : QChar();
        const int variant = entry.size() > 2 ? entry.at(2) - '0' : 0;
        QString name;
        if (const ModuleType *type = TypeOfLetter(letter)) {
            // A variant outside 1..3, or one whose name is nullptr (variant 3 of 'B'), uses
            // tableName.
            const char *variantName = variant >= 1 && variant <= 3 ? type->variantNames[variant - 1] : nullptr;
            name = QString::fromLatin1(variantName ? variantName : type->tableName);
        } else {
            name = QLatin1String("Type ") + QChar::fromLatin1(letter);
        }
        QString line = name + QLatin1String(" ID:");
        if (!busId.isNull())
            line += busId;
        lines.append(line);
    }
    return lines;
}

std::optional<QByteArray> ModuleBusIdWrite(int typeIndex, const QByteArray &serialNumber, int busId)
{
    // busId is limited to 0..9 so that QByteArray::number adds exactly one digit.
    if (typeIndex < 0 || typeIndex >= ModuleTypes().size() || !ValidSerial(serialNumber) || busId < 0 || busId > 9)
        return std::nullopt;
    return QByteArray(cmd::ModuleBusId) + ModuleTypes()[typeIndex].letter + kWriteBusId + serialNumber
           + QByteArray::number(busId);
}

std::optional<QByteArray> ModuleBusIdRead(int typeIndex, const QByteArray &serialNumber)
{
    if (typeIndex < 0 || typeIndex >= ModuleTypes().size() || !ValidSerial(serialNumber))
        return std::nullopt;
    return QByteArray(cmd::ModuleBusId) + ModuleTypes()[typeIndex].letter + kReadBusId + serialNumber;
}

std::optional<QChar> BusIdFromReply(const QByteArray &reply)
{
    // Only the length is checked; the character at index 1 is returned whatever it is.
    if (reply.size() != kBusIdReplyLength)
        return std::nullopt;
    return QChar::fromLatin1(reply.at(1));
}

std::optional<QList<int>> WiegandIdsFromReply(const QByteArray &reply)
{
    return DecodeFields(kWiegandLayout, reply);
}

std::optional<QByteArray> WiegandRecord(const QList<int> &readerIds)
{
    return EncodeFields(kWiegandLayout, readerIds);
}

std::optional<QList<bool>> KeypadReadersFromReply(const QByteArray &reply)
{
    const auto fields = DecodeFields(kKeypadLayout, reply);
    // A first field equal to kNoValue is treated like an unreadable reply.
    if (!fields || fields->at(0) == kNoValue)
        return std::nullopt;
    QList<bool> readers;
    // Bit 0 is reader 1; for example, mask 0x05 sets readers 1 and 3.
    for (int bit = 0; bit < kKeypadReaders; ++bit)
        readers.append((fields->at(0) >> bit) & 1);
    return readers;
}

QByteArray KeypadRecord(const QList<bool> &readers)
{
    int mask = 0;
    // Flags beyond the eighth are ignored and missing ones stay off. For example, {true, false,
    // true} gives mask 5.
    for (int bit = 0; bit < kKeypadReaders && bit < readers.size(); ++bit) {
        if (readers[bit])
            mask |= 1 << bit;
    }
    return *EncodeFields(kKeypadLayout, {mask});
}

} // namespace doralix::parameters
