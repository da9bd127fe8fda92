#include "parameters/core/backup_compare.h"

#include "parameters/core/backup_sequence.h"
#include "parameters/core/restore_lines.h"
#include "parameters/core/sequence_run.h"
#include "parameters/records/record_shapes.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace doralix::parameters {

namespace {

using Kind = LineComparison::Kind;

// Collects, per read whose reply is one of the group's backup lines, the
// read command (the key of the line) and the line the controller gave.
class LineCollector : public ReadObserver
{
public:
    explicit LineCollector(ParameterGroup group) : m_group(group) {}

    void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) override
    {
        if (step.counted && !accepted)
            failedCounts.append(step.command);
        if (!step.keepsLine || step.lineGroup != m_group)
            return;
        keys.append(step.command);
        if (accepted)
            lines.insert(step.command, BackupLine(step, reply));
    }

    QList<QByteArray> keys;              // every line-keeping read, in read order
    QHash<QByteArray, QByteArray> lines; // the reads that succeeded
    QList<QByteArray> failedCounts;      // counts not read: the records they count are unknown

private:
    ParameterGroup m_group;
};

// The reads a broken chain left out are never sent, so the observer does not
// see them; they are line-keeping reads of the group all the same.
void AddSkippedReads(const GroupDefinition &entry, const GroupReadResult &read, LineCollector *collector)
{
    QHash<QByteArray, const ReadStep *> steps;
    const QList<ReadStep> all = entry.ReadSteps();
    for (const ReadStep &step : all)
        steps.insert(step.command, &step);
    for (const ReadIssue &issue : read.issues) {
        const ReadStep *step = steps.value(issue.command);
        if (step && step->keepsLine && step->lineGroup == entry.group && !collector->keys.contains(issue.command))
            collector->keys.append(issue.command);
    }
}

// The key of a folder line: the longest read command of the group that it
// begins with; for a record no read of this run covers (a flow beyond the
// controller's count) the read of that record; otherwise the line itself.
QByteArray KeyOf(const QByteArray &line, const QList<QByteArray> &keys)
{
    QByteArray best;
    for (const QByteArray &key : keys) {
        if (key.size() > best.size() && line.startsWith(key))
            best = key;
    }
    if (!best.isEmpty())
        return best;
    const records::RecordRequest request = records::ParseRecordRequest(line.left(2).toStdString(), line.mid(2));
    if (request.error == records::RecordError::None && request.isWrite)
        return records::RecordRead(*request.shape, request.number);
    return line;
}

} // namespace

int GroupComparison::Count(LineComparison::Kind kind) const
{
    int count = 0;
    for (const LineComparison &line : lines)
        count += line.kind == kind ? 1 : 0;
    return count;
}

int FolderComparison::Differences() const
{
    int count = 0;
    for (const GroupComparison &group : groups)
        count += group.Differences();
    return count;
}

int FolderComparison::GroupsWithDifferences() const
{
    int count = 0;
    for (const GroupComparison &group : groups)
        count += group.Differences() > 0 ? 1 : 0;
    return count;
}

int FolderComparison::Unread() const
{
    int count = 0;
    for (const GroupComparison &group : groups)
        count += group.Count(Kind::NotRead);
    return count;
}

bool FolderComparison::Agrees() const
{
    if (!folderUsable)
        return false;
    bool anyFile = false;
    for (const GroupComparison &group : groups) {
        anyFile = anyFile || group.inFolder;
        if (!group.Agrees())
            return false;
    }
    return anyFile;
}

int RestoreVerification::NotTaken() const
{
    int count = 0;
    for (const GroupComparison &group : groups)
        count += int(group.lines.size());
    return count;
}

GroupComparison CompareGroup(const GroupDefinition &entry, const QList<QByteArray> &folderLines)
{
    GroupComparison comparison;
    comparison.entry = &entry;
    comparison.inFolder = true;
    LineCollector controller(entry.group);
    const GroupReadResult read = ReadGroup(entry, &controller);
    AddSkippedReads(entry, read, &controller);
    QSet<QByteArray> lost;
    for (const ReadIssue &issue : read.issues)
        lost.insert(issue.command);

    // Each key's last line in the folder is the one a restore leaves.
    QList<QByteArray> folderKeys;
    QHash<QByteArray, qsizetype> last;
    for (qsizetype index = 0; index < folderLines.size(); ++index) {
        folderKeys.append(KeyOf(folderLines[index], controller.keys));
        last.insert(folderKeys.last(), index);
    }
    for (qsizetype index = 0; index < folderLines.size(); ++index) {
        const QByteArray &key = folderKeys[index];
        if (last.value(key) != index)
            continue;
        const QByteArray &line = folderLines[index];
        const auto held = controller.lines.constFind(key);
        if (held != controller.lines.constEnd()) {
            if (*held != line)
                comparison.lines.append({Kind::Differs, key, line, *held});
        } else if (controller.keys.contains(key) || !controller.failedCounts.isEmpty()) {
            comparison.lines.append({Kind::NotRead, key, line, {}});
        } else {
            comparison.lines.append({Kind::OnlyInFolder, key, line, {}});
        }
    }
    for (const QByteArray &key : std::as_const(controller.keys)) {
        if (last.contains(key))
            continue;
        const auto held = controller.lines.constFind(key);
        if (held != controller.lines.constEnd())
            comparison.lines.append({Kind::OnlyInController, key, {}, *held});
        else if (lost.contains(key))
            comparison.lines.append({Kind::NotRead, key, {}, {}});
        // else: an optional setting this controller does not have, and
        // neither does the folder.
    }
    for (const QByteArray &count : std::as_const(controller.failedCounts))
        comparison.lines.append({Kind::NotRead, count, {}, {}});
    return comparison;
}

FolderComparison CompareFolder(const QString &folder, const SequenceWatch &watch)
{
    FolderComparison comparison;
    comparison.folder = folder;
    comparison.folderUsable = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!comparison.folderUsable)
        return comparison;
    SequenceRun run(watch);
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences && QFileInfo::exists(GroupFilePath(folder, *group)))
            run.ChangePlan(GroupReadCount(*group));
    }
    for (const GroupDefinition *group : ParameterGroups()) {
        const GroupDefinition &entry = *group;
        if (!entry.inSequences)
            continue;
        const CheckedRestoreFile file = ReadRestoreFile(GroupFilePath(folder, entry));
        GroupComparison result;
        result.entry = &entry;
        switch (file.read) {
        case FileRead::Missing:
            break;
        case FileRead::Failed:
            result.inFolder = true;
            result.fileError = QStringLiteral("cannot read: %1").arg(file.error);
            break;
        case FileRead::Read: {
            result = CompareGroup(entry, file.lines.commands);
            QStringList bad;
            for (const BadRestoreLine &line : file.lines.badLines)
                bad.append(DescribeBadLine(line));
            result.fileError = bad.join(QLatin1String("; "));
            break;
        }
        }
        comparison.groups.append(result);
    }
    return comparison;
}

} // namespace doralix::parameters
