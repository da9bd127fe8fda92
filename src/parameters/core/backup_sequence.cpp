/*
 * Runs a backup or a restore of the sequence groups against the controller and turns the outcomes
 * into reports. RunBackup creates the folder and reads the controller's stamp. It then reads and
 * saves each sequence group, or marks the group not read once its SequenceRun has stopped. A group
 * file is written only when no read was lost, and the manifest is written last, from the finished
 * report. A restore is planned first: PlanRestore reads and checks each group file without
 * touching the controller, and RunRestore sends the planned commands only when the plan is
 * sendable.
 */
#include "parameters/core/backup_sequence.h"

#include "parameters/core/backup_files.h"
#include "parameters/core/backup_manifest.h"
#include "parameters/core/controller_stamp.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/restore_lines.h"
#include "platform/log_categories.h"

#include <QDir>
#include <QFileInfo>

namespace doralix::parameters {

QString GroupFilePath(const QString &folder, const GroupDefinition &entry)
{
    return WithTrailingSeparator(folder) + QLatin1String(entry.fileName);
}

namespace {

// Only Lost issues are named here; WrongLength issues get their own lines from LeftOutLine.
QString ReadNames(const QList<ReadIssue> &issues)
{
    QStringList names;
    for (const ReadIssue &issue : issues) {
        if (issue.kind == ReadIssue::Kind::Lost)
            names.append(QString::fromLatin1(issue.command));
    }
    return names.join(QLatin1String(", "));
}

QString LeftOutLine(const QString &file, const ReadIssue &issue)
{
    // The arguments fill %1 to %5 in order. For example, exactLength false, a reply of 3 and an
    // expected 5 give "3 characters (expected: at least 5)".
    return QStringLiteral("%1: %2 was answered with %3 characters (expected: %4%5); that line was left out")
        .arg(file, QString::fromLatin1(issue.command))
        .arg(issue.replyLength)
        .arg(issue.exactLength ? QString() : QStringLiteral("at least "))
        .arg(issue.expectedLength);
}

} // namespace

bool BackupReport::Complete() const
{
    // A usable folder, a written manifest and every group complete are all required; an empty
    // group list still passes.
    if (!folderUsable || !manifestError.isEmpty())
        return false;
    for (const GroupBackupOutcome &group : groups) {
        if (!group.Complete())
            return false;
    }
    return true;
}

QStringList BackupReport::Problems() const
{
    QStringList problems;
    if (!folderUsable)
        problems.append(QStringLiteral("%1: the folder cannot be created").arg(folder));
    // At most one of the chained messages is added per group, checked in order: not read, lost
    // reads without names, lost reads with names, then not saved.
    for (const GroupBackupOutcome &group : groups) {
        const QString file = QLatin1String(group.entry->fileName);
        const QString names = ReadNames(group.issues);
        if (group.notRead)
            problems.append(QStringLiteral("%1: not read; the file was left as it was").arg(file));
        else if (group.lostReads > 0 && names.isEmpty())
            problems.append(QStringLiteral("%1: not read completely; the file was left as it was").arg(file));
        else if (group.lostReads > 0)
            problems.append(QStringLiteral("%1: %2 of its reads failed (%3); the file was left as it was")
                                .arg(file)
                                .arg(group.lostReads)
                                .arg(names));
        else if (!group.saved)
            problems.append(QStringLiteral("%1: cannot write: %2").arg(file, group.fileError));
        // Lines of the wrong length are listed in addition, because they were left out of a file
        // that may still have been saved.
        for (const ReadIssue &issue : group.issues) {
            if (issue.kind == ReadIssue::Kind::WrongLength)
                problems.append(LeftOutLine(file, issue));
        }
    }
    if (!manifestError.isEmpty())
        problems.append(QStringLiteral("%1: cannot write: %2").arg(QLatin1String(kManifestFileName), manifestError));
    return problems;
}

// saved stays false and fileError empty; only SaveGroupBackup sets them.
GroupBackupOutcome ReadOutcome(const GroupDefinition &entry, const GroupReadResult &read)
{
    GroupBackupOutcome outcome;
    outcome.entry = &entry;
    outcome.failedReads = read.failedReads;
    outcome.lostReads = read.lostReads;
    outcome.issues = read.issues;
    return outcome;
}

GroupBackupOutcome SaveGroupBackup(const GroupDefinition &entry, const GroupReadResult &read, const QString &path)
{
    GroupBackupOutcome outcome = ReadOutcome(entry, read);
    // Any lost read leaves the earlier file untouched rather than replacing it with a partial one.
    // Failed reads that were not lost do not stop the save.
    if (read.lostReads == 0)
        outcome.saved = SaveLines(path, read.lines, &outcome.fileError);
    return outcome;
}

GroupBackupOutcome BackupGroup(const GroupDefinition &entry, const QString &folder)
{
    return SaveGroupBackup(entry, ReadGroup(entry), GroupFilePath(folder, entry));
}

int BackupReadCount()
{
    int count = 0;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences)
            count += GroupReadCount(*group);
    }
    return count;
}

BackupReport RunBackup(const QString &folder, const GroupBackup &backupGroup, const SequenceWatch &watch)
{
    BackupReport report;
    report.folder = folder;
    // The result of mkpath is ignored; usability is judged by isDir afterwards, and an empty
    // folder name is refused outright.
    QDir().mkpath(folder);
    report.folderUsable = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!report.folderUsable) {
        qCInfo(lcParameters) << "backup: folder" << folder << "is not usable";
        return report;
    }
    qCDebug(lcParameters) << "backup to" << folder;
    SequenceRun run(watch);
    // The plan is the total read count of all sequence groups, set before the first read.
    run.ChangePlan(BackupReadCount());
    // The stamp is read once, before the groups, and used only for the manifest.
    const ControllerStamp controller = ReadControllerStamp();
    for (const GroupDefinition *group : ParameterGroups()) {
        const GroupDefinition &entry = *group;
        if (!entry.inSequences)
            continue;
        // After a stop, each remaining group still gets a notRead entry, so the report and the
        // manifest cover every sequence group.
        if (run.Stopped()) {
            GroupBackupOutcome notRead;
            notRead.entry = &entry;
            notRead.notRead = true;
            report.groups.append(notRead);
            continue;
        }
        // A given backupGroup replaces the default read-and-save for every group.
        report.groups.append(backupGroup ? backupGroup(entry) : BackupGroup(entry, folder));
        const GroupBackupOutcome &done = report.groups.last();
        qCDebug(lcParameters) << "backup" << entry.fileName << (done.saved ? "saved" : "not saved") << "-"
                              << done.failedReads << "reads failed," << done.lostReads << "lost" << done.fileError;
    }
    report.stop = run.Stop();
    report.silentFrom = run.SilentFrom();
    QString error;
    // The manifest is written even after a stop or failed groups. A failure with no reason still
    // gets text, so Complete turns false.
    if (!SaveManifest(folder, DescribeBackup(report, controller), &error))
        report.manifestError = error.isEmpty() ? QStringLiteral("unknown error") : error;
    return report;
}

void SendBackupLines(const QList<QByteArray> &commands, GroupRestoreOutcome *outcome)
{
    for (const QByteArray &command : commands) {
        // The stop is checked before each line; lines after it are neither sent nor counted.
        if (SequenceStopped())
            break;
        ++outcome->linesSent;
        // The command's first two characters go along with it. A failed line is counted, and
        // sending continues with the next one.
        if (!SendCommand(command, command.left(2)).Good()) {
            qCInfo(lcParameters) << "restore line" << command << "failed";
            ++outcome->linesFailed;
        }
    }
}

int RestorePlan::LineCount() const
{
    int count = 0;
    for (const RestoreFile &file : files)
        count += int(file.commands.size());
    return count;
}

RestorePlan PlanRestore(const QString &folder)
{
    RestorePlan plan;
    plan.folder = folder;
    // A restore never creates the folder; a missing or empty one leaves the plan without files.
    plan.folderUsable = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!plan.folderUsable)
        return plan;
    for (const GroupDefinition *group : ParameterGroups()) {
        const GroupDefinition &entry = *group;
        if (!entry.inSequences)
            continue;
        const QString name = QLatin1String(entry.fileName);
        // Missing files are skipped without a problem; unreadable ones become problems and add
        // nothing.
        CheckedRestoreFile file = ReadRestoreFile(GroupFilePath(folder, entry));
        switch (file.read) {
        case FileRead::Missing:
            continue;
        case FileRead::Failed:
            plan.problems.append(QStringLiteral("%1: cannot read: %2").arg(name, file.error));
            continue;
        case FileRead::Read:
            break;
        }
        // Bad lines become problems, but the file's good commands still join the plan; whether
        // anything is sent is left to Sendable.
        for (const BadRestoreLine &bad : file.lines.badLines)
            plan.problems.append(name + QLatin1Char(' ') + DescribeBadLine(bad));
        plan.files.append({&entry, entry.RestoreCommands(std::move(file.lines.commands))});
    }
    // A folder without a single backup file restores nothing: most likely
    // the wrong folder was chosen, which must not end in "OK!".
    if (plan.files.isEmpty() && plan.problems.isEmpty())
        plan.problems.append(QStringLiteral("%1: holds no backup files (01.txt ... 10.txt)").arg(folder));
    return plan;
}

RestoreReport RunRestore(const RestorePlan &plan, const GroupRestore &restoreGroup, const SequenceWatch &watch)
{
    RestoreReport report;
    report.folder = plan.folder;
    report.folderUsable = plan.folderUsable;
    report.problems = plan.problems;
    if (!plan.folderUsable)
        return report;
    // A refused plan sends nothing. The note is added only when files were planned, because an
    // empty folder's problem already explains itself.
    if (!plan.Sendable()) {
        qCInfo(lcParameters) << "restore from" << plan.folder << "refused:" << plan.problems;
        report.refused = true;
        if (!plan.files.isEmpty())
            report.problems.append(QStringLiteral("Nothing was sent to the controller."));
        return report;
    }
    SequenceRun run(watch);
    report.linesPlanned = plan.LineCount();
    run.ChangePlan(report.linesPlanned);
    for (const RestoreFile &file : plan.files) {
        // The stop is checked between files; SendBackupLines also checks it between lines.
        if (run.Stopped())
            break;
        GroupRestoreOutcome outcome;
        if (restoreGroup) {
            // A given restoreGroup replaces the default; the default marks the file found and
            // sends its lines.
            outcome = restoreGroup(*file.entry, file.commands);
        } else {
            outcome.fileFound = true;
            SendBackupLines(file.commands, &outcome);
        }
        qCDebug(lcParameters) << "restore" << file.entry->fileName << "-" << outcome.linesSent << "lines sent,"
                              << outcome.linesFailed << "failed";
        report.linesSent += outcome.linesSent;
        report.linesFailed += outcome.linesFailed;
        if (!outcome.fileError.isEmpty())
            report.problems.append(QStringLiteral("%1: %2").arg(QLatin1String(file.entry->fileName), outcome.fileError));
    }
    report.stop = run.Stop();
    report.silentFrom = run.SilentFrom();
    return report;
}

// Plans and runs in one step with a default SequenceWatch.
RestoreReport RunRestore(const QString &folder, const GroupRestore &restoreGroup)
{
    return RunRestore(PlanRestore(folder), restoreGroup);
}

} // namespace doralix::parameters
