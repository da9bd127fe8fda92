/*
 * Sends each chain's commands in order through SendCommand and counts sent, failed and left-out
 * commands in one WriteOutcome. A failure ends only its own chain. The first failure over all
 * chains is kept for the report.
 */
#include "parameters/core/write_chains.h"

#include "link/command_sender.h"
#include "parameters/core/parameter_link.h"
#include "platform/log_categories.h"

namespace doralix::parameters {

WriteOutcome RunWriteChains(const QList<WriteChain> &chains)
{
    WriteOutcome outcome;
    for (const WriteChain &chain : chains) {
        for (qsizetype i = 0; i < chain.size(); ++i) {
            ++outcome.sent;
            const TransactionReply reply = SendCommand(chain[i], chain[i].left(2));
            if (!reply.Good()) {
                // Only the first failure of all chains is kept; later ones only add to the counts.
                if (!outcome.firstFailure)
                    outcome.firstFailure = FailureOf(chain[i], reply.result);
                qCInfo(lcParameters) << "write" << chain[i] << "failed;" << chain.size() - i - 1 << "later writes of its chain left out";
                ++outcome.failed;
                // Counts the commands after the failed one. For example, a failure at index 1 of a
                // four-command chain leaves out 2.
                outcome.notSent += int(chain.size() - i - 1);
                break;
            }
        }
    }
    qCDebug(lcParameters) << "writes sent:" << outcome.sent << "failed:" << outcome.failed << "left out:" << outcome.notSent;
    return outcome;
}

} // namespace doralix::parameters
