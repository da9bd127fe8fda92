/*
 * Builds the restore verb. It parses DIR and its options, plans the parameter restore from the
 * folder, and runs the manifest guard only when that plan has something to send. It takes a
 * snapshot when anything will change, then sends the parameters through RestoreParameters. Without
 * --cards, the parameter report alone decides the exit status and the JSON document. With --cards,
 * the card file is restored after the parameters whatever their outcome, and a run summary of both
 * phases decides the exit status.
 */
#include "cli/verbs/verbs.h"

#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "cli/verbs/all_backup_cards.h"
#include "cli/verbs/parameter_json.h"
#include "cli/verbs/restore_guard_check.h"
#include "cli/verbs/snapshot_before.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/restore_verify.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

namespace doralix::cli {

namespace {

// Sends the plan with a progress meter driven by the send hook and, unless verify is false, reads
// back and compares. It then reports each kind of failure on the error stream and prints OK! or
// ERROR! from report.Succeeded(). The report is returned so the caller can summarise it.
parameters::RestoreReport RestoreParameters(const parameters::RestorePlan &plan, bool verify, Context &ctx)
{
    // Anything already written to the error stream goes out before sending starts.
    ctx.err.flush();
    int sent = 0;
    // A plan that is not sendable gets a meter of zero lines, since nothing will be sent.
    ProgressMeter meter(QStringLiteral("lines"), plan.Sendable() ? plan.LineCount() : 0);
    // The hook is installed for RunRestore only. The previous hook is put back right after, so the
    // lambda, which captures this function's locals, is not called once they are gone.
    const auto previous = parameters::SetSendHook([&] { meter.Update(++sent); });
    parameters::RestoreReport report = parameters::RunRestore(plan);
    parameters::SetSendHook(previous);
    meter.Finish();
    if (verify)
        parameters::VerifyRestore(plan, &report);
    if (!report.folderUsable)
        ReportFailure(ctx, plan.folder + QStringLiteral(": no such folder"));
    if (const QString stop = parameters::StopText(report, EnglishText); !stop.isEmpty())
        ReportFailure(ctx, stop);
    for (const QString &problem : report.problems)
        ReportFailure(ctx, problem);
    // For example, 3 failures out of 120 sent lines prints "3 of 120 lines failed".
    if (report.linesFailed > 0)
        ReportFailure(ctx, QStringLiteral("%1 of %2 lines failed").arg(report.linesFailed).arg(report.linesSent));
    const QStringList notTaken = parameters::NotTakenLines(report.verification, EnglishText);
    if (!notTaken.isEmpty()) {
        ctx.err << EnglishText(text::kLinesDidNotTakeLeadIn) << "\n  " << notTaken.join(QStringLiteral("\n  ")) << "\n";
        // Only the first line that did not take goes to NoteFailure; the whole list is printed
        // just above.
        NoteFailure(ctx, notTaken.first());
    }
    ctx.out << (report.Succeeded() ? "OK!" : "ERROR!") << "\n";
    return report;
}

} // namespace

Verb RestoreVerb()
{
    Verb verb;
    verb.name = QStringLiteral("restore");
    verb.synopsis = QStringLiteral("restore DIR [--cards FILE] [--no-verify] [--force] [--no-snapshot]");
    verb.description = QStringLiteral(
        "send every line of DIR's 01.txt ... 10.txt back to the controller; every line is checked first and a "
        "folder with a bad line sends nothing. When DIR has a manifest (every backup writes one), nothing is sent "
        "if it names a controller with another serial number or a file changed since the backup, unless --force "
        "is given (then that is only warned about). After sending, every group sent is read back and compared "
        "with DIR, and the lines the controller did not take are named on the error stream (--no-verify: no "
        "read-back); prints OK! (every line sent and taken) or ERROR!. With --cards, the all restore: then every "
        "good line of the card file FILE (the controller's other cards stay), and one summary line per phase; "
        "exit 1 unless everything was written; ") + QLatin1String(kNoSnapshotHelp);
    verb.minArgs = 1;
    verb.maxArgs = 6;
    // checkArgs strips --no-snapshot from its own copy of the arguments before parsing, as run
    // does, so ParseAllBackupArguments never sees that option.
    verb.checkArgs = [](QStringList args, QTextStream &err) {
        TakeNoSnapshotOption(args);
        AllBackupOptions options;
        return ParseAllBackupArguments(args, true, options, err);
    };
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        QStringList args = ctx.args;
        const bool noSnapshot = TakeNoSnapshotOption(args);
        AllBackupOptions options;
        if (!ParseAllBackupArguments(args, true, options, ctx.err))
            return kExitUsage;
        UseStoredLanguage();
        const parameters::RestorePlan plan = parameters::PlanRestore(options.folder);
        // The guard is consulted only when the plan would send something. A failing guard has
        // already printed its problems and ERROR!.
        if (plan.Sendable() && !PassRestoreGuard(options.folder, options.force, ctx))
            return kExitFailed;
        // A parameter restore that would send nothing needs no snapshot.
        const bool changes = !options.cardFile.isEmpty() || plan.Sendable();
        const auto reason = options.cardFile.isEmpty() ? snapshots::SnapshotReason::Restore
                                                       : snapshots::SnapshotReason::AllRestore;
        QString snapshot;
        // snapshot stays empty when nothing changes or --no-snapshot was given; it is then passed
        // to RestoreDocument as it is.
        if (changes && !SnapshotBefore(reason, noSnapshot, ctx, &snapshot))
            return kExitFailed;
        // This runs even for a plan that is not sendable, so its failures and OK!/ERROR! are still
        // printed.
        const parameters::RestoreReport report = RestoreParameters(plan, options.verify, ctx);
        if (options.cardFile.isEmpty()) {
            if (ctx.json)
                ctx.json->SetDocument(RestoreDocument(plan, report, snapshot, nullptr, nullptr));
            return report.Succeeded() ? kExitOk : kExitFailed;
        }
        maintenance::RunSummary summary;
        summary.phases << maintenance::SummariseParameterRestore(report);
        // The card file is restored whether or not the parameter phase succeeded; both phases end
        // up in the summary that decides the exit status.
        const maintenance::CardRestoreOutcome cards = RestoreCardFile(options, ctx);
        summary.phases << PrintDetails(maintenance::SummariseCardRestore(cards), ctx);
        PrintRunSummary(summary, ctx);
        if (ctx.json)
            ctx.json->SetDocument(RestoreDocument(plan, report, snapshot, &cards, &summary));
        return summary.Succeeded() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
