#pragma once
// The "cards" sub-commands that use the controller's single-card commands:
// delete one card, set or read the card-ID length, and run the controller's
// own enrolment while printing the cards it learns.

#include "cli/cli_context.h"

namespace doralix::cli {

// The synopsis lines and the help paragraphs (one per line) these sub-commands
// add to "cards".
extern const char kEnrolmentSynopsis[];
extern const char kEnrolmentDescription[];

bool IsEnrolmentSubCommand(const QString &sub);
// Checks the arguments after the sub-command; false and a message on error.
bool CheckEnrolmentArguments(const QString &sub, const QStringList &args, QTextStream &err);
int RunEnrolmentSubCommand(const QString &sub, Context &ctx);

} // namespace doralix::cli
