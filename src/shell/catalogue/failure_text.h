#pragma once
// The one result-to-text map: what an exchange with the controller ended
// with, said in the current language, for the line that follows a message's
// fixed first line ("Error!", "Error Code:2 Error!", "Communication Error!").
// The command-line program keeps its English DescribeResult.

#include "link/link_fault.h"
#include "link/transaction_result.h"

#include <QString>

namespace doralix {

// Why `result` is not a good reply: "the controller did not reply", "the
// controller refused it (E)", "COM3 could not be opened", ... `fault` says
// why nothing was exchanged when `result` is 0. A good reply that the caller
// could not use reads "the reply was not the one expected".
QString ResultReason(TransactionResult result, const LinkFault &fault);
// The same with the link's own record of why nothing was exchanged.
QString ResultReason(TransactionResult result);

// "`item`: reason" (the reason alone when `item` is empty), e.g.
// "0001AF14: the controller did not reply".
QString FailureLine(const QString &item, TransactionResult result, const LinkFault &fault);
QString FailureLine(const QString &item, TransactionResult result);
// The line of a failed command: "0001AF14: the controller did not reply".
QString FailureLine(const CommandFailure &failure);

// `firstLine`, then `detail` on a line of its own when there is one.
QString WithDetail(const QString &firstLine, const QString &detail);

} // namespace doralix
