#pragma once
// The controller's own command groups; each registers its handlers in the
// command table. Cards register themselves from sim/cards/.

#include "sim/command_table.h"

namespace doralix::sim {

class ControllerState;
class VirtualController;

// AS serial number, AU search probe, DB version, AV address by serial number.
void RegisterIdentityCommands(CommandTable &table, VirtualController &controller);
// AB and QB clock read, AA clock set, AR reboot and initialise.
void RegisterClockCommands(CommandTable &table, VirtualController &controller);
// Every fixed-width record group of the shared record table (AC, AE, AF items,
// JG, doors, timers, time zones, sets, flows MD, floors, PINs) plus the
// list-write openers FC and FF.
void RegisterRecordCommands(CommandTable &table, ControllerState &state);
// DD module bus ID, DC module table, AZ plug-and-play.
void RegisterModuleCommands(CommandTable &table, ControllerState &state);
// MB flow count and MC start of a new flow table (MD is a record group).
void RegisterFlowCommands(CommandTable &table, ControllerState &state);

} // namespace doralix::sim
