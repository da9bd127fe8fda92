#include "parameters/core/restore_verify.h"

#include "parameters/core/backup_compare.h"

namespace doralix::parameters {

namespace {

// The file's own lines: what a restore sends without the group's opening.
QList<QByteArray> FileLines(const RestoreFile &file)
{
    QList<QByteArray> lines = file.commands;
    const char *opening = file.entry->restoreOpening;
    if (opening && !lines.isEmpty() && lines.first() == opening)
        lines.removeFirst();
    return lines;
}

// Whether a line that disagrees after the restore is one that did not take.
// A value of the folder that the controller holds otherwise, lacks or could
// not be read back did not (as far as anyone can tell). A line the folder
// does not hold was never sent, so it says nothing about the restore, unless
// the restore opens by emptying the group's table: then the controller
// should hold the folder's lines and no others.
bool DidNotTake(const GroupDefinition &entry, const LineComparison &line)
{
    switch (line.kind) {
    case LineComparison::Kind::Differs:
    case LineComparison::Kind::OnlyInFolder:
        return true;
    case LineComparison::Kind::NotRead:
        return !line.folderLine.isEmpty();
    case LineComparison::Kind::OnlyInController:
        return entry.restoreOpening != nullptr;
    }
    return true;
}

} // namespace

void VerifyRestore(const RestorePlan &plan, RestoreReport *report, const SequenceWatch &watch)
{
    // A restore that got no line through has nothing to read back: the
    // controller did not answer, and its failures are already counted.
    if (!plan.Sendable() || report->refused || report->stop != SequenceStop::None
        || report->linesSent == report->linesFailed)
        return;
    SequenceRun run(watch);
    for (const RestoreFile &file : plan.files)
        run.ChangePlan(GroupReadCount(*file.entry));
    report->verification.ran = true;
    for (const RestoreFile &file : plan.files) {
        if (run.Stopped())
            break;
        GroupComparison group = CompareGroup(*file.entry, FileLines(file));
        group.lines.removeIf([&file](const LineComparison &line) { return !DidNotTake(*file.entry, line); });
        report->verification.groups.append(group);
    }
    if (run.Stopped()) {
        // Values the read-back never reached say nothing about the restore.
        report->stop = run.Stop();
        report->silentFrom = run.SilentFrom();
        report->verification.groups.clear();
    }
}

} // namespace doralix::parameters
