/*
 * Defines the backup verb: it reads all parameters into a folder and, with --cards, also reads the
 * card range into a card file and prints one summary line per phase. BackupParameters counts every
 * command sent through a temporary send hook that drives the meter. It prints the saved groups and
 * problems and returns the report with the count. The verb's run turns the report and the summary
 * into the exit status and, with --json, into the document.
 */
#include "cli/verbs/verbs.h"

#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "cli/verbs/all_backup_cards.h"
#include "cli/verbs/parameter_json.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/compare_text.h"
#include "parameters/core/parameter_link.h"
#include "shell/catalogue/text_catalogue.h"

namespace doralix::cli {

namespace {

struct ParameterBackup
{
    parameters::BackupReport report;
    int commands = 0; // commands sent
};

ParameterBackup BackupParameters(const QString &folder, Context &ctx)
{
    ctx.err.flush();
    int commands = 0;
    ProgressMeter meter(QStringLiteral("commands"), parameters::BackupReadCount());
    // The hook is installed only for the run and the previous hook is restored after it; the
    // lambda holds meter and commands by reference, so it must not stay installed past this
    // function.
    const auto previous = parameters::SetSendHook([&] { meter.Update(++commands); });
    const parameters::BackupReport report = parameters::RunBackup(folder);
    parameters::SetSendHook(previous);
    // The meter line is cleared before the saved groups and problems are printed.
    meter.Finish();
    for (const parameters::GroupBackupOutcome &group : report.groups) {
        if (group.saved)
            ctx.out << group.entry->fileName << ": saved\n";
    }
    // The stop reason is reported before the problems, so with --json it becomes the kept error.
    if (const QString stop = parameters::StopText(report, EnglishText); !stop.isEmpty())
        ReportFailure(ctx, stop);
    for (const QString &problem : report.Problems())
        ReportFailure(ctx, problem);
    ctx.out << commands << " commands\n";
    return {report, commands};
}

} // namespace

Verb BackupVerb()
{
    Verb verb;
    verb.name = QStringLiteral("backup");
    verb.synopsis = QStringLiteral("backup DIR [--cards FILE [--from N] [--to M]]");
    verb.description = QStringLiteral(
        "read all parameters into DIR (files 01.txt ... 10.txt, as the parameter window writes them); a file whose "
        "reads failed keeps its earlier content. With --cards, the all backup: then cards N..M (default 1..9999) "
        "into the card file FILE, replaced only when every number was read (a controller without cards gives an "
        "empty file), and one summary line per phase; exit 1 unless everything was brought up to date");
    verb.minArgs = 1;
    verb.maxArgs = 7;
    // The arguments are parsed into a throwaway object only to validate them; run parses them
    // again.
    verb.checkArgs = [](const QStringList &args, QTextStream &err) {
        AllBackupOptions options;
        return ParseAllBackupArguments(args, false, options, err);
    };
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        AllBackupOptions options;
        if (!ParseAllBackupArguments(ctx.args, false, options, ctx.err))
            return kExitUsage;
        UseStoredLanguage();
        const auto [report, commands] = BackupParameters(options.folder, ctx);
        if (options.cardFile.isEmpty()) {
            if (ctx.json)
                ctx.json->SetDocument(BackupDocument(report, commands, nullptr, nullptr));
            // Without --cards the exit status rests on the parameter report alone and no summary
            // lines are printed.
            return report.Complete() ? kExitOk : kExitFailed;
        }
        maintenance::RunSummary summary;
        summary.phases << maintenance::SummariseParameterBackup(report);
        const maintenance::CardBackupOutcome cards = BackupCardFile(options, ctx);
        summary.phases << PrintDetails(maintenance::SummariseCardBackup(cards), ctx);
        PrintRunSummary(summary, ctx);
        if (ctx.json)
            ctx.json->SetDocument(BackupDocument(report, commands, &cards, &summary));
        return summary.Succeeded() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
