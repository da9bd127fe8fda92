#pragma once
// Where and how the programs' log lines appear: on standard error (standard
// output stays for results), one line each with time, category, level and text.

namespace doralix {

// The rules that --verbose switches on: every level of every doralix
// category, frame dumps included. QT_LOGGING_RULES, read after them, can
// still narrow or widen what is shown.
inline constexpr char kVerboseLoggingRules[] = "doralix.*=true";

// Called once by each program before its work starts; `verbose` switches on
// kVerboseLoggingRules.
void SetUpLogging(bool verbose);

} // namespace doralix
