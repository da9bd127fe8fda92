#pragma once
// Every parameter group of the backup folder, one row each, in file order
// ("01.txt" is the System group, "11.txt" the Module group). A group that
// this version cannot read yet has a row with its file and controls only;
// building it replaces that row by its definition.

#include "parameters/groups/group_definition.h"

#include <span>

namespace doralix::parameters {

// The eleven groups in file order; backups and restores run them in this order.
std::span<const GroupDefinition *const> ParameterGroups();
const GroupDefinition &GroupOf(ParameterGroup group);

// How many commands the group's read-all sends (0 while it has none), so
// that a long backup can show how far it has come. The reads a counting
// step gives are known only once the count is read and are not included.
int GroupReadCount(const GroupDefinition &group);

} // namespace doralix::parameters
