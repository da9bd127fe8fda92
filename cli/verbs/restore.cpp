#include "cli/verbs/verbs.h"

#include "cli/progress_meter.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/parameter_link.h"

#include <QDir>

namespace doralix::cli {

Verb RestoreVerb()
{
    Verb verb;
    verb.name = QStringLiteral("restore");
    verb.synopsis = QStringLiteral("restore DIR");
    verb.description = QStringLiteral("send every line of DIR's 01.txt ... 10.txt back to the controller; every line "
                                      "is checked first and a folder with a bad line sends nothing; prints OK! or ERROR!");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.run = [](Context &ctx) {
        const QString folder = QDir(ctx.args[0]).absolutePath();
        const parameters::RestorePlan plan = parameters::PlanRestore(folder);
        ctx.err.flush();
        int sent = 0;
        ProgressMeter meter(QStringLiteral("lines"), plan.Sendable() ? plan.LineCount() : 0);
        const auto previous = parameters::SetSendHook([&] { meter.Update(++sent); });
        const parameters::RestoreReport report = parameters::RunRestore(plan);
        parameters::SetSendHook(previous);
        meter.Finish();
        if (!report.folderUsable)
            ctx.err << folder << ": no such folder\n";
        for (const QString &problem : report.problems)
            ctx.err << problem << "\n";
        if (report.linesFailed > 0)
            ctx.err << report.linesFailed << " of " << report.linesSent << " lines failed\n";
        ctx.out << (report.Succeeded() ? "OK!" : "ERROR!") << "\n";
        return report.Succeeded() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
