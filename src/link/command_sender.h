#pragma once
// Sending one controller command with the usual retries: the device address
// in front, the echo skipped in the reply, several attempts until a good reply.

#include "link/link_fault.h"
#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QByteArray>

namespace doralix {

struct RetryPolicy
{
    int attempts = kCommandAttempts;
    std::chrono::milliseconds pause = kCommandAttemptPause; // after a failed attempt, while events keep running
};

// `command` is the text after the address ("AF11"); `echo` the letters the
// reply repeats after the address ("AF"). Returns the last attempt's reply;
// only a good reply counts as success, refusals included in the failures
// retried.
TransactionReply SendWithRetry(const QByteArray &command, const QByteArray &echo, RetryPolicy policy = {});

// The failure of `command` (the text after the address) that just ended in
// `result`: the address put in front, and the link's reason when nothing
// was exchanged. Taken right after the command, before another exchange.
CommandFailure FailureOf(const QByteArray &command, TransactionResult result);

} // namespace doralix
