#pragma once
// The modules on a controller's module bus: type codes, the module table
// reply, the bus-ID commands, Wiegand reader IDs and the keypad mask.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::parameters {

struct ModuleType
{
    char letter;
    const char *boxEntry;     // the type box's entry
    const char *tableName;    // name in the module table for any other variant
    const char *variantNames[3]; // names of variants 1, 2, 3 (nullptr: tableName)
};

// The six types in the order the type box offers them.
const QList<ModuleType> &ModuleTypes();
QStringList ModuleTypeBoxEntries();

// The lines that list a module table reply: one per 3-character entry (a
// short last entry included), "QXRDS1 ID:1". An entry of an unknown type
// letter is listed as "Type X ID:n".
QStringList ModuleTableLines(const QByteArray &reply);

inline constexpr int kModuleSerialLength = 8;
// "DD" + letter + "0C" + serial number + bus ID, or nothing when the type
// index is not in the table, the serial number is not 8 characters or the
// bus ID is not one digit.
std::optional<QByteArray> ModuleBusIdWrite(int typeIndex, const QByteArray &serialNumber, int busId);
std::optional<QByteArray> ModuleBusIdRead(int typeIndex, const QByteArray &serialNumber);
// The bus ID character of a bus-ID read reply (4 characters), or nothing.
std::optional<QChar> BusIdFromReply(const QByteArray &reply);

inline constexpr int kWiegandInputs = 4;
inline constexpr int kKeypadReaders = 8;
// Reader ID per Wiegand input (kNoValue for a digit above 8), or nothing when
// the reply is not 4 characters.
std::optional<QList<int>> WiegandIdsFromReply(const QByteArray &reply);
std::optional<QByteArray> WiegandRecord(const QList<int> &readerIds);
// One flag per reader 1..8, or nothing when the reply is not 2 hex digits.
std::optional<QList<bool>> KeypadReadersFromReply(const QByteArray &reply);
QByteArray KeypadRecord(const QList<bool> &readers);

} // namespace doralix::parameters
