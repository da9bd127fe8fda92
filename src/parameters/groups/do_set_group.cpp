/*
 * Defines the DO set's layouts and maps its single mode digit to DoMode and back. Parts A and B
 * reuse the shared holiday and week layouts, and part C is one digit. The set kind offers 64 sets
 * but backs up only kDoSetsBackedUp of them, and DoSetReadSteps builds its steps from that kind.
 */
#include "parameters/groups/do_set_group.h"

namespace doralix::parameters {

namespace {

constexpr int kStartEndDigit = 1;
constexpr int kEveryMinuteDigit = 2;
constexpr int kNoUseDigit = 0;

// One digit from 0 to 9; a character that is not a number reads as kNoUseDigit.
constexpr auto kPartCFields = FieldsOf<1>({FieldRun{"mode", 1, 1, 10, 0, 9, kNoUseDigit}});

constexpr std::array<const records::RecordShape *, 3> kRecords{&records::kDoSetA, &records::kDoSetB,
                                                               &records::kDoSetC};
constexpr std::array<const FieldLayout *, 3> kLayouts{&kDoSetALayout, &kDoSetBLayout, &kDoSetCLayout};

} // namespace

const FieldLayout kDoSetALayout{&records::kDoSetA, kHolidayPartFields};
const FieldLayout kDoSetBLayout{&records::kDoSetB, kWeekPartFields};
const FieldLayout kDoSetCLayout{&records::kDoSetC, kPartCFields};

const SetKind kDoSetKind{
    .group = ParameterGroup::DoSet,
    .parts = {&kDoSetALayout, &kDoSetBLayout, &kDoSetCLayout},
    .fixedTexts = {kHolidayPartFixedText, nullptr, nullptr},
    .offered = kDoSetCount,
    .backedUp = kDoSetsBackedUp,
};

// Only digits 1 and 2 have a mode, so 0 and 3..9 all read as NoUse. A 3 read back is therefore
// written as 0.
DoMode DoModeOf(int digit)
{
    switch (digit) {
    case kStartEndDigit:
        return DoMode::StartEnd;
    case kEveryMinuteDigit:
        return DoMode::EveryMinute;
    default:
        return DoMode::NoUse;
    }
}

int DoModeDigit(DoMode mode)
{
    switch (mode) {
    case DoMode::StartEnd:
        return kStartEndDigit;
    case DoMode::EveryMinute:
        return kEveryMinuteDigit;
    case DoMode::NoUse:
        break;
    }
    // NoUse, and any value outside the enum, writes 0.
    return kNoUseDigit;
}

// Built from kDoSetKind, whose backedUp count is 16 of the 64 offered sets.
QList<ReadStep> DoSetReadSteps() { return SetBackupSteps(kDoSetKind); }

constexpr GroupDefinition kDoSetGroup{
    .group = ParameterGroup::DoSet,
    .fileName = "07.txt",
    .saveMemo = "mem_doset_save",
    .readAllButton = "btnDoSet_RxAll",
    .writeAllButton = "btnDoSet_TxAll",
    .tabName = "ts09",
    .readSteps = &DoSetReadSteps,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
