/*
 * Defines the diff verb, which reads the controller's parameters, compares them with a backup
 * folder without writing anything, and prints the per-group comparison lines and then a summary.
 * The argument is checked to be a directory before the verb runs. During the comparison, a send
 * hook counts each command and feeds a progress meter, and the hook that was in place before is
 * put back afterwards.
 */
#include "cli/verbs/verbs.h"

#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "cli/verbs/parameter_json.h"
#include "parameters/core/backup_compare.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/parameter_link.h"
#include "shell/catalogue/text_catalogue.h"

#include <QDir>
#include <QFileInfo>

namespace doralix::cli {

Verb DiffVerb()
{
    Verb verb;
    verb.name = QStringLiteral("diff");
    verb.synopsis = QStringLiteral("diff DIR");
    verb.description = QStringLiteral(
        "read the controller's parameters and compare them with the backup folder DIR, writing nothing: per group "
        "file a line \"NN.txt Group: state\", then for each line that differs \"  - \" + the folder's line and "
        "\"  + \" + the controller's; a line on one side only is marked (only in the folder) or (only in the "
        "controller), one whose read failed \"  ? line (not read)\"; a group without its file is \"not in the "
        "folder\" and is not read. Ends with a summary line; exit 0 when folder and controller agree, 1 when they "
        "differ or reads failed, 2 when DIR is no folder");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.checkArgs = [](const QStringList &args, QTextStream &err) {
        // A path that is not a directory fails here with this message, so the verb never runs.
        if (QFileInfo(args.first()).isDir())
            return true;
        err << "diff: " << args.first() << " is not a folder\n";
        return false;
    };
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        const QString folder = QDir(ctx.args.first()).absolutePath();
        // Pending error output is written out before the progress meter starts.
        ctx.err.flush();
        int commands = 0;
        parameters::FolderComparison comparison;
        {
            // Started with 0 as its second argument, the meter is then updated with the running
            // count of commands sent.
            ProgressMeter meter(QStringLiteral("commands"), 0);
            // SetSendHook returns the hook it replaces. Restoring that hook right after
            // CompareFolder, inside this block, ensures the counter, which refers to the local
            // meter, is never called after the meter is gone.
            const auto previous = parameters::SetSendHook([&] { meter.Update(++commands); });
            comparison = parameters::CompareFolder(folder);
            parameters::SetSendHook(previous);
            meter.Finish();
        }
        for (const QString &line : parameters::ComparisonLines(comparison, EnglishText))
            ctx.out << line << "\n";
        const QString summary = parameters::ComparisonSummary(comparison, EnglishText);
        ctx.out << summary << "\n";
        // When the folder and controller do not agree, the summary is also passed to NoteFailure,
        // and the same Agrees() check makes the exit status kExitFailed.
        if (!comparison.Agrees())
            NoteFailure(ctx, QStringLiteral("diff: ") + summary);
        if (ctx.json)
            ctx.json->SetDocument(FolderDiffDocument(comparison));
        return comparison.Agrees() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
