#pragma once
// The wait after starting the controller's plug-and-play module search: the
// controller scans its bus for 15 seconds and the program waits that long.

#include <QtGlobal>
#include <functional>

namespace doralix::parameters {

inline constexpr int kPlugAndPlayWaitMs = 15000;
inline constexpr int kPlugAndPlaySeconds = kPlugAndPlayWaitMs / 1000;

// The wait in milliseconds: kPlugAndPlayWaitMs unless a test shortened it.
int PlugAndPlayWaitMs();
// Test-only hook: tests shorten the wait with it so they need not sit
// through 15 seconds; 0 puts the real wait back. The program never calls it.
void SetPlugAndPlayWaitForTesting(int ms);

// Waits PlugAndPlayWaitMs() while events keep running; `tick` is called
// with the elapsed milliseconds every time the wait looks at the clock.
void WaitForPlugAndPlay(const std::function<void(qint64 elapsedMs)> &tick);

} // namespace doralix::parameters
