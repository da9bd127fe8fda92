#include "platform/stop_signals.h"

#include <QTimer>

#include <csignal>

namespace doralix {

namespace {

// The standard C handler may only set a flag; a timer on the event loop
// looks at it.
volatile std::sig_atomic_t g_stopRequested = 0;
constexpr int kLookIntervalMs = 50;

extern "C" void OnStopSignal(int)
{
    g_stopRequested = 1;
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent) {}

StopSignals::~StopSignals()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool StopSignals::Install()
{
    g_stopRequested = 0;
    auto *look = new QTimer(this);
    connect(look, &QTimer::timeout, this, [this] {
        if (g_stopRequested) {
            g_stopRequested = 0;
            emit StopRequested();
        }
    });
    look->start(kLookIntervalMs);
    return std::signal(SIGINT, OnStopSignal) != SIG_ERR && std::signal(SIGTERM, OnStopSignal) != SIG_ERR;
}

} // namespace doralix
