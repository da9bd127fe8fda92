/*
 * Turns comparisons, restore read-backs and stop reports into display text, taking every worded
 * piece from the caller's TextLookup so that the same code serves any language. ComparisonLines
 * and NotTakenLines walk each group's LineComparison list in order and turn each Kind into one or
 * two text lines. ComparisonSummary and GroupState reduce the same data to counts. StopText picks
 * its wording from a report's SequenceStop and shares ControllerLostText for a lost controller.
 * Nothing here keeps state: the result depends only on the arguments and the lookup.
 */
#include "parameters/core/compare_text.h"

#include "shell/catalogue/text_entries.h"

namespace doralix::parameters {

namespace {

using Kind = LineComparison::Kind;

// The caption of each group's tab, in file order of the groups.
TextId GroupCaption(ParameterGroup group)
{
    // Every ParameterGroup has a case here, so the return after the switch only serves a value
    // outside the enum, which then reads as the system group.
    switch (group) {
    case ParameterGroup::System:
        return text::kSystemProcess;
    case ParameterGroup::DoorSet:
        return text::kDoorSet;
    case ParameterGroup::Timer:
        return text::kTimer;
    case ParameterGroup::TimeZone:
        return text::kTimeZone;
    case ParameterGroup::AppSet:
        return text::kAppSet;
    case ParameterGroup::DiSet:
        return text::kDiSet;
    case ParameterGroup::DoSet:
        return text::kDoSet;
    case ParameterGroup::Flow:
        return text::kFlowProcess;
    case ParameterGroup::Pin:
        return text::kAntiForcedOpenPin;
    case ParameterGroup::Elevator:
        return text::kElevatorFloorControl;
    case ParameterGroup::Module:
        return text::kModuleProcess;
    }
    return text::kSystemProcess;
}

QString Latin(const QByteArray &line) { return QString::fromLatin1(line); }

QString Marked(const QString &line, TextId mark, const TextLookup &text)
{
    // The mark follows three spaces in parentheses: a line "  - X" becomes "  - X   (" plus the
    // looked-up mark plus ")".
    return line + QStringLiteral("   (") + text(mark) + QLatin1Char(')');
}

QString GroupState(const GroupComparison &group, const TextLookup &text)
{
    // A group without a file gets only this phrase; its difference and unread counts are not
    // reported.
    if (!group.inFolder)
        return text(text::kCompareNotInFolder);
    QStringList parts;
    const int differences = group.Differences();
    parts << (differences == 0 ? text(text::kCompareNoDifferencesInGroup)
                               : text(text::kCompareDifferencesInGroup).arg(differences));
    // With 3 differences, 1 unread line and no file error, two parts result: the difference text
    // with 3 and the unread text with 1, joined by "; ".
    if (const int unread = group.Count(Kind::NotRead); unread > 0)
        parts << text(text::kCompareUnread).arg(unread);
    if (!group.fileError.isEmpty())
        parts << text(text::kCompareFileProblem).arg(group.fileError);
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString GroupName(const GroupDefinition &entry, const TextLookup &text)
{
    return text(GroupCaption(entry.group));
}

QString GroupTitle(const GroupDefinition &entry, const TextLookup &text)
{
    return QLatin1String(entry.fileName) + QLatin1Char(' ') + GroupName(entry, text);
}

QStringList ComparisonLines(const FolderComparison &comparison, const TextLookup &text)
{
    QStringList out;
    for (const GroupComparison &group : comparison.groups) {
        out << GroupTitle(*group.entry, text) + QStringLiteral(": ") + GroupState(group, text);
        for (const LineComparison &line : group.lines) {
            // Both prefixed forms are built for every line, but each kind prints only the side it
            // has; Differs prints the folder line first, then the controller's.
            const QString folder = QStringLiteral("  - ") + Latin(line.folderLine);
            const QString controller = QStringLiteral("  + ") + Latin(line.controllerLine);
            switch (line.kind) {
            case Kind::Differs:
                out << folder << controller;
                break;
            case Kind::OnlyInFolder:
                out << Marked(folder, text::kCompareOnlyInFolder, text);
                break;
            case Kind::OnlyInController:
                out << Marked(controller, text::kCompareOnlyInController, text);
                break;
            case Kind::NotRead:
                // When the folder line is empty, the line's key is shown after the "?" instead.
                out << Marked(QStringLiteral("  ? ") + Latin(line.folderLine.isEmpty() ? line.key : line.folderLine),
                              text::kCompareNotRead, text);
                break;
            }
        }
    }
    return out;
}

QString ComparisonSummary(const FolderComparison &comparison, const TextLookup &text)
{
    // Agreement is checked before the folder and its files, so the agree wording wins whenever
    // Agrees() holds.
    if (comparison.Agrees())
        return text(text::kCompareAgrees);
    bool anyFile = false;
    for (const GroupComparison &group : comparison.groups)
        anyFile = anyFile || group.inFolder;
    // With an unusable folder or no group file at all, the summary names the folder instead of
    // giving counts.
    if (!comparison.folderUsable || !anyFile)
        return text(text::kCompareNoBackupFiles).arg(comparison.folder);
    QStringList parts{
        text(text::kCompareSummary).arg(comparison.Differences()).arg(comparison.GroupsWithDifferences())};
    if (const int unread = comparison.Unread(); unread > 0)
        parts << text(text::kCompareUnread).arg(unread);
    return parts.join(QLatin1Char(' '));
}

QStringList NotTakenLines(const RestoreVerification &verification, const TextLookup &text)
{
    QStringList out;
    for (const GroupComparison &group : verification.groups) {
        // Each line names the group's file, such as "01.txt", not its tab caption, and every Kind
        // yields exactly one line.
        const QString file = QLatin1String(group.entry->fileName);
        for (const LineComparison &line : group.lines) {
            switch (line.kind) {
            case Kind::Differs:
                out << text(text::kLineHeldOtherwise).arg(file, Latin(line.folderLine), Latin(line.controllerLine));
                break;
            case Kind::OnlyInFolder:
                out << text(text::kLineNotHeld).arg(file, Latin(line.folderLine));
                break;
            case Kind::NotRead:
                out << text(text::kLineNotReadBack).arg(file, Latin(line.folderLine));
                break;
            case Kind::OnlyInController:
                out << text(text::kLineAlsoHeld).arg(file, Latin(line.controllerLine));
                break;
            }
        }
    }
    return out;
}

QString ControllerLostText(const QByteArray &silentFrom, const TextLookup &text)
{
    return text(text::kStoppedAnsweringAtCommand).arg(QString::fromLatin1(silentFrom));
}

QString StopText(const BackupReport &report, const TextLookup &text)
{
    switch (report.stop) {
    case SequenceStop::None:
        // None drops out of the switch to the empty string, which means the run did not stop
        // early.
        break;
    case SequenceStop::Cancelled:
        return text(text::kBackupCancelled);
    case SequenceStop::ControllerLost:
        return ControllerLostText(report.silentFrom, text);
    }
    return {};
}

QString StopText(const RestoreReport &report, const TextLookup &text)
{
    switch (report.stop) {
    case SequenceStop::None:
        break;
    case SequenceStop::Cancelled:
        // The cancellation wording carries progress: with 12 of 340 lines sent, linesSent fills
        // the first placeholder and linesPlanned the second.
        return text(text::kRestoreCancelledAfter).arg(report.linesSent).arg(report.linesPlanned);
    case SequenceStop::ControllerLost:
        return ControllerLostText(report.silentFrom, text);
    }
    return {};
}

} // namespace doralix::parameters
