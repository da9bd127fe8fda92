/*
 * Reports a card operation in the card window. Labels and lines come from the text catalogue.
 * Progress writes the shared progress values at every step, while Status only records the line.
 * Both show the line and the row to select through ShowOperationState, but only when RefreshDue
 * finds that kRefreshMs have passed since the last showing; Status also runs pending events then.
 * Cancel is read from the shared progress values.
 */
#include "cards/window/window_monitor.h"

#include "cards/window/card_data_window.h"
#include "platform/clock.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"

namespace doralix::cards {

WindowMonitor::WindowMonitor(TfrmCardData &window) : m_window(window)
{
    // The clock starts here, so the first showing comes no sooner than kRefreshMs after
    // construction.
    m_sinceRefresh.start();
}

QString WindowMonitor::Label(ProgressLabel label) const
{
    switch (label) {
    case ProgressLabel::Reading:
        return Text(text::kReading);
    case ProgressLabel::Writing:
        return Text(text::kWriting);
    case ProgressLabel::Deleting:
        return Text(text::kDeletingAllCards);
    case ProgressLabel::DeletingCards:
        return Text(text::kDeletingCards);
    }
    // This is reached only for a value outside the four labels.
    return {};
}

QString WindowMonitor::CardLine(ProgressLabel label, qint64 cardNo, int numberDigits, qint64 seconds, int) const
{
    // The first argument of kCardProgress is the card number and the second the seconds. The
    // seconds width is not used.
    return Label(label) + u' ' + Text(text::kCardProgress).arg(ZeroFilled(cardNo, numberDigits)).arg(seconds);
}

QString WindowMonitor::FileLine(int position, int count) const
{
    return Text(text::kLineOfLines).arg(position).arg(count);
}

void WindowMonitor::Progress(int position, const QString &line)
{
    ProgressState &progress = SharedProgress();
    progress.ProgressPosition = position;
    progress.ProgressText = line;
    m_line = line;
    // No event pass here: the exchange that follows waits in the event loop,
    // and the window is drawn while the controller answers, not in between.
    if (RefreshDue())
        m_window.ShowOperationState(m_line, m_rowToSelect);
}

void WindowMonitor::Status(const QString &line)
{
    m_line = line;
    // A skipped showing loses nothing: the line and the row stay stored for the next showing that
    // is due.
    if (!RefreshDue())
        return;
    m_window.ShowOperationState(m_line, m_rowToSelect);
    PumpEvents();
}

void WindowMonitor::RowStarted(int index)
{
    // The row is only recorded here and is selected at the next showing.
    SelectRow(index);
}

bool WindowMonitor::RefreshDue()
{
    // With steps at 40, 90 and 130 ms after the last showing, only the one at 130 returns true.
    // The count restarts from that step.
    if (m_sinceRefresh.elapsed() < kRefreshMs)
        return false;
    m_sinceRefresh.start();
    return true;
}

bool WindowMonitor::CancelRequested() const
{
    // The value is read fresh at each call, so a Cancel pressed in the progress window is seen at
    // the next check.
    return SharedProgress().CancelRequested;
}

} // namespace doralix::cards
