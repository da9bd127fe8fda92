// The module bus: bus IDs by serial number, the module table and the
// plug-and-play search.

#include "link/command_index.h"
#include "sim/controller_state.h"
#include "sim/handlers/handlers.h"

namespace doralix::sim {

namespace {

constexpr char kWriteBusId[] = "0C";
constexpr char kReadBusId[] = "0D";
constexpr char kPlugAndPlayStart[] = "01";
constexpr int kSerialNumberLength = 8;
constexpr int kEntryLength = 3;       // type letter, bus ID, variant
constexpr int kMaxModules = 16;

BusModule *FindModule(ControllerState &state, char type, const QByteArray &serialNumber)
{
    for (BusModule &module : state.modules) {
        if (module.type == type && module.serialNumber == serialNumber)
            return &module;
    }
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The module's entry in the module table: type letter, bus ID, variant.
QByteArray Entry(const BusModule &module)
{
    QByteArray entry;
    entry.append(module.type).append(module.busId).append(module.variant);
    return entry;
}

// DD + type letter + "0C" + serial number + bus ID digit: set the bus ID;
// DD + type letter + "0D" + serial number: answer type letter, bus ID,
// variant digit and "1" (online). A module that is not on the bus cannot be
// reached.
CommandResult HandleBusId(ControllerState &state, const QByteArray &data)
{
    const QByteArray operation = data.mid(1, 2);
    const int expected = 1 + 2 + kSerialNumberLength + (operation == kWriteBusId ? 1 : 0);
    if ((operation != kWriteBusId && operation != kReadBusId) || data.size() != expected)
        return CommandResult::Refuse(kRefuseMalformed);
    BusModule *module = FindModule(state, data[0], data.mid(3, kSerialNumberLength));
    if (!module)
        return CommandResult::Refuse(kRefuseNotPossible);
    if (operation == kReadBusId)
        return CommandResult::Reply(Entry(*module) + '1');
    const char busId = data.back();
    if (busId < '1' || busId > '8')
        return CommandResult::Refuse(IsDigit(busId) ? kRefuseOutOfRange : kRefuseMalformed);
    module->busId = busId;
    return CommandResult::Reply();
}

QByteArray ModuleTableText(const ControllerState &state)
{
    QByteArray text;
    for (const BusModule &module : state.modules)
        text += Entry(module);
    return text;
}

// DC + table text (a restore) replaces the table; modules keep their serial
// numbers by position, new positions get made-up ones.
CommandResult WriteModuleTable(ControllerState &state, const QByteArray &text)
{
    if (text.size() % kEntryLength != 0 || text.size() / kEntryLength > kMaxModules)
        return CommandResult::Refuse(kRefuseMalformed);
    QList<BusModule> modules;
    for (qsizetype i = 0; i < text.size(); i += kEntryLength) {
        const char type = text[i];
        if (type < 'A' || type > 'Z' || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2]))
            return CommandResult::Refuse(kRefuseMalformed);
        const qsizetype index = i / kEntryLength;
        const QByteArray serial = index < state.modules.size()
                                      ? state.modules[index].serialNumber
                                      : "10239" + QByteArray::number(index).rightJustified(3, '0');
        modules.append(BusModule{type, text[i + 1], text[i + 2], serial});
    }
    state.modules = modules;
    return CommandResult::Reply();
}

} // namespace

void RegisterModuleCommands(CommandTable &table, ControllerState &state)
{
    table.Register(cmd::ModuleBusId, [&state](const QByteArray &data) { return HandleBusId(state, data); });
    table.Register(cmd::ModuleTable, [&state](const QByteArray &data) {
        return data.isEmpty() ? CommandResult::Reply(ModuleTableText(state)) : WriteModuleTable(state, data);
    });
    // The search itself takes the controller a while; the virtual bus never
    // changes, so starting it only counts.
    table.Register(cmd::PlugAndPlay, [&state](const QByteArray &data) {
        if (data.size() != 2)
            return CommandResult::Refuse(kRefuseMalformed);
        if (data != kPlugAndPlayStart)
            return CommandResult::Refuse(kRefuseOutOfRange);
        ++state.plugAndPlayStarts;
        return CommandResult::Reply();
    });
}

} // namespace doralix::sim
