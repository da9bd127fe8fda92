/*
 * Keeps the table of every parameter group definition and the lookups built on it. kGroups holds a
 * pointer to each group's constant definition in the order of ParameterGroup. GroupOf can
 * therefore index it by the enum's value, and ParameterGroups hands out the same table as a
 * read-only span. ReadGroup runs one group's read steps through RunReadSteps, logs before and
 * after, and passes the observer on unchanged.
 */
#include "parameters/groups/group_registry.h"

#include "parameters/groups/app_set_group.h"
#include "parameters/groups/di_set_group.h"
#include "parameters/groups/do_set_group.h"
#include "parameters/groups/door_set_group.h"
#include "parameters/groups/elevator_group.h"
#include "parameters/groups/flow_group.h"
#include "parameters/groups/module_group.h"
#include "parameters/groups/pin_group.h"
#include "parameters/groups/system_group.h"
#include "parameters/groups/time_zone_group.h"
#include "parameters/groups/timer_group.h"
#include "platform/log_categories.h"

#include <array>

namespace doralix::parameters {

namespace {

using G = ParameterGroup;

// One row per group, in file order (and in the order of ParameterGroup).
constexpr std::array<const GroupDefinition *, kGroupCount> kGroups{
    &kSystemGroup,   // 01.txt
    &kDoorSetGroup,  // 02.txt
    &kTimerGroup,    // 03.txt
    &kTimeZoneGroup, // 04.txt
    &kAppSetGroup,   // 05.txt
    &kDiSetGroup,    // 06.txt
    &kDoSetGroup,    // 07.txt
    &kFlowGroup,     // 08.txt
    &kPinGroup,      // 09.txt
    &kElevatorGroup, // 10.txt
    &kModuleGroup,   // 11.txt
};

} // namespace

std::span<const GroupDefinition *const> ParameterGroups() { return kGroups; }

// Indexes kGroups by the enum's numeric value, so the table's order must match ParameterGroup and
// the value must be below kGroupCount.
const GroupDefinition &GroupOf(ParameterGroup group) { return *kGroups[std::size_t(group)]; }

// Counts only the steps ReadSteps returns now, so it is zero for a group whose step list is empty.
int GroupReadCount(const GroupDefinition &group) { return int(group.ReadSteps().size()); }

GroupReadResult ReadGroup(const GroupDefinition &group, ReadObserver *observer)
{
    qCDebug(lcParameters) << "reading" << group.tabName << "for" << group.fileName;
    // The group's own enum value travels with its steps, so what is read is tagged with this
    // group.
    GroupReadResult result = RunReadSteps(group.ReadSteps(), group.group, observer);
    // The summary comes entirely from the result: steps run, lines gathered, and reads that failed
    // or were lost.
    qCDebug(lcParameters) << "read" << group.tabName << "-" << result.steps << "reads," << result.lines.size()
                          << "lines," << result.failedReads << "failed," << result.lostReads << "lost";
    return result;
}

} // namespace doralix::parameters
