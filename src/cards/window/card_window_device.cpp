// The card window's controller operations: read a range of cards, write the
// grid, delete every card.

#include "cards/core/card_reading.h"
#include "cards/core/card_writing.h"
#include "cards/records/card_wire.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/operation_frame.h"
#include "cards/window/window_monitor.h"
#include "link/device_link.h"
#include "maintenance/snapshots_window/snapshot_step.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/confirm/controller_question.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QStringEncoder>
#include <QTableView>
#include <optional>

namespace doralix::cards {

namespace {

// Failed card numbers named in the status line's tooltip.
constexpr int kFailuresListed = 20;
constexpr int kFirstCardFallback = 1;
constexpr int kLastCardFallback = 9999;
// Beyond the last card (or row), the progress maximum leaves this much room.
constexpr int kProgressHeadroom = 5;

} // namespace

std::pair<int, int> TfrmCardData::TakeRange()
{
    const int first = RangeEditNumber(edtStartCardNo, kFirstCardFallback);
    const int last = RangeEditNumber(edtEndCardNo, kLastCardFallback);
    edtStartCardNo->setText(QString::number(first));
    edtEndCardNo->setText(QString::number(last));
    WriteSetting(setting::kCardNoMin, edtStartCardNo->text());
    WriteSetting(setting::kCardNoMax, edtEndCardNo->text());
    return {first, last};
}

void TfrmCardData::btnBackupClick()
{
    OperationFrame frame(*this);
    m_lastRead = ReadOutcome{};
    if (Link().EnsureLinkOpen()) {
        frame.Hourglass();
        SetStatusText(1, Text(text::kReading));
        const auto [first, last] = TakeRange();

        BeginProgress(Text(text::kCardData), Text(text::kReading), 1, last + kProgressHeadroom);
        m_progress->StartProgress(true);
        btnClearClick();
        WindowMonitor monitor(*this);
        m_lastRead = ReadCardRange(first, last, [this, &monitor](const CardRecord &card, int cardNo) {
            m_model->AppendCard(card, false);
            m_presence.Mark(cardNo);
            monitor.SelectRow(m_model->CardCount() - 1);
        }, monitor);
        m_model->AnnounceAppended();
    }
    SelectGridRow(0, false);
    sgdCardData->scrollToTop();
    EnterViewMode();
    ShowRecordCount();
    // A read with numbers that failed must not look complete: the count of
    // them beside the record count, which ones and why in its tooltip.
    if (!m_lastRead.failures.isEmpty()) {
        SetStatusText(1, StatusText(1) + QStringLiteral("   ") + Text(text::kCardNumbersNotRead) + u' '
                             + QString::number(m_lastRead.failures.size()));
        QStringList lines = DescribeReadFailures(m_lastRead.failures);
        if (lines.size() > kFailuresListed) {
            const qsizetype more = lines.size() - kFailuresListed;
            lines = lines.mid(0, kFailuresListed);
            lines << QStringLiteral("... (+%1)").arg(more);
        }
        StatusPanels[1]->setToolTip(lines.join(u'\n'));
    }
    ResetProgress();
    // A controller that went away ends the read early; the cards read so far stay.
    if (m_lastRead.controllerLost) {
        const QString lost = Text(text::kStoppedAnsweringAtCard).arg(CardNumberDisplay(m_lastRead.silentFromCardNo));
        SetStatusText(1, StatusText(1) + QStringLiteral("   ") + lost);
        // The line may be wider than the bar: its tooltip starts with why the read ended.
        const QString failures = StatusPanels[1]->toolTip();
        StatusPanels[1]->setToolTip(failures.isEmpty() ? lost : lost + u'\n' + failures);
        ShowFailureMessage(QStringLiteral("Error!"), lost);
    }
}

void TfrmCardData::btnRestoreClick()
{
    OperationFrame frame(*this);
    m_lastWrite = WriteOutcome{};
    if (!Link().EnsureLinkOpen())
        return;
    // Every row is checked before anything is sent, the delete-all included:
    // the bad ones are listed, and the user skips them or stops here.
    std::optional<QStringEncoder> encoder = ShowTextEncoder(LanguageIndex());
    const WriteOptions options{cbx_highspeed->isChecked(), cbx_highspeed->isChecked() && cbx_showtext->isChecked(),
                               encoder ? &*encoder : nullptr};
    if (m_model->Flag() == CardGridModel::kHoldsCards
        && !AcceptSkippingBadCards(FindBadCards(m_model->Cards(), CheckOptionsFor(options)), QStringLiteral("row"))) {
        EnterViewMode();
        return;
    }
    EnterViewMode();
    // The cards the delete-all removes are saved first.
    const snapshots::SnapshotStep snapshot = cbxClearAllUser->isChecked() ? TakeSnapshot(snapshots::SnapshotReason::CardWriteDeleteAll)
                                                                          : snapshots::SnapshotStep{};
    if (!snapshot.Proceed())
        return;
    sgdCardData->scrollToTop();
    frame.Hourglass();
    SetStatusText(1, Text(text::kWriting));
    WindowMonitor monitor(*this);

    QString deleteAllNote;
    if (cbxClearAllUser->isChecked()) {
        BeginProgress(Text(text::kCardData), Text(text::kDeletingAllCards), 1, kDeleteAllProgressMax);
        m_progress->StartProgress(true);
        deleteAllNote = DeleteAllCards(monitor);
        m_progress->HideProgress();
        SharedProgress().ProgressMax = 0;
        SharedProgress().ProgressText.clear();
    }
    // Cancelling the delete-all wait cancels the whole write.
    if (!SharedProgress().CancelRequested)
        WriteGrid(monitor, options);
    else
        SetStatusText(1, deleteAllNote);
    ResetProgress();
    ShowSnapshotNote(snapshot);
    SelectGridRow(0, false);
    sgdCardData->scrollToTop();
}

void TfrmCardData::WriteGrid(WindowMonitor &monitor, const WriteOptions &options)
{
    BeginProgress(Text(text::kCardData), Text(text::kWriting), 1, m_model->CardCount() + 1 + kProgressHeadroom);
    m_progress->StartProgress(true);
    // An empty grid holds only its placeholder row: nothing to send (never
    // a record for card number 0).
    m_lastWrite = m_model->Flag() == CardGridModel::kHoldsCards ? WriteCards(m_model->Cards(), options, monitor)
                                                                 : WriteOutcome{};
    const WriteOutcome &outcome = m_lastWrite;
    // Taken before anything else is exchanged: why the write stopped.
    const LinkFault fault = Link().LastFault();
    SetStatusText(1, Text(text::kCardsWrittenIn).arg(outcome.cardsSent).arg(outcome.elapsedMs));
    ResetProgress();
    if (outcome.failed) {
        // The fixed error text, then the row and card it stopped at and why.
        const CardRecord card = m_model->Cards().Row(outcome.failedRow);
        const QString where = Text(text::kRowAndCard).arg(outcome.failedRow + 1).arg(card.cardNo);
        ShowFailureMessage(QStringLiteral("Error Code:") + QString::number(outcome.lastResult) + QStringLiteral(" Error!"),
                           FailureLine(where, outcome.lastResult, fault) + u'\n'
                               + Text(text::kCardsNotSent).arg(outcome.cardsNotSent));
    }
}

QString TfrmCardData::DeleteAllCards(WindowMonitor &monitor)
{
    // Cancel stops the attempts of HK and cuts the wait after it short; a
    // command the controller has taken cannot be called back, so the note
    // says which of the two happened.
    const bool taken = SendDeleteAll(&monitor) == kGoodReply;
    if (taken)
        DeleteAllWait(monitor);
    if (!monitor.CancelRequested())
        return {};
    return Text(taken ? text::kDeleteAllWaitCut : text::kDeleteAllCancelled);
}

void TfrmCardData::btnClearAllClick()
{
    OperationFrame frame(*this);
    QString note;
    // Nothing is sent, not even the snapshot's reads, before the user agrees.
    const bool confirmed = Link().EnsureLinkOpen()
                           && (SilentMode || ConfirmOnController(this, text::kConfirmDeleteAllCards));
    snapshots::SnapshotStep snapshot;
    if (confirmed)
        snapshot = TakeSnapshot(snapshots::SnapshotReason::DeleteAllCards);
    if (confirmed && Link().EnsureLinkOpen() && snapshot.Proceed()) {
        BeginProgress(Text(text::kCardData), Text(text::kDeletingAllCards), 1, kDeleteAllProgressMax);
        m_progress->StartProgress(true);
        SetStatusText(1, Text(text::kDeletingAllCards));
        frame.Hourglass();
        WindowMonitor monitor(*this);
        note = DeleteAllCards(monitor);
    }
    EnterViewMode();
    SetStatusText(1, note);
    ResetProgress();
    ShowSnapshotNote(snapshot);
}

snapshots::SnapshotStep TfrmCardData::TakeSnapshot(snapshots::SnapshotReason reason)
{
    // When the all restore drives this window, it has taken its own.
    if (SilentMode)
        return {};
    return snapshots::SnapshotBeforeAction(this, *m_progress, reason);
}

void TfrmCardData::ShowSnapshotNote(const snapshots::SnapshotStep &snapshot)
{
    const QString note = snapshot.Note();
    if (note.isEmpty())
        return;
    SetStatusText(1, StatusText(1).isEmpty() ? note : StatusText(1) + QStringLiteral("   ") + note);
    StatusPanels[1]->setToolTip(note);
}

} // namespace doralix::cards
