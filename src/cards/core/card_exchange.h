#pragma once
// One card command with its attempts: the device address and two command
// letters in front of the data, up to five tries until the controller
// answers with a good reply, a pause between tries and, where the operation
// allows it, Cancel stopping the tries.

#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <functional>

namespace doralix::cards {

class TransferMonitor;

// A long read or write notes its progress in the log every this many cards.
inline constexpr int kLogMilestoneCards = 1000;

// A pause after a failed attempt that means none at all, events included.
inline constexpr std::chrono::milliseconds kNoPause{-1};

struct AttemptRule
{
    int attempts = kCardAttempts;
    std::chrono::milliseconds pause{0}; // after a failed attempt, while events keep running; or kNoPause
    bool cancelStops = false;           // Cancel stops further attempts
};

// The request text of a card command: address, letters, data.
QByteArray CardRequestText(const char *letters, const QByteArray &data);

// Runs `attempt` until it returns a good reply or the rule's attempts are
// used up; returns the last reply.
TransactionReply Retry(const AttemptRule &rule, const TransferMonitor *monitor,
                       const std::function<TransactionReply()> &attempt);

// What an attempt ends with when the controller answered but the caller's
// check of the reply data refused it (a read reply that is no card record).
inline constexpr TransactionResult kUnusableReply = -1;

// One command through Transact (skip count: address + letters) with retries;
// returns the last attempt's reply. With `acceptReply`, a good reply whose
// data it refuses counts as a failed attempt (kUnusableReply, no data) and is
// tried again.
TransactionReply SendCardCommand(const char *letters, const QByteArray &data, const AttemptRule &rule,
                                 const TransferMonitor *monitor = nullptr,
                                 const std::function<bool(const QByteArray &replyData)> &acceptReply = {});

} // namespace doralix::cards
