#pragma once
// Backing the controller's parameters up into a folder and restoring them
// from it. The window and doralix-cli run the same sequences; the window
// passes its own group read-all and write-all so that its tabs follow along.

#include "parameters/core/group_registry.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace doralix::parameters {

// The file of `entry` in `folder`.
QString GroupFilePath(const QString &folder, const GroupEntry &entry);

struct GroupBackupOutcome
{
    const GroupEntry *entry = nullptr;
    bool readable = false;     // the group has a read-all
    int failedReads = 0;
    int lostReads = 0;         // failed reads whose value the file would lack
    bool saved = false;        // the file now holds this backup's lines
    QString fileError;
};

struct BackupReport
{
    QString folder;
    bool folderUsable = false;
    QList<GroupBackupOutcome> groups;
    // Every readable group was read completely and saved.
    bool Complete() const;
    // One line per group that was not saved or lost reads, for the user.
    QStringList Problems() const;
};

// Writes the read-all's lines to the group's file. A group that lost reads
// keeps its earlier file: a broken backup never replaces a good one.
GroupBackupOutcome SaveGroupBackup(const GroupEntry &entry, const GroupReadResult &read, const QString &path);
// Read-all of one group plus saving it, without a window.
GroupBackupOutcome BackupGroup(const GroupEntry &entry, const QString &folder);

using GroupBackup = std::function<GroupBackupOutcome(const GroupEntry &)>;
// Creates `folder` with its parents and backs up every readable group of the
// sequences, in file order. Without `backupGroup`, BackupGroup is used.
BackupReport RunBackup(const QString &folder, const GroupBackup &backupGroup = {});

struct GroupRestoreOutcome
{
    bool fileFound = false;
    int linesSent = 0;
    int linesFailed = 0;
    QString fileError;
};

struct RestoreReport
{
    QString folder;
    bool folderUsable = false;
    int linesSent = 0;
    int linesFailed = 0;
    QStringList problems;
    bool Succeeded() const { return folderUsable && linesFailed == 0 && problems.isEmpty(); }
};

// Sends each line with its surrounding blanks removed and its first two
// characters as echo; blank lines are skipped. A failed line does not stop
// the others.
void SendBackupLines(const QList<QByteArray> &lines, GroupRestoreOutcome *outcome);
// Write-all of one group from its file, without a window.
GroupRestoreOutcome RestoreGroup(const QString &path);

using GroupRestore = std::function<GroupRestoreOutcome(const GroupEntry &)>;
// Writes every group of the sequences from `folder`, in file order; a group
// without a file sends nothing. Without `restoreGroup`, RestoreGroup is used.
RestoreReport RunRestore(const QString &folder, const GroupRestore &restoreGroup = {});

} // namespace doralix::parameters
