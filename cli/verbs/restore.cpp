#include "cli/verbs/verbs.h"

#include "parameters/core/backup_sequence.h"

#include <QDir>

namespace doralix::cli {

Verb RestoreVerb()
{
    Verb verb;
    verb.name = QStringLiteral("restore");
    verb.synopsis = QStringLiteral("restore DIR");
    verb.description = QStringLiteral("send every line of DIR's 01.txt ... 10.txt back to the controller; "
                                      "prints OK! or ERROR!");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.run = [](Context &ctx) {
        const QString folder = QDir(ctx.args[0]).absolutePath();
        const parameters::RestoreReport report = parameters::RunRestore(folder);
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
