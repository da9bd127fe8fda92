#pragma once
// The application set group (file "05.txt"): 64 application sets, each
// three parts read and written as one chain. Part A "EA" (19 characters):
// exit readers 8..5, entry readers 4..1 and direct-exit doors 4..1 as three
// hexadecimal digits (highest bit first), then the security PIN and the
// personal PIN time zone of doors 1..4. Part B "EB" (72): the time zone and
// the exit permission of holiday types 1..8 among fields no control shows.
// Part C "EC" (21): the time zone and the exit permission of Sunday ..
// Saturday.

#include "parameters/groups/set_parts.h"

namespace doralix::parameters {

extern const GroupDefinition kAppSetGroup;
extern const SetKind kAppSetKind;

inline constexpr int kAppSetCount = 64;
inline constexpr int kAppSetReaderCount = 8;
inline constexpr int kAppSetDoorCount = 4;

// Part A fields.
inline constexpr int kExitReadersField = 0;  // bits 0..3: readers 5..8
inline constexpr int kEntryReadersField = 1; // bits 0..3: readers 1..4
inline constexpr int kDoorExitsField = 2;    // bits 0..3: doors 1..4
inline constexpr int kDoorPinZoneField = 3;  // doors 1..4
inline constexpr int kHolderPinZoneField = kDoorPinZoneField + kAppSetDoorCount;
// Part B fields.
inline constexpr int kAppHolidayZoneField = 8;
inline constexpr int kAppHolidayExitField = 32;
// Part C fields.
inline constexpr int kAppWeekZoneField = 0;
inline constexpr int kAppWeekExitField = kWeekDayCount;

extern const FieldLayout kAppSetALayout;
extern const FieldLayout kAppSetBLayout;
extern const FieldLayout kAppSetCLayout;

// Sets 1..64, each its own chain.
QList<ReadStep> AppSetReadSteps();

} // namespace doralix::parameters
