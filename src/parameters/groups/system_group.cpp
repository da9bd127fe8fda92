/*
 * Defines the System group's read steps and its definition. SystemReadSteps reads the controller
 * ID and one step per SystemItems entry. It then reads the two serial ports, the push buttons, the
 * Wiegand IDs and the module table, each built by a helper that the Module group also calls.
 * AtLeast and Optional take a built step by value and adjust it. IsItemStep and IsModuleTableStep
 * recognise steps afterwards, by their shape and number or by their command.
 */
#include "parameters/groups/system_group.h"

#include "link/command_index.h"
#include "parameters/core/system_items.h"

#include <array>

namespace doralix::parameters {

namespace {

using G = ParameterGroup;

// A read whose reply may be longer than the record (items, ports): the
// window shows what it understands of it and backs the reply up as it came.
ReadStep AtLeast(ReadStep step, int length)
{
    // With exactLength cleared, replyLength acts as the least length a reply may have.
    step.replyLength = length;
    step.exactLength = false;
    return step;
}

ReadStep Optional(ReadStep step)
{
    step.optional = true;
    return step;
}

constexpr std::array<const records::RecordShape *, 27> kRecords{
    &records::kControllerId, &records::kSerialPorts, &records::kPushButtons, &records::kWiegandIds,
    &records::kElevatorMode, &records::kPrintMode, &records::kReaderDidoMode, &records::kSameCardTime,
    &records::kAlarmVolume, &records::kPinLockTime, &records::kPinLockNumber, &records::kStatusInOutMode,
    &records::kInvalidInOutMode, &records::kAlarmInOutMode, &records::kDoorInOutMode, &records::kDidoInOutMode,
    &records::kButtonInOutMode, &records::kMultiInOutMode, &records::kMultiCardNumber,
    &records::kMultiCardResetTime, &records::kMultiCardDiffAppSet, &records::kMultiFingerprintNumber,
    &records::kFingerprintAndCard, &records::kPollingDelay, &records::kPowerOnModuleScan,
    &records::kDoorWiegandLed, &records::kModulePlusMode,
};

constexpr std::array<const FieldLayout *, 3> kLayouts{&kSerialPortLayout, &kPushButtonLayout, &kWiegandLayout};

} // namespace

ReadStep ControllerIdStep() { return RecordReadStep(records::kControllerId, 1, G::System); }

ReadStep ItemStep(const SystemItemDef &item)
{
    // An item's optional flag comes from its table entry rather than being set for every item.
    ReadStep step = RecordReadStep(ShapeOf(item), item.number, G::System);
    step.optional = item.optional;
    // Each item accepts a reply of one byte or more, whatever its record's length.
    return AtLeast(step, 1);
}

ReadStep SerialPortStep(int port)
{
    // A port reply must be at least the serial port layout's length, and the step is optional.
    ReadStep step = Optional(AtLeast(RecordReadStep(records::kSerialPorts, port, G::System), kSerialPortLayout.Length()));
    step.keepsLine = false;
    return step;
}

ReadStep PushButtonStep() { return Optional(RecordReadStep(records::kPushButtons, 1, G::System)); }

ReadStep WiegandStep()
{
    // The Wiegand IDs are read only at their shape's first number.
    return Optional(RecordReadStep(records::kWiegandIds, records::kWiegandIds.firstNumber, G::System));
}

ReadStep ModuleTableStep()
{
    // This step has no shape, only a bare command with a matching echo; IsModuleTableStep relies
    // on that empty shape.
    ReadStep step;
    step.command = cmd::ModuleTable;
    step.echo = cmd::ModuleTable;
    step.optional = true;
    return step;
}

QList<ReadStep> SystemReadSteps()
{
    // The controller ID comes first and the items follow in the order SystemItems gives them.
    QList<ReadStep> steps{ControllerIdStep()};
    for (const SystemItemDef &item : SystemItems())
        steps.append(ItemStep(item));
    steps.append(SerialPortStep(kPort4A));
    steps.append(SerialPortStep(kPort4R));
    steps.append(PushButtonStep());
    steps.append(WiegandStep());
    steps.append(ModuleTableStep());
    return steps;
}

bool IsItemStep(const ReadStep &step)
{
    // Wiegand IDs and the keypad mask share letters with the items, so the number must name an
    // item and the step's shape must also be that item's shape.
    const SystemItemDef *item = FindSystemItem(step.number);
    return item && step.shape == item->shape;
}

bool IsModuleTableStep(const ReadStep &step) { return !step.shape && step.command == cmd::ModuleTable; }

constexpr GroupDefinition kSystemGroup{
    .group = G::System,
    .fileName = "01.txt",
    .saveMemo = "mem_system_save",
    .readAllButton = "btnSystem_RxAll",
    .writeAllButton = "btnSystem_TxAll",
    .tabName = "ts02",
    .readSteps = &SystemReadSteps,
    .readOnOpen = true,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
