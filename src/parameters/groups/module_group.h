#pragma once
// The Module group (file "11.txt"): the Module Process tab's reads. Its lines
// belong to the System file, so its own file stays empty and neither folder
// sequence runs it. The keypad readers (item 77) are read and written on
// the tab only.

#include "parameters/groups/group_definition.h"

namespace doralix::parameters {

extern const GroupDefinition kModuleGroup;

ReadStep KeypadStep();
// The Wiegand IDs and the module table.
QList<ReadStep> ModuleReadSteps();

} // namespace doralix::parameters
