#include "parameters/core/write_chains.h"

#include "parameters/core/parameter_link.h"

namespace doralix::parameters {

WriteOutcome RunWriteChains(const QList<WriteChain> &chains)
{
    WriteOutcome outcome;
    for (const WriteChain &chain : chains) {
        for (qsizetype i = 0; i < chain.size(); ++i) {
            ++outcome.sent;
            if (!SendCommand(chain[i], chain[i].left(2)).Good()) {
                ++outcome.failed;
                outcome.notSent += int(chain.size() - i - 1);
                break;
            }
        }
    }
    return outcome;
}

} // namespace doralix::parameters
