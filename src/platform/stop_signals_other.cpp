#include "sim/app/stop_signals.h"

namespace doralix::sim {

StopSignals::StopSignals(QObject *parent) : QObject(parent) {}
StopSignals::~StopSignals() = default;

// Ctrl-C ends the program the system's way; the state is not saved then.
bool StopSignals::Install() { return true; }

} // namespace doralix::sim
