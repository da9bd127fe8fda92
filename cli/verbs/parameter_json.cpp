/*
 * Turns the parameter comparison, backup and restore results into --json objects. Each group
 * appears with its file name and English group name, and line texts are converted from bytes with
 * Latin-1. Optional texts such as file errors and the snapshot are left out when empty. The backup
 * and restore documents take the card outcome and run summary as pointers, add cards and phases
 * only when these are non-null, and then take succeeded from the run summary instead of the
 * parameter report.
 */
#include "cli/verbs/parameter_json.h"

#include "cli/json_output.h"
#include "parameters/core/compare_text.h"
#include "shell/catalogue/text_catalogue.h"

#include <QJsonArray>

namespace doralix::cli {

namespace {

using namespace doralix::parameters;
using Kind = LineComparison::Kind;

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Differs: return QStringLiteral("differs");
    case Kind::OnlyInFolder: return QStringLiteral("onlyInFolder");
    case Kind::OnlyInController: return QStringLiteral("onlyInController");
    case Kind::NotRead: return QStringLiteral("notRead");
    }
    // Reached only for a value outside the four kinds, which gives an empty kind string.
    return {};
}

// A side's line is there only when that side holds one.
QJsonObject LineObject(const LineComparison &line)
{
    // kind and key are always present; for example, a line found only in the folder has a folder
    // field and no controller field.
    QJsonObject object{{"kind", KindName(line.kind)}, {"key", QString::fromLatin1(line.key)}};
    if (!line.folderLine.isEmpty())
        object.insert(QLatin1String("folder"), QString::fromLatin1(line.folderLine));
    if (!line.controllerLine.isEmpty())
        object.insert(QLatin1String("controller"), QString::fromLatin1(line.controllerLine));
    return object;
}

QJsonArray LineArray(const QList<LineComparison> &lines)
{
    return JsonArrayOf(lines, &LineObject);
}

// The group's file and, in English, its tab.
QJsonObject GroupObject(const GroupDefinition &entry)
{
    return {{"file", QLatin1String(entry.fileName)},
            {"group", GroupName(entry, EnglishText)}};
}

void InsertIfAny(QJsonObject &object, const char *name, const QString &text)
{
    if (!text.isEmpty())
        object.insert(QLatin1String(name), text);
}

QJsonObject GroupComparisonObject(const GroupComparison &group)
{
    // group.entry is dereferenced without a check, so every group passed here must carry its
    // definition; the backup and restore objects do the same.
    QJsonObject object = GroupObject(*group.entry);
    object.insert(QLatin1String("inFolder"), group.inFolder);
    object.insert(QLatin1String("differences"), group.Differences());
    // unread counts only the NotRead lines, while the lines array below lists group.lines in full,
    // NotRead lines included.
    object.insert(QLatin1String("unread"), group.Count(Kind::NotRead));
    InsertIfAny(object, "fileError", group.fileError);
    object.insert(QLatin1String("lines"), LineArray(group.lines));
    return object;
}

QJsonObject GroupBackupObject(const GroupBackupOutcome &group)
{
    QJsonObject object = GroupObject(*group.entry);
    object.insert(QLatin1String("saved"), group.saved);
    object.insert(QLatin1String("complete"), group.Complete());
    object.insert(QLatin1String("failedReads"), group.failedReads);
    object.insert(QLatin1String("lostReads"), group.lostReads);
    InsertIfAny(object, "fileError", group.fileError);
    return object;
}

// A group file of the restore: its lines sent, and those the read-back found not taken.
QJsonObject GroupRestoreObject(const RestoreFile &file, const RestoreVerification &verification)
{
    QJsonObject object = GroupObject(*file.entry);
    object.insert(QLatin1String("lines"), int(file.commands.size()));
    // Starts empty, so a file without a matching verification group, as when no verification ran,
    // gets an empty notTaken array.
    QJsonArray notTaken;
    for (const GroupComparison &group : verification.groups) {
        // Groups are matched by the identity of their definition pointer, not by file name; if
        // several match, the last one wins.
        if (group.entry == file.entry)
            notTaken = LineArray(group.lines);
    }
    object.insert(QLatin1String("notTaken"), notTaken);
    return object;
}

QJsonArray Numbers(const QList<int> &numbers)
{
    return JsonArrayOf(numbers, [](int n) { return QJsonValue(n); });
}

QJsonObject CardBackupObject(const maintenance::CardBackupOutcome &cards)
{
    QList<int> unread;
    // Only the card number of each failed read is kept, as the unread array.
    for (const cards::CardReadFailure &failure : cards.read.failures)
        unread << failure.cardNo;
    QJsonObject object{{"file", cards.file},
                       {"cardsFound", cards.read.cardsFound},
                       {"cardsSaved", cards.cardsSaved},
                       {"saved", cards.saved},
                       {"earlierFileKept", cards.earlierFileKept},
                       {"unread", Numbers(unread)}};
    InsertIfAny(object, "fileError", cards.fileError);
    return object;
}

QJsonObject CardRestoreObject(const maintenance::CardRestoreOutcome &cards)
{
    QList<int> badLines;
    // badLines holds the positions of the bad cards from the send, while failedLines is already a
    // list of numbers.
    for (const cards::BadCard &bad : cards.send.badLines)
        badLines << bad.position;
    return {{"file", cards.file},
            {"fileFound", cards.fileFound},
            {"fileReadable", cards.fileReadable},
            {"linesSent", cards.send.linesSent},
            {"linesFailed", cards.send.linesFailed},
            {"failedLines", Numbers(cards.send.failedLines)},
            {"badLines", Numbers(badLines)}};
}

// One object per phase: whether it was done, its summary line in the
// interface language, and its problems.
QJsonArray PhaseArray(const maintenance::RunSummary &summary)
{
    return JsonArrayOf(summary.phases, [](const maintenance::PhaseSummary &phase) {
        // details is copied as a string array, empty when the phase reported no problems.
        return QJsonObject{
            {"ok", phase.ok}, {"summary", phase.line}, {"details", QJsonArray::fromStringList(phase.details)}};
    });
}

} // namespace

QJsonObject FolderDiffDocument(const FolderComparison &comparison)
{
    // agrees is the same Agrees() result that decides diff's exit status, and the totals come from
    // the comparison's own counters.
    return {{"folder", comparison.folder},
            {"agrees", comparison.Agrees()},
            {"differences", comparison.Differences()},
            {"groupsWithDifferences", comparison.GroupsWithDifferences()},
            {"unread", comparison.Unread()},
            {"groups", JsonArrayOf(comparison.groups, &GroupComparisonObject)}};
}

QJsonObject BackupDocument(const BackupReport &report, int commands, const maintenance::CardBackupOutcome *cards,
                           const maintenance::RunSummary *summary)
{
    // succeeded follows the run summary for an all backup and report.Complete() otherwise.
    QJsonObject document{{"folder", report.folder},
                         {"succeeded", summary ? summary->Succeeded() : report.Complete()},
                         {"commands", commands},
                         {"groups", JsonArrayOf(report.groups, &GroupBackupObject)},
                         {"problems", QJsonArray::fromStringList(report.Problems())}};
    if (cards)
        document.insert(QLatin1String("cards"), CardBackupObject(*cards));
    if (summary)
        document.insert(QLatin1String("phases"), PhaseArray(*summary));
    return document;
}

QJsonObject RestoreDocument(const RestorePlan &plan, const RestoreReport &report, const QString &snapshot,
                            const maintenance::CardRestoreOutcome *cards, const maintenance::RunSummary *summary)
{
    QJsonObject document{{"folder", report.folder},
                         {"succeeded", summary ? summary->Succeeded() : report.Succeeded()},
                         {"refused", report.refused},
                         {"linesSent", report.linesSent},
                         {"linesFailed", report.linesFailed},
                         {"verified", report.verification.ran},
                         {"linesNotTaken", report.verification.NotTaken()},
                         {"groups", JsonArrayOf(plan.files, [&](const RestoreFile &file) {
                              return GroupRestoreObject(file, report.verification);
                          })},
                         {"problems", QJsonArray::fromStringList(report.problems)}};
    // The snapshot field appears only when a snapshot folder was given, meaning it is non-empty.
    InsertIfAny(document, "snapshot", snapshot);
    if (cards)
        document.insert(QLatin1String("cards"), CardRestoreObject(*cards));
    if (summary)
        document.insert(QLatin1String("phases"), PhaseArray(*summary));
    return document;
}

} // namespace doralix::cli
