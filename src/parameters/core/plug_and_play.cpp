#include "parameters/core/plug_and_play.h"

#include "platform/clock.h"

namespace doralix::parameters {

namespace {
int g_testWaitMs = 0;
constexpr int kTickMs = 50;
} // namespace

int PlugAndPlayWaitMs() { return g_testWaitMs > 0 ? g_testWaitMs : kPlugAndPlayWaitMs; }

void SetPlugAndPlayWaitForTesting(int ms) { g_testWaitMs = ms; }

void WaitForPlugAndPlay(const std::function<void(qint64 elapsedMs)> &tick)
{
    const qint64 start = MonotonicMs();
    const int limit = PlugAndPlayWaitMs();
    for (;;) {
        const qint64 elapsed = MonotonicMs() - start;
        if (tick)
            tick(elapsed);
        if (elapsed > limit)
            return;
        PumpingSleep(kTickMs);
    }
}

} // namespace doralix::parameters
