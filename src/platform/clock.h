#pragma once
// Time for protocol waits: a monotonic millisecond counter that never wraps
// or jumps with the wall clock, and waits that keep the event loop running.

#include <QtGlobal>
#include <chrono>

namespace doralix {

// Milliseconds since an arbitrary fixed point; monotonic.
qint64 MonotonicMs();

// Lets pending events run once.
void PumpEvents();

// Waits `ms` milliseconds while pending events keep running.
void PumpingSleep(int ms);
inline void PumpingSleep(std::chrono::milliseconds wait) { PumpingSleep(int(wait.count())); }

} // namespace doralix
