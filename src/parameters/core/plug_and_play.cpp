/*
 * Waits out the plug-and-play search by checking a monotonic clock every 50 ms, while PumpingSleep
 * keeps events running.
 */
#include "parameters/core/plug_and_play.h"

#include "platform/clock.h"

namespace doralix::parameters {

namespace {
constexpr int kTickMs = 50;
} // namespace

void WaitForPlugAndPlay(const std::function<void(qint64 elapsedMs)> &tick)
{
    const qint64 start = MonotonicMs();
    const qint64 limit = Waits().plugAndPlayWait.count();
    for (;;) {
        const qint64 elapsed = MonotonicMs() - start;
        if (tick)
            tick(elapsed);
        // The tick sees the elapsed time once more, past the limit, before returning.
        if (elapsed > limit)
            return;
        PumpingSleep(kTickMs);
    }
}

} // namespace doralix::parameters
