/*
 * Puts the link's current device address before the command text and sends it through the shared
 * link, pausing with events running between attempts until a reply is good. Failures carry the
 * addressed text and, only when nothing was exchanged, the link's fault.
 */
#include "link/command_sender.h"

#include "link/device_link.h"
#include "platform/clock.h"

namespace doralix {

TransactionReply SendWithRetry(const QByteArray &command, const QByteArray &echo, RetryPolicy policy)
{
    DeviceLink &link = Link();
    if (!link.EnsureLinkOpen())
        return {kNothingExchanged, {}};
    const QByteArray text = link.CurrentDeviceId() + command;
    // The reply text to skip is address plus echo, e.g. "0001" and "AF" give 6.
    const int skip = int(link.CurrentDeviceId().size() + echo.size());
    TransactionReply reply;
    for (int attempt = 0; attempt < policy.attempts; ++attempt) {
        PumpEvents();
        reply = link.Transact(text, skip);
        PumpEvents();
        if (reply.Good())
            return reply;
        if (attempt + 1 < policy.attempts)
            PumpingSleep(policy.pause);
    }
    return reply;
}

CommandFailure FailureOf(const QByteArray &command, TransactionResult result)
{
    const DeviceLink &link = Link();
    return {link.CurrentDeviceId() + command, result, result == kNothingExchanged ? link.LastFault() : LinkFault{}};
}

} // namespace doralix
