#pragma once
// The check `restore DIR` runs before it sends anything: the folder's
// manifest against the connected controller and the folder's files.

#include "cli/cli_context.h"

namespace doralix::cli {

// True when the restore from `folder` may go on: the folder has no
// manifest, nothing is wrong, or `force` is set (then what is wrong is
// printed as a warning). Otherwise prints what is wrong and ERROR!.
bool PassRestoreGuard(const QString &folder, bool force, Context &ctx);

} // namespace doralix::cli
