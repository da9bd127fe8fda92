#pragma once
// Comparing a backup folder with the controller: each group of the folder
// sequences is read from the controller as a backup reads it, and its lines
// are matched with the lines of the group's file by the read command they
// begin with. The review before a restore and the check after one share it.

#include "parameters/core/sequence_run.h"
#include "parameters/groups/group_definition.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace doralix::parameters {

// One line on which the folder and the controller do not agree.
struct LineComparison
{
    enum class Kind {
        Differs,          // both hold the setting, with different values
        OnlyInFolder,     // the controller has no such line (a flow beyond its count)
        OnlyInController, // the folder has no such line
        NotRead,          // the controller's read of it failed: nothing is known
    };
    Kind kind = Kind::Differs;
    QByteArray key;            // the read command the line begins with ("AF14", "MD003")
    QByteArray folderLine;     // empty for OnlyInController, and for a failed read the folder lacks
    QByteArray controllerLine; // empty unless Differs or OnlyInController
};

// One group compared.
struct GroupComparison
{
    const GroupDefinition *entry = nullptr;
    bool inFolder = false; // the folder holds the group's file; without it nothing is compared
    QString fileError;     // the file could not be read or holds lines that cannot be sent
    // The lines that do not agree: the folder's in the order of its file,
    // then those the folder lacks in the order the controller was read.
    QList<LineComparison> lines;

    int Count(LineComparison::Kind kind) const;
    int Differences() const { return int(lines.size()) - Count(LineComparison::Kind::NotRead); }
    // Compared, and nothing differs or went unread.
    bool Agrees() const { return !inFolder || (fileError.isEmpty() && lines.isEmpty()); }
};

// A folder compared, group by group in file order.
struct FolderComparison
{
    QString folder;
    bool folderUsable = false;
    QList<GroupComparison> groups; // every group of the sequences

    int Differences() const;
    int GroupsWithDifferences() const;
    int Unread() const;
    bool Agrees() const;
};

// Reads `entry` from the controller and compares it with `folderLines` (the
// lines of its file, blank ones left out). Of several lines that set the
// same value, the last is the one that counts: a restore leaves that one.
GroupComparison CompareGroup(const GroupDefinition &entry, const QList<QByteArray> &folderLines);

// Compares every group file of `folder` with the controller; groups without
// a file are not read. Nothing is written to the controller. The reads are
// one SequenceRun with `watch`: Cancel or a controller that stops answering
// leaves the rest not read.
FolderComparison CompareFolder(const QString &folder, const SequenceWatch &watch = {});

// What a restore's read-back found: per group whose lines were sent, the
// lines that did not take.
struct RestoreVerification
{
    bool ran = false;
    QList<GroupComparison> groups;

    int NotTaken() const;
    bool AllTook() const { return NotTaken() == 0; }
};

} // namespace doralix::parameters
