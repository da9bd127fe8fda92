#include "parameters/core/backup_sequence.h"

#include "parameters/core/backup_files.h"
#include "parameters/core/parameter_link.h"

#include <QDir>
#include <QFileInfo>

namespace doralix::parameters {

QString GroupFilePath(const QString &folder, const GroupEntry &entry)
{
    return WithTrailingSeparator(folder) + QLatin1String(entry.fileName);
}

bool BackupReport::Complete() const
{
    if (!folderUsable)
        return false;
    for (const GroupBackupOutcome &group : groups) {
        if (group.readable && (!group.saved || group.lostReads > 0))
            return false;
    }
    return true;
}

QStringList BackupReport::Problems() const
{
    QStringList problems;
    if (!folderUsable)
        problems.append(QStringLiteral("%1: the folder cannot be created").arg(folder));
    for (const GroupBackupOutcome &group : groups) {
        if (!group.readable)
            continue;
        const QString file = QLatin1String(group.entry->fileName);
        if (group.lostReads > 0)
            problems.append(QStringLiteral("%1: %2 of its reads failed; the file was left as it was").arg(file).arg(group.lostReads));
        else if (!group.saved)
            problems.append(QStringLiteral("%1: cannot write: %2").arg(file, group.fileError));
    }
    return problems;
}

GroupBackupOutcome SaveGroupBackup(const GroupEntry &entry, const GroupReadResult &read, const QString &path)
{
    GroupBackupOutcome outcome;
    outcome.entry = &entry;
    outcome.readable = true;
    outcome.failedReads = read.failedReads;
    outcome.lostReads = read.lostReads;
    if (read.lostReads == 0)
        outcome.saved = SaveLines(path, read.lines, &outcome.fileError);
    return outcome;
}

GroupBackupOutcome BackupGroup(const GroupEntry &entry, const QString &folder)
{
    if (!entry.readAll) {
        GroupBackupOutcome outcome;
        outcome.entry = &entry;
        return outcome;
    }
    return SaveGroupBackup(entry, entry.readAll(nullptr), GroupFilePath(folder, entry));
}

BackupReport RunBackup(const QString &folder, const GroupBackup &backupGroup)
{
    BackupReport report;
    report.folder = folder;
    QDir().mkpath(folder);
    report.folderUsable = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!report.folderUsable)
        return report;
    for (const GroupEntry &entry : ParameterGroups()) {
        if (!entry.inSequences)
            continue;
        if (!entry.readAll) {
            GroupBackupOutcome skipped;
            skipped.entry = &entry;
            report.groups.append(skipped);
            continue;
        }
        report.groups.append(backupGroup ? backupGroup(entry) : BackupGroup(entry, folder));
    }
    return report;
}

void SendBackupLines(const QList<QByteArray> &lines, GroupRestoreOutcome *outcome)
{
    for (const QByteArray &line : lines) {
        const QByteArray command = line.trimmed();
        if (command.isEmpty())
            continue;
        ++outcome->linesSent;
        if (!SendCommand(command, command.left(2)))
            ++outcome->linesFailed;
    }
}

GroupRestoreOutcome RestoreGroup(const QString &path)
{
    GroupRestoreOutcome outcome;
    outcome.fileFound = QFileInfo::exists(path);
    if (!outcome.fileFound)
        return outcome;
    bool ok = true;
    const QList<QByteArray> lines = LoadLines(path, &ok, &outcome.fileError);
    if (ok)
        SendBackupLines(lines, &outcome);
    return outcome;
}

RestoreReport RunRestore(const QString &folder, const GroupRestore &restoreGroup)
{
    RestoreReport report;
    report.folder = folder;
    report.folderUsable = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!report.folderUsable)
        return report;
    bool anyFile = false;
    for (const GroupEntry &entry : ParameterGroups()) {
        if (!entry.inSequences)
            continue;
        const GroupRestoreOutcome outcome =
            restoreGroup ? restoreGroup(entry) : RestoreGroup(GroupFilePath(folder, entry));
        report.linesSent += outcome.linesSent;
        report.linesFailed += outcome.linesFailed;
        anyFile = anyFile || outcome.fileFound;
        if (!outcome.fileError.isEmpty())
            report.problems.append(QStringLiteral("%1: cannot read: %2").arg(QLatin1String(entry.fileName), outcome.fileError));
    }
    // A folder without a single backup file restores nothing: most likely
    // the wrong folder was chosen, which must not end in "OK!".
    if (!anyFile)
        report.problems.append(QStringLiteral("%1: holds no backup files (01.txt ... 10.txt)").arg(folder));
    return report;
}

} // namespace doralix::parameters
