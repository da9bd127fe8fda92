/*
 * Frames card commands with the current device address and command letters, and retries them under
 * an AttemptRule, optionally rejecting reply data the caller cannot use.
 */
#include "cards/core/card_exchange.h"

#include "cards/core/transfer_monitor.h"
#include "link/device_link.h"
#include "platform/clock.h"

#include <cstring>

namespace doralix::cards {

QByteArray CardRequestText(const char *letters, const QByteArray &data)
{
    return Link().CurrentDeviceId() + letters + data;
}

TransactionReply Retry(const AttemptRule &rule, const TransferMonitor *monitor,
                       const std::function<TransactionReply()> &attempt)
{
    TransactionReply reply;
    // Stops on the first good reply; otherwise a cancel, when the rule allows it, ends the tries
    // before the pause, and kNoPause skips PumpingSleep entirely.
    for (int i = 0; i < rule.attempts; ++i) {
        reply = attempt();
        if (reply.Good())
            break;
        if (rule.cancelStops && monitor && monitor->CancelRequested())
            break;
        if (rule.pause != kNoPause)
            PumpingSleep(rule.pause);
    }
    return reply;
}

TransactionReply SendCardCommand(const char *letters, const QByteArray &data, const AttemptRule &rule,
                                 const TransferMonitor *monitor,
                                 const std::function<bool(const QByteArray &replyData)> &acceptReply)
{
    DeviceLink &link = Link();
    const QByteArray text = CardRequestText(letters, data);
    // Tells Transact how many leading characters, address plus letters, to skip in the reply.
    const int skip = int(link.CurrentDeviceId().size() + qsizetype(std::strlen(letters)));
    return Retry(rule, monitor, [&] {
        TransactionReply reply = link.Transact(text, skip);
        // A refused reply loses its data and is reported as kUnusableReply, so Retry tries again
        // as for any failure.
        if (reply.Good() && acceptReply && !acceptReply(reply.data))
            return TransactionReply{kUnusableReply, {}};
        return reply;
    });
}

} // namespace doralix::cards
