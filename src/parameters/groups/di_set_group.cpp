/*
 * Lays out the three parts of a DI set. Parts A and B reuse the shared holiday and week layouts.
 * Part C holds four inputs, each with a mode, a module and a channel field. The layouts feed the
 * set kind and the group definition, through which the shared set code reads, writes and backs up
 * all four sets.
 */
#include "parameters/groups/di_set_group.h"

namespace doralix::parameters {

namespace {

// A mode, module or channel that is not a number reads as 0.
constexpr FieldRun kMode{"mode", 1, 1, 10, 0, kDiModeCount - 1, 0};
constexpr FieldRun kModule{"module", 1, 1, 10, 0, kDiModuleCount - 1, 0};
// The channel is the only two-character field, with the range 0..16.
constexpr FieldRun kChannel{"channel", 1, 2, 10, 0, kDiChannelCount - 1, 0};

// Twelve runs in input order, each input's mode, module and channel: 3 * 4 fields.
constexpr auto kPartCFields = FieldsOf<3 * kDiInputCount>(
    {kMode, kModule, kChannel, kMode, kModule, kChannel, kMode, kModule, kChannel, kMode, kModule, kChannel});

// Each input takes 1 + 1 + 2 = 4 characters, so input 4's channel starts at 3 * 4 + 2 = 14 and the
// part ends at 16.
static_assert(kPartCFields[DiChannelField(3)].offset == 14);

constexpr std::array<const records::RecordShape *, 3> kRecords{&records::kDiSetA, &records::kDiSetB,
                                                               &records::kDiSetC};
constexpr std::array<const FieldLayout *, 3> kLayouts{&kDiSetALayout, &kDiSetBLayout, &kDiSetCLayout};

} // namespace

const FieldLayout kDiSetALayout{&records::kDiSetA, kHolidayPartFields};
const FieldLayout kDiSetBLayout{&records::kDiSetB, kWeekPartFields};
const FieldLayout kDiSetCLayout{&records::kDiSetC, kPartCFields};

// Part A's hidden fields come from the shared holiday fixed text; all four sets are offered and
// backed up.
const SetKind kDiSetKind{
    .group = ParameterGroup::DiSet,
    .parts = {&kDiSetALayout, &kDiSetBLayout, &kDiSetCLayout},
    .fixedTexts = {kHolidayPartFixedText, nullptr, nullptr},
    .offered = kDiSetCount,
    .backedUp = kDiSetCount,
};

QList<ReadStep> DiSetReadSteps() { return SetBackupSteps(kDiSetKind); }

constexpr GroupDefinition kDiSetGroup{
    .group = ParameterGroup::DiSet,
    .fileName = "06.txt",
    .saveMemo = "mem_diset_save",
    .readAllButton = "btnDiSet_RxAll",
    .writeAllButton = "btnDiSet_TxAll",
    .tabName = "ts08",
    .readSteps = &DiSetReadSteps,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
