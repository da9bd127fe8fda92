#include "link/command_sender.h"

#include "link/device_link.h"
#include "platform/clock.h"

namespace doralix {

TransactionResult SendWithRetry(const QByteArray &command, const QByteArray &echo, RetryPolicy policy)
{
    DeviceLink &link = Link();
    if (!link.EnsureLinkOpen())
        return kNothingExchanged;
    const QByteArray text = link.CurrentDeviceId() + command;
    const int skip = int(link.CurrentDeviceId().size() + echo.size());
    TransactionResult result = kNothingExchanged;
    for (int attempt = 0; attempt < policy.attempts; ++attempt) {
        PumpEvents();
        result = link.Transact(text, skip);
        PumpEvents();
        if (result == kGoodReply)
            return result;
        if (attempt + 1 < policy.attempts)
            PumpingSleep(policy.pauseMs);
    }
    return result;
}

} // namespace doralix
