#include "cli/verbs/restore_guard_check.h"

#include "parameters/core/restore_guard.h"

namespace doralix::cli {

bool PassRestoreGuard(const QString &folder, bool force, Context &ctx)
{
    const parameters::RestoreGuard guard = parameters::CheckRestoreFolder(folder);
    if (!guard.Objects())
        return true;
    const QString prefix = force ? QStringLiteral("warning: ") : QString();
    for (const QString &problem : guard.Problems())
        ctx.err << prefix << problem << "\n";
    if (force)
        return true;
    ctx.err << "Nothing was sent to the controller (--force restores anyway).\n";
    ctx.out << "ERROR!\n";
    return false;
}

} // namespace doralix::cli
