/*
 * Checks the restore folder before anything is sent and decides whether sending may go on. A check
 * that objects to nothing passes. --force turns each problem into a warning and passes. Otherwise
 * each problem is reported as a failure and ERROR! is printed.
 */
#include "cli/verbs/restore_guard_check.h"

#include "cli/json_output.h"
#include "parameters/core/restore_guard.h"

namespace doralix::cli {

bool PassRestoreGuard(const QString &folder, bool force, Context &ctx)
{
    const parameters::RestoreGuard guard = parameters::CheckRestoreFolder(folder);
    if (!guard.Objects())
        return true;
    if (force) {
        for (const QString &problem : guard.Problems())
            ctx.err << "warning: " << problem << "\n";
        return true;
    }
    for (const QString &problem : guard.Problems())
        ReportFailure(ctx, problem);
    ctx.err << "Nothing was sent to the controller (--force restores anyway).\n";
    ctx.out << "ERROR!\n";
    return false;
}

} // namespace doralix::cli
