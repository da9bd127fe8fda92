// Identity commands: serial number, version, search probe and setting the
// address by serial number.

#include "link/command_index.h"
#include "sim/handlers/handlers.h"
#include "sim/virtual_controller.h"

namespace doralix::sim {

namespace {

constexpr int kSerialNumberLength = 8;
constexpr int kAddressLength = 4;

bool IsDecimal(const QByteArray &text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A command without data answers `value`; with data it is malformed.
CommandHandler Reader(std::function<QByteArray()> value)
{
    return [value = std::move(value)](const QByteArray &data) {
        return data.isEmpty() ? CommandResult::Reply(value()) : CommandResult::Refuse(kRefuseMalformed);
    };
}

} // namespace

void RegisterIdentityCommands(CommandTable &table, VirtualController &controller)
{
    ControllerState &state = controller.State();
    table.Register(cmd::ReadSerialNumber, Reader([&state] { return state.identity.serialNumber; }));
    table.Register(cmd::ReadVersion, Reader([&state] { return state.identity.version; }));
    // The search probe answers the last two digits of the address.
    table.Register(cmd::SearchProbe, Reader([&state] { return state.identity.address.right(2); }));

    // AV: nothing (an echo), a serial number (the address, if it is ours), or
    // a serial number and a new address (set it, answer it). A controller
    // whose serial number differs stays silent: it is another one on the bus.
    table.Register(cmd::SetIdBySerial, [&state](const QByteArray &data) {
        if (data.isEmpty())
            return CommandResult::Reply();
        if (data.size() != kSerialNumberLength && data.size() != kSerialNumberLength + kAddressLength)
            return CommandResult::Refuse(kRefuseMalformed);
        if (data.left(kSerialNumberLength) != state.identity.serialNumber)
            return CommandResult::Silence();
        if (data.size() == kSerialNumberLength)
            return CommandResult::Reply(state.identity.address);
        const QByteArray address = data.mid(kSerialNumberLength);
        if (!IsDecimal(address))
            return CommandResult::Refuse(kRefuseMalformed);
        if (address == cmd::BroadcastAddress)
            return CommandResult::Refuse(kRefuseOutOfRange);
        state.identity.address = address;
        return CommandResult::Reply(address);
    });
}

} // namespace doralix::sim
