#pragma once
// How the card window follows a card operation: progress in the shared
// progress values at every step; the status line, the grid rows found so far
// and the selected row shown a few times a second; Cancel from the progress
// window. Steps that exchange with the controller run the pending events
// while they wait for its answer; card file lines, which do not, run them
// at each showing.

#include "cards/core/transfer_monitor.h"

#include <QElapsedTimer>

namespace doralix::cards {

class TfrmCardData;

class WindowMonitor : public TransferMonitor
{
public:
    explicit WindowMonitor(TfrmCardData &window);

    QString Label(ProgressLabel label) const override;
    // Say which number is the card and which the seconds, in the window's language.
    QString CardLine(ProgressLabel label, qint64 cardNo, int numberDigits, qint64 seconds,
                     int secondsDigits) const override;
    QString FileLine(int position, int count) const override;
    void Progress(int position, const QString &line) override;
    void Status(const QString &line) override;
    void RowStarted(int index) override;
    bool CancelRequested() const override;

    // Row `index` becomes the selected row at the next showing.
    void SelectRow(int index) { m_rowToSelect = index; }

    // Drawing the window costs about a millisecond, far more than one
    // exchange: the window shows the operation's state at most this often.
    static constexpr int kRefreshMs = 100;

private:
    // True at most once every kRefreshMs.
    bool RefreshDue();

    TfrmCardData &m_window;
    QElapsedTimer m_sinceRefresh;
    QString m_line;
    int m_rowToSelect = -1;
};

} // namespace doralix::cards
