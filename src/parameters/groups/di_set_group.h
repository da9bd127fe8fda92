#pragma once
// The DI set group (file "06.txt"): 4 DI sets, each three parts read and
// written as one chain. Part A "OA" (48 characters): the time zones of
// holiday types 1..8 among fields no control shows; part B "OB" (14): the
// time zones of Sunday .. Saturday; part C "OC" (16): inputs DI #1..#4, each
// a trigger mode digit (0..4), a module digit (0 none, 1..8 a module, 9 the
// controller itself) and a two-digit channel (00 none, 01..16).

#include "parameters/groups/set_parts.h"

namespace doralix::parameters {

extern const GroupDefinition kDiSetGroup;
extern const SetKind kDiSetKind;

inline constexpr int kDiSetCount = 4;
inline constexpr int kDiInputCount = 4;
inline constexpr int kDiModeCount = 5;      // trigger modes 0..4
inline constexpr int kDiModuleCount = 10;   // 0 none, 1..8 modules, 9 the controller
inline constexpr int kDiChannelCount = 17;  // 0 none, 1..16

// Part C fields of input `input` (0..3).
constexpr int DiModeField(int input) { return 3 * input; }
constexpr int DiModuleField(int input) { return 3 * input + 1; }
constexpr int DiChannelField(int input) { return 3 * input + 2; }

extern const FieldLayout kDiSetALayout;
extern const FieldLayout kDiSetBLayout;
extern const FieldLayout kDiSetCLayout;

// Sets 1..4, each its own chain.
QList<ReadStep> DiSetReadSteps();

} // namespace doralix::parameters
