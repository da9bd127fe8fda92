/*
 * Drives a desk card reader for the card window. The add-card button starts a port search; when a
 * reader is found, the panel's timer polls it over an auxiliary channel, and each answer goes to
 * an intake that adds cards to the grid through GridSink. A property on that timer serves as the
 * poll flag: it is set idle while a poll is out and back to may-run when the poll answers, so
 * polls never overlap. Stop, hiding the window, or switching to the ts02 tab each end polling, add
 * the card pending in the panel and close the port.
 */
#include "cards/window/desk_reader_controller.h"

#include "cards/core/desk_reader_ports.h"
#include "cards/core/desk_reader_protocol.h"
#include "cards/core/transfer_monitor.h"
#include "cards/window/add_card_page.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/desk_reader_panel.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/circle_indicator.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace doralix::cards {

namespace {
// After a card the grid holds already, the next poll waits this much longer.
constexpr int kHeldCardPauseMs = 100;
// Values of the poll flag kept in the timer's "tag" property.
constexpr int kPollIdle = 0;
constexpr int kPollMayRun = 1;
} // namespace

// The card window's grid as the place collected cards go.
class DeskReaderController::GridSink : public CardSink
{
public:
    // Holds a reference, so the grid model must outlive the sink.
    explicit GridSink(CardGridModel &grid) : m_grid(grid) {}
    const CardTable &Cards() const override { return m_grid.Cards(); }
    void Append(const CardRecord &card) override { m_grid.AppendCard(card); }

private:
    CardGridModel &m_grid;
};

// Members are built in declaration order, so m_channel must come before m_search and m_sink before
// m_intake. The port order is fetched again at each search start.
DeskReaderController::DeskReaderController(TfrmCardData &window)
    : QObject(&window), m_window(window), m_search(m_channel), m_sink(std::make_unique<GridSink>(window.Grid())),
      m_intake(*m_sink, window.PresenceMap()), m_portNames([] { return DeskReaderPortOrder(); })
{
    setObjectName(QStringLiteral("deskReader"));
    DeskReaderPanel &panel = *m_window.pnlCardID;
    connect(m_window.btnAddCard, &QPushButton::clicked, this, &DeskReaderController::btnAddCardClick);
    connect(&panel.tmrCom, &QTimer::timeout, this, &DeskReaderController::tmrComTimer);
    connect(panel.btnStop, &QPushButton::clicked, this, &DeskReaderController::btnStopClick);
    connect(&m_search, &DeskReaderSearch::PortStarted, this, &DeskReaderController::ShowPortStatus);
    connect(&m_search, &DeskReaderSearch::Finished, this, &DeskReaderController::SearchFinished);
    // Showing the "add card" tab stops the reader.
    connect(m_window.pcCardData, &QTabWidget::currentChanged, this, [this] {
        if (m_polling && m_window.pcCardData->currentWidget() == m_window.ts02)
            btnStopClick();
    });
    // Watches the window for Hide; see eventFilter.
    m_window.installEventFilter(this);
}

DeskReaderController::~DeskReaderController()
{
    // Restores the wait cursor left by a search that never finished.
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

bool DeskReaderController::eventFilter(QObject *watched, QEvent *event)
{
    // The window is closing (or hidden): the reader stops with it.
    if (watched == &m_window && event->type() == QEvent::Hide) {
        // During a search, the search is cancelled and its frame undone; during polling, the
        // reader is stopped as if by Stop.
        if (m_search.IsRunning()) {
            m_search.Cancel();
            EndSearchFrame();
            m_window.ClearStatus();
        } else if (m_polling) {
            btnStopClick();
        }
    }
    // The event is passed on and never consumed.
    return QObject::eventFilter(watched, event);
}

void DeskReaderController::btnAddCardClick()
{
    // A second click while searching or polling is ignored.
    if (m_polling || m_search.IsRunning())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Records that the cursor was pushed, so EndSearchFrame or the destructor pops it exactly
    // once.
    m_hourglass = true;
    m_window.SetControlsEnabled(false);
    m_window.ShowStatusLine(QString(QChar(kFullWidthSpace)) + Text(text::kScanningForDeskReader));
    m_search.Start(m_portNames());
}

void DeskReaderController::ShowPortStatus(const QString &port)
{
    m_window.ShowStatusLine(port + u' ' + Text(text::kScanningForDeskReader));
}

void DeskReaderController::EndSearchFrame()
{
    m_window.SetControlsEnabled(true);
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
    m_hourglass = false;
}

void DeskReaderController::SearchFinished(bool found)
{
    EndSearchFrame();
    if (!found) {
        m_window.ClearStatus();
        if (!m_window.SilentMode)
            ShowMessage(&m_window, Text(text::kSystemMessage), Text(text::kCouldntFindDeskReader) + u'!');
        return;
    }
    DeskReaderPanel &panel = *m_window.pnlCardID;
    // The command found by the search is kept on the window and used for every poll.
    m_window.DeskReaderPollCommand = QString::fromLatin1(m_search.PollCommand());
    // Controls stay disabled through polling; btnStopClick enables them again.
    m_window.SetControlsEnabled(false);
    panel.edtCardNo->setText(m_window.FirstFreeCardNo());
    panel.edtCardID->clear();
    PlacePanel();
    panel.show();
    m_window.shpStatus->SetColour(BlinkingIndicator::Blue());
    m_window.shpStatus->show();
    m_window.ShowStatusLine(Text(text::kPleasePunchCard));
    panel.pnlTitle->setText(Text(text::kPleasePunchCard));
    m_polling = true;
    SetPollFlag(kPollMayRun);
    panel.tmrCom.start();
}

void DeskReaderController::tmrComTimer()
{
    // The indicator blinks on every tick, even while a poll is out.
    m_window.shpStatus->Blink();
    // A tick while a poll is out, or after Stop, does nothing more.
    if (!m_polling || PollFlag() != kPollMayRun)
        return;
    // No second poll while this one runs.
    SetPollFlag(kPollIdle);
    m_channel.AuxExchange(m_window.DeskReaderPollCommand.toLatin1(), kDeskReaderSkip,
                          [this](const TransactionReply &reply) { PollAnswered(reply); });
}

void DeskReaderController::PollAnswered(const TransactionReply &reply)
{
    DeskReaderPanel &panel = *m_window.pnlCardID;
    // The intake gets the card still pending in the panel. pendingAdded means that card has gone
    // into the grid, so its ID field is cleared.
    const DeskReaderIntake::Arrival arrival = m_intake.TakePoll(reply, Pending());
    if (arrival.pendingAdded) {
        panel.edtCardID->clear();
        m_window.sgdCardData->scrollToBottom();
    }
    switch (arrival.kind) {
    case DeskReaderIntake::Arrival::Kind::NoCard:
        break;
    case DeskReaderIntake::Arrival::Kind::AlreadyHeld:
        panel.edtCardID->clear();
        panel.tmrCom.stop();
        // The timer pauses for 100 ms and restarts only if Stop has not come in the meantime.
        QTimer::singleShot(kHeldCardPauseMs, this, [this] {
            if (m_polling)
                m_window.pnlCardID->tmrCom.start();
        });
        break;
    case DeskReaderIntake::Arrival::Kind::NewCard:
        // The new card stays in the panel as pending until the next poll or Stop adds it.
        panel.edtCardNo->setText(arrival.proposedNo);
        panel.edtCardID->setText(arrival.cardId);
        PlacePanel();
        break;
    }
    // Set back in every case, so the next tick may poll.
    SetPollFlag(kPollMayRun);
}

void DeskReaderController::btnStopClick()
{
    DeskReaderPanel &panel = *m_window.pnlCardID;
    // Set idle first, so no tick starts a poll while the reader is being stopped.
    SetPollFlag(kPollIdle);
    panel.tmrCom.stop();
    m_polling = false;
    // The card still in the panel is added before its ID is cleared.
    AddPendingCard();
    panel.edtCardID->clear();
    m_window.SetControlsEnabled(true);
    m_window.shpStatus->hide();
    m_window.ClearStatus();
    PlacePanel();
    panel.hide();
    panel.lower();
    // A poll still running is dropped with the port.
    m_channel.CloseAuxPort();
}

PendingCard DeskReaderController::Pending() const
{
    const DeskReaderPanel &panel = *m_window.pnlCardID;
    // A box with no selection (index -1) counts as index 0.
    return {panel.edtCardNo->text(), panel.edtCardID->text(), panel.edtAppNo->text(),
            std::max(0, panel.cbxAPB->currentIndex()), panel.edtPIN->text()};
}

void DeskReaderController::AddPendingCard()
{
    // The grid scrolls only when a card was actually added.
    if (m_intake.AddPending(Pending()))
        m_window.sgdCardData->scrollToBottom();
}

void DeskReaderController::PlacePanel()
{
    DeskReaderPanel &panel = *m_window.pnlCardID;
    panel.adjustSize();
    m_window.CentrePanel(panel, TfrmCardData::kPanelRaise);
    panel.raise();
}

void DeskReaderController::SetPollFlag(int flag)
{
    // The flag lives on the panel's timer as its "tag" property; PollFlag reads it back.
    m_window.pnlCardID->tmrCom.setProperty("tag", flag);
}

int DeskReaderController::PollFlag() const
{
    return m_window.pnlCardID->tmrCom.property("tag").toInt();
}

} // namespace doralix::cards
