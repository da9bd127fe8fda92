#include "cli/verbs/verbs.h"

#include "parameters/core/backup_sequence.h"
#include "parameters/core/parameter_link.h"

#include <QDir>

namespace doralix::cli {

Verb BackupVerb()
{
    Verb verb;
    verb.name = QStringLiteral("backup");
    verb.synopsis = QStringLiteral("backup DIR");
    verb.description = QStringLiteral("read all parameters into DIR (files 01.txt ... 10.txt, as the parameter window "
                                      "writes them); a file whose reads failed keeps its earlier content");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.run = [](Context &ctx) {
        int commands = 0;
        const auto previous = parameters::SetSendHook([&commands] { ++commands; });
        const QString folder = QDir(ctx.args[0]).absolutePath();
        const parameters::BackupReport report = parameters::RunBackup(folder);
        parameters::SetSendHook(previous);
        for (const parameters::GroupBackupOutcome &group : report.groups) {
            if (!group.readable)
                ctx.out << group.entry->fileName << ": not backed up (this version cannot read the group yet)\n";
            else if (group.saved)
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
