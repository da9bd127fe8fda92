// The flow table's count and its reset before a list is written.

#include "link/command_index.h"
#include "sim/controller_state.h"
#include "sim/handlers/handlers.h"

namespace doralix::sim {

void RegisterFlowCommands(CommandTable &table, ControllerState &state)
{
    table.Register(cmd::FlowMB, [&state](const QByteArray &data) {
        if (!data.isEmpty())
            return CommandResult::Refuse(kRefuseMalformed);
        return CommandResult::Reply(QByteArray::number(state.flows.size()).rightJustified(3, '0'));
    });
    // MC opens the write of a whole flow list: the rows that follow (MD001,
    // MD002, ...) make up the new table, so the old one is emptied here.
    table.Register(cmd::FlowMC, [&state](const QByteArray &data) {
        if (!data.isEmpty())
            return CommandResult::Refuse(kRefuseMalformed);
        state.flows.clear();
        return CommandResult::Reply();
    });
}

} // namespace doralix::sim
