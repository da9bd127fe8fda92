#pragma once
// Backing the controller's parameters up into a folder and restoring them
// from it. The window and doralix-cli run the same sequences; the window
// passes its own group read-all and write-all so that its tabs follow along.

#include "parameters/core/backup_compare.h"
#include "parameters/core/sequence_run.h"
#include "parameters/groups/group_registry.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace doralix::parameters {

// The file of `entry` in `folder`.
QString GroupFilePath(const QString &folder, const GroupDefinition &entry);

struct GroupBackupOutcome
{
    const GroupDefinition *entry = nullptr;
    int failedReads = 0;
    int lostReads = 0;         // failed reads whose value the file would lack
    QList<ReadIssue> issues;   // lost reads and lines left out, in read order
    bool saved = false;        // the file now holds this backup's lines
    bool notRead = false;      // the backup stopped before this group: its file was left as it was
    QString fileError;

    // The group was read completely and saved.
    bool Complete() const { return saved && issues.isEmpty() && lostReads == 0; }
};

struct BackupReport
{
    QString folder;
    bool folderUsable = false;
    QList<GroupBackupOutcome> groups;
    // Why the folder's manifest could not be written; empty when it was.
    QString manifestError;
    // The backup stopped early: cancelled, or the controller stopped
    // answering at `silentFrom`. The groups not reached kept their files.
    SequenceStop stop = SequenceStop::None;
    QByteArray silentFrom;
    // Every group was read completely and saved, and the manifest written.
    bool Complete() const;
    // One line per problem, for the user (StopText says why a backup
    // stopped early): files kept because reads were lost (naming the reads), lines left
    // out, files that could not be written, a manifest that could not be
    // written.
    QStringList Problems() const;
};

// The reads a backup plans: every read of every group of the sequences (a
// count read on the way may add more).
int BackupReadCount();

// The outcome of a group's read-all before anything is saved.
GroupBackupOutcome ReadOutcome(const GroupDefinition &entry, const GroupReadResult &read);
// Writes the read-all's lines to the group's file. A group that lost reads
// keeps its earlier file: a broken backup never replaces a good one. Reads
// of settings the controller does not have and answers of the wrong length
// only leave their own line out; the file is written without it.
GroupBackupOutcome SaveGroupBackup(const GroupDefinition &entry, const GroupReadResult &read, const QString &path);
// Read-all of one group plus saving it, without a window.
GroupBackupOutcome BackupGroup(const GroupDefinition &entry, const QString &folder);

using GroupBackup = std::function<GroupBackupOutcome(const GroupDefinition &)>;
// Creates `folder` with its parents and backs up every group of the
// sequences, in file order. Without `backupGroup`, BackupGroup is used.
// The controller's identity is read first; at the end the folder's manifest
// describes the controller and every group file as the backup left it. The
// backup is one SequenceRun with `watch`: once it stops, the groups not yet
// read keep their files (notRead).
BackupReport RunBackup(const QString &folder, const GroupBackup &backupGroup = {}, const SequenceWatch &watch = {});

struct GroupRestoreOutcome
{
    bool fileFound = false;
    int linesSent = 0;
    int linesFailed = 0;
    QString fileError;
};

// One group file of a restore, checked before anything is sent.
struct RestoreFile
{
    const GroupDefinition *entry = nullptr;
    QList<QByteArray> commands; // the lines to send, trimmed, blank ones left out
};

// What a restore will send: every file of the folder read and every line
// checked first, so that a folder with a bad line is refused as a whole and
// nothing is half restored.
struct RestorePlan
{
    QString folder;
    bool folderUsable = false;
    QList<RestoreFile> files;  // the group files found, in file order
    QStringList problems;      // unreadable files and bad lines ("01.txt line 3: ...")
    bool Sendable() const { return folderUsable && problems.isEmpty(); }
    int LineCount() const;
};

struct RestoreReport
{
    QString folder;
    bool folderUsable = false;
    bool refused = false;  // the check found problems and nothing was sent
    int linesSent = 0;
    int linesFailed = 0;
    QStringList problems;
    // The read-back after the lines were sent (not run: nothing to say).
    RestoreVerification verification;
    bool cancelled = false; // the user stopped it before anything was sent
    // The restore (or its read-back) stopped early: cancelled while lines
    // were going out, or the controller stopped answering at `silentFrom`.
    SequenceStop stop = SequenceStop::None;
    QByteArray silentFrom;
    int linesPlanned = 0;   // the lines the restore was to send
    // Every line was sent and, where the read-back ran, took.
    bool Succeeded() const
    {
        return folderUsable && !refused && !cancelled && stop == SequenceStop::None && linesFailed == 0
               && problems.isEmpty() && verification.AllTook();
    }
};

// Sends each command with its first two characters as echo. A failed line
// does not stop the others; a stopped SequenceRun does.
void SendBackupLines(const QList<QByteArray> &commands, GroupRestoreOutcome *outcome);
// Reads and checks the group files 01.txt ... 10.txt of `folder`.
RestorePlan PlanRestore(const QString &folder);

using GroupRestore = std::function<GroupRestoreOutcome(const GroupDefinition &, const QList<QByteArray> &commands)>;
// Sends the plan's files in file order, or nothing at all when the plan has
// problems. Without `restoreGroup`, SendBackupLines is used. The restore is
// one SequenceRun with `watch`: once it stops, no further line is sent.
RestoreReport RunRestore(const RestorePlan &plan, const GroupRestore &restoreGroup = {}, const SequenceWatch &watch = {});
RestoreReport RunRestore(const QString &folder, const GroupRestore &restoreGroup = {});

} // namespace doralix::parameters
