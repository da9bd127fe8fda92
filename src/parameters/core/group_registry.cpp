/*
 * Keeps the group table as a constant array and answers lookups into it. GroupOf indexes the array
 * by the enum's value, so the entries must stay in ParameterGroup order. Read counts come from a
 * switch that has to be kept in step with the readAll pointers entered in the table.
 */
#include "parameters/core/group_registry.h"

#include <array>

namespace doralix::parameters {

namespace {

using G = ParameterGroup;

// The Module group's lines belong to the System file: its file stays empty,
// and neither sequence runs it.
constexpr std::array kGroups{
    GroupEntry{G::System, "01.txt", "mem_system_save", "btnSystem_RxAll", "btnSystem_TxAll", "ts02", &ReadSystemGroup, true, true},
    GroupEntry{G::DoorSet, "02.txt", "mem_doorset_save", "btnDoorSet_RxAll", "btnDoorSet_TxAll", "ts04", nullptr, true, true},
    GroupEntry{G::Timer, "03.txt", "mem_timer_save", "btnTimer_RxAll", "btnTimer_TxAll", "ts05", nullptr, true, false},
    GroupEntry{G::TimeZone, "04.txt", "mem_timezone_save", "btnTimezone_RxAll", "btnTimezone_TxAll", "ts06", nullptr, true, false},
    GroupEntry{G::AppSet, "05.txt", "mem_appset_save", "btnAPPSet_RxAll", "btnAPPSet_TxAll", "ts07", nullptr, true, false},
    GroupEntry{G::DiSet, "06.txt", "mem_diset_save", "btnDiSet_RxAll", "btnDiSet_TxAll", "ts08", nullptr, true, false},
    GroupEntry{G::DoSet, "07.txt", "mem_doset_save", "btnDoSet_RxAll", "btnDoSet_TxAll", "ts09", nullptr, true, false},
    GroupEntry{G::Flow, "08.txt", "mem_flow_save", "btnFlow_RxAll", "btnFlow_TxAll", "ts10", nullptr, true, false},
    GroupEntry{G::Pin, "09.txt", "mem_pin_save", "btnPin_RxAll", "btnPin_TxAll", "ts12", nullptr, true, true},
    GroupEntry{G::Elevator, "10.txt", "mem_elevator_save", "btnElevator_RxAll", "btnElevator_TxAll", "ts11", nullptr, true, false},
    GroupEntry{G::Module, "11.txt", "mem_module_save", "btnModule_RxAll", "btnModule_TxAll", "ts03", nullptr, false, false},
};

} // namespace

std::span<const GroupEntry> ParameterGroups() { return kGroups; }

// Takes each ParameterGroup value to be its entry's position in kGroups; neither the bounds nor
// the entry's group are checked.
const GroupEntry &GroupOf(ParameterGroup group) { return kGroups[std::size_t(group)]; }

// System's read-all runs the same step list that GroupReadCount counts, so the progress total
// matches the reads sent.
GroupReadResult ReadSystemGroup(ReadObserver *observer) { return RunReadSteps(SystemReadSteps(), observer); }

int GroupReadCount(const GroupEntry &entry)
{
    // A group without a read-all counts zero before the switch, and every group other than System
    // counts zero after it.
    if (!entry.readAll)
        return 0;
    switch (entry.group) {
    case G::System:
        return int(SystemReadSteps().size());
    default:
        return 0;
    }
}

} // namespace doralix::parameters
