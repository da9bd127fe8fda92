/*
 * Defines the three field layouts of an application set. It ties them into the set kind and group
 * definition that the shared set code uses for reading, writing and backup. Parts A, B and C
 * follow each other in kRecords and kLayouts. Part B has a fixed text for its hidden fields, while
 * parts A and C have none.
 */
#include "parameters/groups/app_set_group.h"

namespace doralix::parameters {

namespace {

// Eleven fields: three bit runs, then four door PIN zones and four holder PIN zones.
constexpr auto kPartAFields = FieldsOf<11>({BitsRun("exitReaders"), BitsRun("entryReaders"), BitsRun("doorExits"),
                                            TimeZoneRun("doorPinZone", kAppSetDoorCount),
                                            TimeZoneRun("holderPinZone", kAppSetDoorCount)});
// Forty-eight fields in six runs of eight: kept two-character fields, holiday zones, kept
// two-character fields, kept one-character fields, holiday exit flags and kept one-character
// fields.
constexpr auto kPartBFields = FieldsOf<48>({KeptRun("keptBefore", 8, 2),
                                            TimeZoneRun("holidayZone", kHolidayTypeCount),
                                            KeptRun("keptAfter", 8, 2), KeptRun("keptDigits", 8, 1),
                                            FlagRun("holidayExit", kHolidayTypeCount), KeptRun("keptLast", 8, 1)});
constexpr auto kPartCFields =
    FieldsOf<14>({TimeZoneRun("weekZone", kWeekDayCount), FlagRun("weekExit", kWeekDayCount)});

// Pins the offsets that the header's field indexes rely on. Holiday zones start after 16 kept
// characters (field 8). Holiday exits start at 16 + 16 + 16 + 8 = 56 (field 32).
static_assert(kPartBFields[kAppHolidayZoneField].offset == 16 && kPartBFields[kAppHolidayExitField].offset == 56);
// The first holder zone comes after three one-character bit fields and four two-character door
// zones: 3 + 8 = 11.
static_assert(kPartAFields[kHolderPinZoneField].offset == 11);

// What a write sends in the fields of part B that no control shows, for a
// set whose part B was not read.
constexpr char kPartBFixedText[] =
    "0101010101010101" "0000000000000000" "0101010101010101" "11111111" "00000000" "11111111";

constexpr std::array<const records::RecordShape *, 3> kRecords{&records::kAppSetA, &records::kAppSetB,
                                                               &records::kAppSetC};
constexpr std::array<const FieldLayout *, 3> kLayouts{&kAppSetALayout, &kAppSetBLayout, &kAppSetCLayout};

} // namespace

const FieldLayout kAppSetALayout{&records::kAppSetA, kPartAFields};
const FieldLayout kAppSetBLayout{&records::kAppSetB, kPartBFields};
const FieldLayout kAppSetCLayout{&records::kAppSetC, kPartCFields};

// All 64 sets are both offered and backed up.
const SetKind kAppSetKind{
    .group = ParameterGroup::AppSet,
    .parts = {&kAppSetALayout, &kAppSetBLayout, &kAppSetCLayout},
    .fixedTexts = {nullptr, kPartBFixedText, nullptr},
    .offered = kAppSetCount,
    .backedUp = kAppSetCount,
};

// The steps come entirely from the shared SetBackupSteps for this kind.
QList<ReadStep> AppSetReadSteps() { return SetBackupSteps(kAppSetKind); }

constexpr GroupDefinition kAppSetGroup{
    .group = ParameterGroup::AppSet,
    .fileName = "05.txt",
    .saveMemo = "mem_appset_save",
    .readAllButton = "btnAPPSet_RxAll",
    .writeAllButton = "btnAPPSet_TxAll",
    .tabName = "ts07",
    .readSteps = &AppSetReadSteps,
    .records = kRecords,
    .layouts = kLayouts,
};

} // namespace doralix::parameters
