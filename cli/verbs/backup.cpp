#include "cli/verbs/verbs.h"

#include "cli/progress_meter.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/parameter_link.h"

#include <QDir>

namespace doralix::cli {

namespace {

int PlannedCommands()
{
    int total = 0;
    for (const parameters::GroupDefinition *group : parameters::ParameterGroups()) {
        if (group->inSequences)
            total += parameters::GroupReadCount(*group);
    }
    return total;
}

} // namespace

Verb BackupVerb()
{
    Verb verb;
    verb.name = QStringLiteral("backup");
    verb.synopsis = QStringLiteral("backup DIR");
    verb.description = QStringLiteral("read all parameters into DIR (files 01.txt ... 10.txt, as the parameter window "
                                      "writes them); a file whose reads failed keeps its earlier content; exit 1 "
                                      "unless every file was brought up to date");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.run = [](Context &ctx) {
        ctx.err.flush();
        int commands = 0;
        ProgressMeter meter(QStringLiteral("commands"), PlannedCommands());
        const auto previous = parameters::SetSendHook([&] { meter.Update(++commands); });
        const QString folder = QDir(ctx.args[0]).absolutePath();
        const parameters::BackupReport report = parameters::RunBackup(folder);
        parameters::SetSendHook(previous);
        meter.Finish();
        for (const parameters::GroupBackupOutcome &group : report.groups) {
            if (group.saved)
                ctx.out << group.entry->fileName << ": saved\n";
        }
        for (const QString &problem : report.Problems())
            ctx.err << problem << "\n";
        ctx.out << commands << " commands\n";
        return report.Complete() ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
