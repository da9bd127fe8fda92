#pragma once
// "Quick add card" in the card window: looks for the desk reader on the
// serial ports, shows the desk reader panel and polls the reader, adding each
// card it brings to the grid (see DeskReaderIntake) until Stop. Stop also
// runs when the "add card" tab is shown or the window goes away while the
// reader is polled, so the pending card is never dropped and the port never
// left open. Searching and polling run from the event loop; the window stays
// live throughout.

#include "cards/core/desk_reader_intake.h"
#include "cards/core/desk_reader_search.h"
#include "link/aux_channel.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace doralix::cards {

class TfrmCardData;

class DeskReaderController : public QObject
{
    Q_OBJECT
public:
    explicit DeskReaderController(TfrmCardData &window);
    ~DeskReaderController() override;

    void btnAddCardClick(); // "Quick add card"
    void tmrComTimer();
    void btnStopClick();    // "Stop punch card"

    bool IsSearching() const { return m_search.IsRunning(); }
    bool IsPolling() const { return m_polling; }
    const AuxChannel &Channel() const { return m_channel; }

    // Where the names of the ports to search come from: the serial port
    // directory unless replaced (tests give a list of their own).
    void SetPortNames(std::function<QStringList()> portNames) { m_portNames = std::move(portNames); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class GridSink;

    void ShowPortStatus(const QString &port);
    void SearchFinished(bool found);
    void EndSearchFrame();
    void PollAnswered(const TransactionReply &reply);
    PendingCard Pending() const;
    // Adds the pending card to the grid, if there is one, and shows it.
    void AddPendingCard();
    void PlacePanel();
    void SetPollFlag(int flag);
    int PollFlag() const;

    TfrmCardData &m_window;
    AuxChannel m_channel;
    DeskReaderSearch m_search;
    std::unique_ptr<GridSink> m_sink;
    DeskReaderIntake m_intake;
    std::function<QStringList()> m_portNames;
    bool m_polling = false;
    bool m_hourglass = false;
};

} // namespace doralix::cards
