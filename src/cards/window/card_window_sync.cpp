// The card window's "Compare" and "Sync to device": the grid's cards (what
// "Read from file" loaded, or what the user has in front of them) against
// the controller's cards over the range edits, the same range "Read from
// device" reads. Rows outside the range are left out and named; the
// controller's cards outside it are never touched. High-speed batches always;
// the show texts go too when "Show Text" is ticked.

#include "cards/core/card_compare.h"
#include "cards/core/card_sync.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/operation_frame.h"
#include "cards/window/window_monitor.h"
#include "link/device_link.h"
#include "platform/dialogs.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/report/text_report_dialog.h"

#include <QCheckBox>
#include <QStringEncoder>
#include <optional>

namespace doralix::cards {

namespace {

constexpr int kProgressHeadroom = 5;
// The most bad rows DescribeBadCards names in a grid note.
constexpr int kBadRowsListed = 15;

// The window's way of naming a failed exchange: "Error Code:2, the
// controller did not reply".
QString ErrorCode(TransactionResult result)
{
    return QStringLiteral("Error Code:") + QString::number(result) + QStringLiteral(", ") + ResultReason(result);
}

// The two-space indent sets each card under its group heading.
QString CardLine(const CardRecord &card)
{
    return QStringLiteral("  ") + DescribeComparedCard(card);
}

// Builds one line per differing card: the grid side's card number, then for each differing column
// its heading with the grid value and the controller value. Each column number indexes
// kHeadingTexts, and the fields are joined with "; ".
QString DifferenceLine(const CardDifference &difference)
{
    QStringList fields;
    for (int column : difference.columns)
        fields << Text(text::kFieldGridController)
                      .arg(Text(CardGridModel::kHeadingTexts[std::size_t(column)]),
                           StoredFieldText(column, difference.inFile), StoredFieldText(column, difference.inController));
    return QStringLiteral("  ") + CardNumberDisplay(ParseNumber(difference.inFile.cardNo, 0)) + QStringLiteral("  ")
           + fields.join(QStringLiteral("; "));
}

// The notes about the grid's rows that were not compared.
QStringList GridNotes(const FileCards &grid, int first, int last)
{
    // The notes come in a fixed order: bad rows that cannot be sent, the count of rows outside
    // first..last, and the superseded row numbers joined with commas. The list is empty when there
    // is nothing to say.
    QStringList notes;
    if (!grid.badLines.isEmpty())
        notes << Text(text::kCardsCannotBeSent) + u'\n'
                     + DescribeBadCards(grid.badLines, QStringLiteral("row"), kBadRowsListed);
    if (grid.outsideRange > 0)
        notes << Text(text::kRowsOutsideRange)
                     .arg(grid.outsideRange)
                     .arg(CardNumberDisplay(first), CardNumberDisplay(last));
    if (!grid.supersededLines.isEmpty()) {
        QStringList rows;
        for (int row : grid.supersededLines)
            rows << QString::number(row);
        notes << Text(text::kRowsSuperseded).arg(rows.join(QStringLiteral(", ")));
    }
    return notes;
}

QString IncompleteNote(const CardComparison &c)
{
    // Gives the count of the numbers that could not be read, then the numbers themselves.
    return Text(text::kCompareIncomplete).arg(c.unread.size()).arg(DescribeNumbers(c.unread));
}

// The comparison grouped: only in the grid, only in the controller, different.
QString ComparisonReport(const CardComparison &c, const FileCards &grid)
{
    // The report runs in this order: summary counts, then the incomplete-read note, the grid
    // notes, and the note that show texts are not compared, followed by the three groups.
    QStringList lines;
    lines << Text(text::kCardCompareSummary)
                 .arg(CardNumberDisplay(c.first), CardNumberDisplay(c.last))
                 .arg(c.same)
                 .arg(c.onlyInFile.size())
                 .arg(c.onlyInController.size())
                 .arg(c.different.size());
    if (!c.Complete())
        lines << IncompleteNote(c);
    lines << GridNotes(grid, c.first, c.last);
    lines << Text(text::kShowTextsNotCompared);
    // An empty group is left out altogether, heading included; every other group starts after a
    // blank line.
    auto group = [&lines](TextId heading, const QStringList &items) {
        if (items.isEmpty())
            return;
        lines << QString() << Text(heading);
        lines << items;
    };
    // One list is reused for all three groups and is cleared between them.
    QStringList items;
    for (const CardRecord &card : c.onlyInFile)
        items << CardLine(card);
    group(text::kOnlyInGrid, items);
    items.clear();
    for (const CardRecord &card : c.onlyInController)
        items << CardLine(card);
    group(text::kOnlyInController, items);
    items.clear();
    for (const CardDifference &difference : c.different)
        items << DifferenceLine(difference);
    group(text::kDifferentCards, items);
    return lines.join(u'\n');
}

} // namespace

// Returns false only when the link cannot be opened; the grid and m_lastComparison are then left
// as they were. TakeRange normalises the range edits and stores them. The grid's rows are split by
// the check options for this write, and the controller's cards over the same range are read and
// compared with them.
bool TfrmCardData::CompareGridWithController(const WriteOptions &options, FileCards &grid)
{
    if (!Link().EnsureLinkOpen())
        return false;
    const auto [first, last] = TakeRange();
    const CardTable empty;
    // A grid holding only its placeholder row compares as no cards, so every controller card in
    // the range shows as only in the controller.
    const CardTable &rows = m_model->Flag() == CardGridModel::kHoldsCards ? m_model->Cards() : empty;
    grid = CollectFileCards(rows, first, last, CheckOptionsFor(options));
    SetStatusText(1, Text(text::kReading));
    // The progress maximum follows the last card number, not the row count: a range of 1..9999
    // gives 10004.
    BeginProgress(Text(text::kCardData), Text(text::kReading), 1, last + kProgressHeadroom);
    m_progress->StartProgress(true);
    WindowMonitor monitor(*this);
    m_lastComparison = CompareCards(grid, ReadControllerCards(first, last, monitor));
    ResetProgress();
    return true;
}

void TfrmCardData::btnCompareClick()
{
    OperationFrame frame(*this);
    frame.Hourglass();
    // Reset first, so a link that cannot be opened leaves an empty comparison behind.
    m_lastComparison = CardComparison{};
    FileCards grid;
    // Default options: compare only, with no write settings.
    if (!CompareGridWithController(WriteOptions{}, grid)) {
        EnterViewMode();
        return;
    }
    EnterViewMode();
    // m_lastComparison stays filled either way; the report window is shown only outside
    // SilentMode.
    if (!SilentMode)
        ShowTextReport(this, Text(text::kCompare), ComparisonReport(m_lastComparison, grid));
}

// Steps run in order: compare, refuse on bad rows or an incomplete read, plan, stop when there is
// nothing to do, ask, run, report. Each early return leaves m_lastSync as it is at that point.
void TfrmCardData::btnSyncClick()
{
    OperationFrame frame(*this);
    frame.Hourglass();
    m_lastComparison = CardComparison{};
    m_lastSync = SyncOutcome{};
    std::optional<QStringEncoder> encoder = ShowTextEncoder(LanguageIndex());
    // Show texts are written only when both boxes are ticked.
    const WriteOptions options =
        SyncWriteOptions(cbx_highspeed->isChecked() && cbx_showtext->isChecked(), encoder ? &*encoder : nullptr);
    FileCards grid;
    if (!CompareGridWithController(options, grid)) {
        EnterViewMode();
        return;
    }
    EnterViewMode();
    const CardComparison &c = m_lastComparison;
    // A bad row could mean a card the controller holds: deleting its number
    // would be wrong, so nothing is sent. Nor on an incomplete read.
    if (!grid.badLines.isEmpty() || !c.Complete()) {
        // A refusal is recorded in m_lastSync as well as shown to the user.
        m_lastSync.refused = true;
        QStringList notes = GridNotes(grid, c.first, c.last);
        if (!c.Complete())
            notes.prepend(IncompleteNote(c));
        ShowSystemMessage(notes.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + Text(text::kNothingWritten));
        return;
    }
    const SyncPlan plan = PlanSync(c);
    if (plan.NothingToDo()) {
        ShowSystemMessage(Text(text::kControllerAlreadyEqual));
        return;
    }
    QStringList question = GridNotes(grid, c.first, c.last);
    // These numbers are named before the user agrees, so the question already says what the sync
    // leaves out.
    if (!plan.cannotDelete.isEmpty())
        question << Text(text::kCannotDeleteAbove9999).arg(DescribeNumbers(plan.cannotDelete));
    question << Text(text::kSyncQuestion)
                    .arg(CardNumberDisplay(c.first), CardNumberDisplay(c.last))
                    .arg(plan.ToAdd())
                    .arg(plan.ToChange())
                    .arg(plan.ToDelete());
    // SilentMode goes ahead without asking; any answer but Yes stops here with nothing sent.
    if (!SilentMode
        && ShowMessage(this, Text(text::kSystemMessage), question.join(QStringLiteral("\n\n")), QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;

    SetStatusText(1, Text(text::kWriting));
    // Sized by the plan's steps: a plan of 10 steps gives a maximum of 16.
    BeginProgress(Text(text::kCardData), Text(text::kWriting), 1, SyncProgressSteps(plan) + 1 + kProgressHeadroom);
    m_progress->StartProgress(true);
    {
        // The monitor lives only for the run, so it is gone before the progress is reset.
        WindowMonitor monitor(*this);
        m_lastSync = RunSync(plan, options, monitor);
    }
    ResetProgress();
    EnterViewMode();
    const SyncOutcome &outcome = m_lastSync;
    // A complete sync reports only the three counts.
    if (outcome.Complete()) {
        ShowSystemMessage(Text(text::kSyncFinished).arg(outcome.added).arg(outcome.changed).arg(outcome.deleted));
        return;
    }
    // The counts of what was done so far come first, then one line for each reason the sync
    // stopped or left cards out.
    QStringList report{Text(text::kSyncNotFinished).arg(outcome.added).arg(outcome.changed).arg(outcome.deleted)};
    if (outcome.write.failed)
        report << Text(text::kSyncWriteFailed)
                      .arg(plan.toWrite.Cell(outcome.write.failedRow, 0), ErrorCode(outcome.write.lastResult));
    // A card number of 0 means no delete failed.
    if (outcome.deleteFailedCardNo != 0)
        report << Text(text::kSyncDeleteFailed)
                      .arg(CardNumberDisplay(outcome.deleteFailedCardNo), ErrorCode(outcome.deleteResult));
    if (!plan.cannotDelete.isEmpty())
        report << Text(text::kCannotDeleteAbove9999).arg(DescribeNumbers(plan.cannotDelete));
    if (!outcome.notTaken.isEmpty())
        report << Text(text::kNotTakenOnReadBack).arg(DescribeNumbers(outcome.notTaken));
    if (!outcome.notReadBack.isEmpty())
        report << Text(text::kNotReadBack).arg(DescribeNumbers(outcome.notReadBack));
    ShowSystemMessage(report.join(u'\n'));
}

} // namespace doralix::cards
