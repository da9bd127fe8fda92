#include "parameters/groups/group_registry.h"

#include "parameters/groups/door_set_group.h"
#include "parameters/groups/flow_group.h"
#include "parameters/groups/module_group.h"
#include "parameters/groups/pin_group.h"
#include "parameters/groups/system_group.h"
#include "parameters/groups/time_zone_group.h"
#include "parameters/groups/timer_group.h"

#include <array>

namespace doralix::parameters {

namespace {

using G = ParameterGroup;

// A group this version cannot read yet: its file and hidden controls only.
constexpr GroupDefinition Unbuilt(G group, const char *fileName, const char *saveMemo, const char *readAllButton,
                                  const char *writeAllButton, const char *tabName, bool readOnOpen = false)
{
    GroupDefinition definition{group, fileName, saveMemo, readAllButton, writeAllButton, tabName};
    definition.readOnOpen = readOnOpen;
    return definition;
}

constexpr GroupDefinition kAppSetGroup = Unbuilt(G::AppSet, "05.txt", "mem_appset_save", "btnAPPSet_RxAll", "btnAPPSet_TxAll", "ts07");
constexpr GroupDefinition kDiSetGroup = Unbuilt(G::DiSet, "06.txt", "mem_diset_save", "btnDiSet_RxAll", "btnDiSet_TxAll", "ts08");
constexpr GroupDefinition kDoSetGroup = Unbuilt(G::DoSet, "07.txt", "mem_doset_save", "btnDoSet_RxAll", "btnDoSet_TxAll", "ts09");
constexpr GroupDefinition kElevatorGroup =
    Unbuilt(G::Elevator, "10.txt", "mem_elevator_save", "btnElevator_RxAll", "btnElevator_TxAll", "ts11");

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

const GroupDefinition &GroupOf(ParameterGroup group) { return *kGroups[std::size_t(group)]; }

int GroupReadCount(const GroupDefinition &group) { return int(group.ReadSteps().size()); }

GroupReadResult ReadGroup(const GroupDefinition &group, ReadObserver *observer)
{
    return RunReadSteps(group.ReadSteps(), group.group, observer);
}

} // namespace doralix::parameters
