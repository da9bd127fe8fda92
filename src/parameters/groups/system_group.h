#pragma once
// The System group (file "01.txt"): controller ID, the system items, the
// serial settings of ports 4A and 4R, the push buttons, and, read on the
// Module Process tab but saved with this group, the Wiegand reader IDs and
// the module table.

#include "parameters/core/system_items.h"
#include "parameters/groups/group_definition.h"

namespace doralix::parameters {

extern const GroupDefinition kSystemGroup;

inline constexpr int kPort4A = 0;
inline constexpr int kPort4R = 1;

ReadStep ControllerIdStep();
ReadStep ItemStep(const SystemItemDef &item);
ReadStep SerialPortStep(int port);
ReadStep PushButtonStep();
ReadStep WiegandStep();
ReadStep ModuleTableStep();

// The group's reads, in order: controller ID, the items, the two ports, the
// push buttons, the Wiegand IDs and the module table.
QList<ReadStep> SystemReadSteps();

// Whether the step reads system item `step.number` (an item of the table,
// not the Wiegand IDs or the keypad mask, which also travel as "AF" + nn).
bool IsItemStep(const ReadStep &step);
bool IsModuleTableStep(const ReadStep &step);

} // namespace doralix::parameters
