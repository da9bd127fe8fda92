#include "cli/verbs/verbs.h"

#include "cli/progress_meter.h"
#include "cli/verbs/all_backup_cards.h"
#include "cli/verbs/snapshot_before.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/parameter_link.h"

namespace doralix::cli {

namespace {

parameters::RestoreReport RestoreParameters(const QString &folder, Context &ctx)
{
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
    return report;
}

} // namespace

Verb RestoreVerb()
{
    Verb verb;
    verb.name = QStringLiteral("restore");
    verb.synopsis = QStringLiteral("restore DIR [--cards FILE] [--no-snapshot]");
    verb.description = QStringLiteral(
        "send every line of DIR's 01.txt ... 10.txt back to the controller; every line is checked first and a "
        "folder with a bad line sends nothing; prints OK! or ERROR!. With --cards, the all restore: then every "
        "good line of the card file FILE (the controller's other cards stay), and one summary line per phase; "
        "exit 1 unless everything was written; ") + QLatin1String(kNoSnapshotHelp);
    verb.minArgs = 1;
    verb.maxArgs = 4;
    verb.checkArgs = [](QStringList args, QTextStream &err) {
        TakeNoSnapshotOption(args);
        AllBackupOptions options;
        return ParseAllBackupArguments(args, true, options, err);
    };
    verb.run = [](Context &ctx) {
        QStringList args = ctx.args;
        const bool noSnapshot = TakeNoSnapshotOption(args);
        AllBackupOptions options;
        if (!ParseAllBackupArguments(args, true, options, ctx.err))
            return kExitUsage;
        UseStoredLanguage();
        // A parameter restore that would send nothing needs no snapshot.
        const bool changes = !options.cardFile.isEmpty() || parameters::PlanRestore(options.folder).Sendable();
        const auto reason = options.cardFile.isEmpty() ? snapshots::SnapshotReason::Restore
                                                       : snapshots::SnapshotReason::AllRestore;
        if (changes && !SnapshotBefore(reason, noSnapshot, ctx))
            return kExitFailed;
        const parameters::RestoreReport report = RestoreParameters(options.folder, ctx);
        if (options.cardFile.isEmpty())
            return report.Succeeded() ? kExitOk : kExitFailed;
        maintenance::RunSummary summary;
        summary.phases << maintenance::SummariseParameterRestore(report);
        summary.phases << PrintDetails(maintenance::SummariseCardRestore(RestoreCardFile(options, ctx)), ctx);
        PrintRunSummary(summary, ctx);
        return summary.Succeeded() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
