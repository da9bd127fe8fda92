/*
 * Turns the reports of the four all-backup and all-restore phases into PhaseSummary values, each
 * holding one status line of catalogue texts and a list of detail lines. Each Summarise function
 * picks its clauses from its report and calls Summary to put the phase name and status in front.
 * It then passes the result through Logged, so it also reaches the maintenance log. RunSummary
 * collects the phases, succeeds only when there is at least one and every one is ok, and renders
 * them with a capped list of details.
 */
#include "maintenance/all_backup/run_summary.h"

#include "cards/core/card_reading.h"
#include "cards/records/card_wire.h"
#include "parameters/core/compare_text.h"
#include "platform/log_categories.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

namespace doralix::maintenance {

namespace {

// "<phase>: <status>." followed by the clauses.
PhaseSummary Summary(TextId phase, bool ok, bool cancelled, const QStringList &clauses)
{
    PhaseSummary summary;
    summary.ok = ok;
    // A phase that is ok is "done" even when cancelled is set; a phase that is not ok is reported
    // as cancelled or else as failed.
    const TextId status = ok ? text::kPhaseDone : cancelled ? text::kPhaseCancelled : text::kPhaseFailed;
    // kPhaseLine takes the phase name as %1 and the status as %2; the clauses follow, separated by
    // single spaces.
    QStringList parts{doralix::Text(text::kPhaseLine).arg(doralix::Text(phase), doralix::Text(status))};
    parts << clauses;
    summary.line = parts.join(u' ');
    return summary;
}

// The phase's outcome in the maintenance log as well; a failed phase with its problems.
PhaseSummary Logged(const PhaseSummary &summary)
{
    // A phase that succeeded goes to the debug level only; a failed phase goes to info, with each
    // detail indented by two spaces.
    if (summary.ok) {
        qCDebug(lcMaintenance).noquote() << summary.line;
    } else {
        qCInfo(lcMaintenance).noquote() << summary.line;
        for (const QString &detail : summary.details)
            qCInfo(lcMaintenance).noquote() << "  " << detail;
    }
    return summary;
}

QString Said(TextId id, const QString &a) { return doralix::Text(id).arg(a); }
QString Said(TextId id, qint64 a) { return doralix::Text(id).arg(a); }
QString Said(TextId id, qint64 a, const QString &b) { return doralix::Text(id).arg(a).arg(b); }
QString Said(TextId id, qint64 a, qint64 b) { return doralix::Text(id).arg(a).arg(b); }

} // namespace

PhaseSummary SummariseParameterBackup(const parameters::BackupReport &report)
{
    QStringList clauses;
    // An unusable folder gives only that clause, with no count of saved or kept files.
    if (!report.folderUsable) {
        clauses << Said(text::kFolderUnusable, report.folder);
    } else {
        QStringList kept;
        int saved = 0;
        for (const parameters::GroupBackupOutcome &group : report.groups) {
            if (group.saved)
                ++saved;
            else
                kept << QLatin1String(group.entry->fileName);
        }
        if (const QString stop = parameters::StopText(report, CurrentText); !stop.isEmpty())
            clauses << stop;
        clauses << Said(text::kFilesSavedIn, saved, report.folder);
        if (!kept.isEmpty())
            clauses << Said(text::kFilesKept, kept.join(QStringLiteral(", ")));
    }
    PhaseSummary summary = Summary(text::kParameterSet, report.Complete(),
                                   report.stop == parameters::SequenceStop::Cancelled, clauses);
    summary.details = report.Problems();
    return Logged(summary);
}

PhaseSummary SummariseCardBackup(const CardBackupOutcome &outcome)
{
    QStringList clauses;
    QStringList details;
    if (outcome.saved) {
        clauses << Said(text::kCardsSavedIn, outcome.cardsSaved, outcome.file);
    } else {
        if (outcome.read.controllerLost)
            clauses << doralix::Text(text::kStoppedAnsweringAtCard).arg(cards::CardNumberDisplay(outcome.read.silentFromCardNo));
        // A count of unread numbers comes first; the nothing-read clause appears only when no
        // failure was listed and no number was asked at all.
        if (!outcome.read.failures.isEmpty())
            clauses << Said(text::kCardNumbersUnread, outcome.read.failures.size());
        else if (outcome.read.numbersAsked == 0)
            clauses << doralix::Text(text::kCardsNotRead);
        if (!outcome.fileError.isEmpty())
            clauses << Said(text::kCardFileUnwritable, outcome.fileError);
        // Every failed backup ends with either the kept earlier file or a note that no card file
        // was written.
        clauses << (outcome.earlierFileKept ? Said(text::kEarlierCardFileKept, outcome.file)
                                            : doralix::Text(text::kNoCardFileWritten));
    }
    // Read failures are listed as details whether or not the file was saved.
    for (const QString &line : cards::DescribeReadFailures(outcome.read.failures))
        details << line;
    PhaseSummary summary = Summary(text::kCardData, outcome.Complete(), outcome.read.cancelled, clauses);
    summary.details = details;
    return Logged(summary);
}

PhaseSummary SummariseParameterRestore(const parameters::RestoreReport &report)
{
    QStringList clauses;
    if (!report.folderUsable)
        clauses << Said(text::kFolderUnusable, report.folder);
    else if (report.refused)
        clauses << doralix::Text(text::kFolderHasBadLines);
    else
        clauses << Said(text::kLinesWritten, report.linesSent - report.linesFailed);
    if (const QString stop = parameters::StopText(report, CurrentText); !stop.isEmpty())
        clauses << stop;
    if (report.linesFailed > 0)
        clauses << Said(text::kLinesNotTaken, report.linesFailed, report.linesSent);
    // Lines the verification reports as not taken add one clause here, and one detail each through
    // NotTakenLines below.
    if (const int notTaken = report.verification.NotTaken(); notTaken > 0)
        clauses << Said(text::kLinesDidNotTake, notTaken);
    PhaseSummary summary = Summary(text::kParameterSet, report.Succeeded(),
                                   report.stop == parameters::SequenceStop::Cancelled, clauses);
    summary.details = report.problems;
    summary.details << parameters::NotTakenLines(report.verification, CurrentText);
    return Logged(summary);
}

PhaseSummary SummariseCardRestore(const CardRestoreOutcome &outcome)
{
    QStringList clauses;
    QStringList details;
    const cards::FileSendOutcome &send = outcome.send;
    if (!outcome.fileFound) {
        clauses << Said(text::kNoSuchCardFile, outcome.file);
    } else if (!outcome.fileReadable) {
        clauses << Said(text::kCardFileUnreadable, outcome.file);
    } else {
        clauses << Said(text::kLinesWritten, send.linesSent);
        if (send.controllerLost)
            clauses << doralix::Text(text::kStoppedAnsweringAtLine).arg(send.silentFromLine);
        if (send.linesFailed > 0)
            clauses << Said(text::kLinesNotTaken, send.linesFailed, send.linesSent + send.linesFailed);
        if (send.linesSkipped > 0)
            clauses << Said(text::kBadLinesNotSent, send.linesSkipped);
    }
    // Failed lines get a detail each first, then each skipped bad line.
    for (int line : send.failedLines)
        details << QStringLiteral("line %1: not taken").arg(line);
    for (const cards::BadCard &bad : send.badLines)
        details << cards::DescribeBadCard(bad, QStringLiteral("line"));
    PhaseSummary summary = Summary(text::kCardData, outcome.Complete(), send.cancelled, clauses);
    summary.details = details;
    return Logged(summary);
}

bool RunSummary::Succeeded() const
{
    for (const PhaseSummary &phase : phases) {
        if (!phase.ok)
            return false;
    }
    // A run with no phases counts as not succeeded.
    return !phases.isEmpty();
}

QString RunSummary::Text(int detailLimit) const
{
    QStringList lines;
    QStringList details;
    for (const PhaseSummary &phase : phases) {
        lines << phase.line;
        details << phase.details;
    }
    if (!details.isEmpty()) {
        lines << QString();
        // For example, 25 details with a limit of 20 show the first 20, followed by "... (+5)".
        const qsizetype shown = qMin<qsizetype>(details.size(), detailLimit);
        lines << details.mid(0, shown);
        if (details.size() > shown)
            lines << QStringLiteral("... (+%1)").arg(details.size() - shown);
    }
    return lines.join(u'\n');
}

} // namespace doralix::maintenance
