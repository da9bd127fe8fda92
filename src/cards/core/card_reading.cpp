#include "cards/core/card_reading.h"

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "link/command_index.h"
#include "link/device_link.h"

#include <QElapsedTimer>

namespace doralix::cards {

namespace {
constexpr int kProgressDigits = 4;
}

ReadOutcome ReadCardRange(int first, int last, const std::function<void(const CardRecord &, int cardNo)> &found,
                          TransferMonitor &monitor)
{
    ReadOutcome outcome;
    DeviceLink &link = Link();
    const QString label = monitor.Label(ProgressLabel::Reading);
    const AttemptRule rule{kCardAttempts, kReadAttemptPauseMs, false};
    QElapsedTimer clock;
    clock.start();
    for (int n = first; n <= last; ++n) {
        outcome.lastCardNo = n;
        monitor.Progress(n, ProgressLine(label, n, kProgressDigits, clock.elapsed() / 1000, kProgressDigits));
        const TransactionResult result = SendCardCommand(cmd::ReadCard, CardNumberText(n), rule, &monitor);
        if (result == kGoodReply) {
            if (const auto card = DecodeReadReply(n, link.ReplyData())) {
                ++outcome.cardsFound;
                found(*card, n);
            }
        } else {
            ++outcome.unanswered;
        }
        if (monitor.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
    }
    return outcome;
}

} // namespace doralix::cards
