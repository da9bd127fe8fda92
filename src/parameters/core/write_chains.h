#pragma once
// Sending a group's writes: lists of commands, each sent with its first two
// letters as the echo. A chain stops at its first failed command (the rest
// of it is not sent); the next chain is sent whatever the last one gave.

#include "link/link_fault.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace doralix::parameters {

using WriteChain = QList<QByteArray>;

struct WriteOutcome
{
    int sent = 0;
    int failed = 0;
    int notSent = 0; // left out after a failure of their chain
    std::optional<CommandFailure> firstFailure;
    bool Succeeded() const { return failed == 0 && notSent == 0; }
};

WriteOutcome RunWriteChains(const QList<WriteChain> &chains);

} // namespace doralix::parameters
