#pragma once
// Sending one controller command with the usual retries: the device address
// in front, the echo skipped in the reply, several attempts until a good reply.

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

} // namespace doralix
