/*
 * Defines the Module group and its reads. ModuleReadSteps reuses the System group's Wiegand and
 * module-table steps. KeypadStep reads the keypad mask as an optional record tagged with the
 * System group, not Module.
 */
#include "parameters/groups/module_group.h"

#include "parameters/groups/system_group.h"

#include <array>

namespace doralix::parameters {

namespace {

constexpr std::array<const records::RecordShape *, 3> kRecords{&records::kWiegandIds, &records::kKeypadMask,
                                                               &records::kModulePlusMode};
constexpr std::array<const FieldLayout *, 2> kLayouts{&kWiegandLayout, &kKeypadLayout};

} // namespace

ReadStep KeypadStep()
{
    // Reads the keypad mask only at its shape's first number, and tags the step System, so its
    // line is filed with the System group.
    ReadStep step = RecordReadStep(records::kKeypadMask, records::kKeypadMask.firstNumber, ParameterGroup::System);
    step.optional = true;
    return step;
}

// The keypad step is not part of the group's read-all; only the Wiegand IDs and the module table
// are.
QList<ReadStep> ModuleReadSteps() { return {WiegandStep(), ModuleTableStep()}; }

// inSequences and sendsFile are both false for this group, unlike the definitions that leave them
// at their defaults.
constexpr GroupDefinition kModuleGroup{
    .group = ParameterGroup::Module,
    .fileName = "11.txt",
    .saveMemo = "mem_module_save",
    .readAllButton = "btnModule_RxAll",
    .writeAllButton = "btnModule_TxAll",
    .tabName = "ts03",
    .readSteps = &ModuleReadSteps,
    .inSequences = false,
    .sendsFile = false,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
