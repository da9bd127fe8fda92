#pragma once
// The "cards" sub-commands that compare a card file with the controller
// (diff) and make the controller's cards equal to it (sync).

#include "cli/cli_context.h"

namespace doralix::cli {

// The synopsis lines and the help paragraphs (one per line) these sub-commands
// add to "cards".
extern const char kSyncSynopsis[];
extern const char kSyncDescription[];

bool IsSyncSubCommand(const QString &sub);
// Checks the arguments after the sub-command; false and a message on error.
bool CheckSyncArguments(const QString &sub, const QStringList &args, QTextStream &err);
int RunSyncSubCommand(const QString &sub, Context &ctx);

} // namespace doralix::cli
