#pragma once
// The DO set group (file "07.txt"): DO sets 1..64, each three parts read and
// written as one chain; the backup covers sets 1..16. Part A "NA" (48
// characters): the time zones of holiday types 1..8 among fields no control
// shows; part B "NB" (14): the time zones of Sunday .. Saturday; part C "NC"
// (1): the process mode.

#include "parameters/groups/set_parts.h"

namespace doralix::parameters {

extern const GroupDefinition kDoSetGroup;
extern const SetKind kDoSetKind;

inline constexpr int kDoSetCount = 64;
inline constexpr int kDoSetsBackedUp = 16;

// How a DO set acts on its time zones.
enum class DoMode {
    NoUse,         // written as "0"; read from any digit but 1 and 2, or from a character that is none
    StartEnd,      // "1": at the beginning and the end of the time zone
    EveryMinute,   // "2": once a minute inside the time zone
};
DoMode DoModeOf(int digit);
int DoModeDigit(DoMode mode);

extern const FieldLayout kDoSetALayout;
extern const FieldLayout kDoSetBLayout;
extern const FieldLayout kDoSetCLayout; // one field: the mode digit, 0..9

// Sets 1..16, each its own chain.
QList<ReadStep> DoSetReadSteps();

} // namespace doralix::parameters
