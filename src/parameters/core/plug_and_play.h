#pragma once
// The wait after starting the controller's plug-and-play module search: the
// controller scans its bus for 15 seconds and the program waits that long.

#include "link/protocol_waits.h"

#include <QtGlobal>
#include <functional>

namespace doralix::parameters {

inline constexpr int kPlugAndPlaySeconds = int(kPlugAndPlayWait.count());

// Waits Waits().plugAndPlayWait while events keep running; `tick` is called
// with the elapsed milliseconds every time the wait looks at the clock.
void WaitForPlugAndPlay(const std::function<void(qint64 elapsedMs)> &tick);

} // namespace doralix::parameters
