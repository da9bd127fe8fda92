#pragma once
// How the card window follows a card operation: progress in the shared
// progress values and in status panel 1, the grid row being sent selected,
// Cancel from the progress window.

#include "cards/core/transfer_monitor.h"

#include <QElapsedTimer>

namespace doralix::cards {

class TfrmCardData;

class WindowMonitor : public TransferMonitor
{
public:
    explicit WindowMonitor(TfrmCardData &window);

    QString Label(ProgressLabel label) const override;
    void Progress(int position, const QString &line) override;
    // Card file lines come by the thousand: the status line and the event
    // pass are refreshed at most every kStatusRefreshMs.
    void Status(const QString &line) override;
    void RowStarted(int index) override;
    bool CancelRequested() const override;

    static constexpr int kStatusRefreshMs = 20;

private:
    TfrmCardData &m_window;
    QElapsedTimer m_sinceStatus;
};

} // namespace doralix::cards
