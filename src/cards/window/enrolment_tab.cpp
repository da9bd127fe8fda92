/*
 * Drives the "add card" tab. Every controller command runs through RunCommand: a CommandFrame
 * disables the window's enabled direct children apart from the status bar and shows "Writing".
 * RunCommand then reports "OK!" or "Error!" with the failure reason. A start that the controller
 * accepts opens the monitor panel, locks the tab widget and starts the poller, whose learnt cards
 * reach ShowLearntCard. EndEnrolment is the single way out, used by the Stop button, by
 * finished(), by a lost or replaced link (queued) and by the destructor. m_enrolling keeps a
 * second call from doing anything.
 */
#include "cards/window/enrolment_tab.h"

#include "cards/core/card_enrolment.h"
#include "cards/window/add_card_page.h"
#include "cards/window/card_data_window.h"
#include "link/device_link.h"
#include "platform/clock.h"
#include "platform/log_categories.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace doralix::cards {

namespace {

// Disables the window's content (the status bar stays readable) and shows
// "Writing ..." for one command; puts everything back as it was at the end.
class CommandFrame
{
public:
    // Only children that are enabled now are disabled and remembered. The destructor then
    // re-enables exactly those and leaves controls disabled elsewhere as they were.
    explicit CommandFrame(TfrmCardData &window) : m_window(window)
    {
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child == window.StatusBar1 || !child->isEnabled())
                continue;
            child->setEnabled(false);
            m_disabled << child;
        }
        PumpEvents();
        m_window.ShowStatusLine(Text(text::kWriting) + QStringLiteral("  "));
    }
    // The destructor runs on every way out of RunCommand, so the status line clears and the
    // controls come back even when the command fails.
    ~CommandFrame()
    {
        m_window.ClearStatus();
        for (QWidget *child : m_disabled)
            child->setEnabled(true);
    }
    CommandFrame(const CommandFrame &) = delete;
    CommandFrame &operator=(const CommandFrame &) = delete;

private:
    TfrmCardData &m_window;
    QList<QWidget *> m_disabled;
};

// Whether `reply` is good; its result goes to `result`.
bool Sent(const TransactionReply &reply, TransactionResult *result)
{
    *result = reply.result;
    // The result is copied before Good() is checked, so the caller has it whether the reply is
    // good or not.
    return reply.Good();
}

} // namespace

// The poller is built on the page's tmrAddCard timer.
EnrolmentTab::EnrolmentTab(TfrmCardData &window, AddCardPage &page)
    : m_window(window), m_page(page), m_poller(page.tmrAddCard)
{
    connect(m_page.btnStartAddCard, &QPushButton::clicked, this, &EnrolmentTab::btnStartAddCardClick);
    connect(m_page.btnAutoAddCard, &QPushButton::clicked, this, &EnrolmentTab::btnAutoAddCardClick);
    connect(m_page.BitBtn1, &QPushButton::clicked, this, &EnrolmentTab::BitBtn1Click);
    connect(m_page.btnDelCard, &QPushButton::clicked, this, &EnrolmentTab::btnDelCardClick);
    connect(m_page.btnCardIdBits, &QPushButton::clicked, this, &EnrolmentTab::btnCardIdBitsClick);
    connect(m_page.btnGetCardIdBits, &QPushButton::clicked, this, &EnrolmentTab::btnGetCardIdBitsClick);
    connect(&m_poller, &EnrolmentPoller::CardPolled, this, &EnrolmentTab::ShowLearntCard);

    // Escape, the close box and Exit all end in finished().
    connect(&m_window, &QDialog::finished, this, [this] { EndEnrolment(Ending::WindowClosed); });
    // Queued: the link may change inside someone's exchange.
    const auto linkLost = [this] { EndEnrolment(Ending::LinkLost); };
    connect(&Link(), &DeviceLink::TransportReplaced, this, linkLost, Qt::QueuedConnection);
    connect(&Link(), &DeviceLink::TcpDisconnected, this, linkLost, Qt::QueuedConnection);
}

EnrolmentTab::~EnrolmentTab()
{
    // WindowDestroyed takes the path in EndEnrolment that defers no work to later, because this
    // object is going away.
    EndEnrolment(Ending::WindowDestroyed);
}

bool EnrolmentTab::RunCommand(const std::function<bool(TransactionResult *result)> &command)
{
    CommandFrame frame(m_window);
    // If the command sends nothing, the result stays at kNotSent (-1), as with an unlisted card-ID
    // length. The failure then says nothing was written to the controller instead of giving a
    // result reason.
    TransactionResult result = kNotSent;
    const bool ok = command(&result);
    if (ok)
        m_window.ShowSystemMessage(QStringLiteral("OK!"));
    else
        m_window.ShowFailureMessage(QStringLiteral("Error!"), result == kNotSent ? Text(text::kNothingWrittenToController)
                                                                                  : ResultReason(result));
    return ok;
}

QString EnrolmentTab::NormaliseCardNoBox()
{
    // The box is rewritten with the normalised number, so the user sees the value that is used.
    m_page.edAddCard->setText(NormaliseEnrolmentCardNo(m_page.edAddCard->text()));
    return m_page.edAddCard->text();
}

void EnrolmentTab::btnStartAddCardClick()
{
    StartWith(NormaliseCardNoBox());
}

void EnrolmentTab::btnAutoAddCardClick()
{
    // Here normalising only tidies the box. The start is sent with kControllerChoosesCardNo, not
    // with the box's number.
    NormaliseCardNoBox();
    StartWith(QString::fromLatin1(kControllerChoosesCardNo));
}

void EnrolmentTab::StartWith(const QString &cardNo)
{
    // A start while enrolment runs is ignored, with no command and no message.
    if (m_enrolling)
        return;
    // The monitor opens only when the controller accepted the start.
    if (RunCommand([&cardNo](TransactionResult *result) { return Sent(StartEnrolment(cardNo), result); }))
        OpenMonitor();
}

void EnrolmentTab::OpenMonitor()
{
    // The previous enrolment's card is cleared, so the monitor starts empty.
    m_page.edtAddCard_CardNo->clear();
    m_page.edtAddCard_CardID->clear();
    QFrame *monitor = m_page.pnlAddCard_CardData;
    m_window.CentrePanel(*monitor, TfrmCardData::kPanelRaise);
    monitor->show();
    monitor->raise();
    // The flag is set before polling starts and the tab widget is locked until CloseMonitor.
    m_enrolling = true;
    m_poller.Start();
    m_window.pcCardData->setEnabled(false);
}

void EnrolmentTab::CloseMonitor()
{
    m_poller.Stop();
    QFrame *monitor = m_page.pnlAddCard_CardData;
    m_window.CentrePanel(*monitor, 0);
    monitor->hide();
    monitor->lower();
    m_window.pcCardData->setEnabled(true);
}

void EnrolmentTab::ShowLearntCard(const LearntCard &card)
{
    m_page.edtAddCard_CardNo->setText(card.cardNo);
    m_page.edtAddCard_CardID->setText(card.cardId);
    // Events run so that the new card draws at once.
    PumpEvents();
}

void EnrolmentTab::btnStopAddCardClick()
{
    RunCommand([](TransactionResult *result) { return Sent(StopEnrolment(), result); });
}

void EnrolmentTab::BitBtn1Click()
{
    EndEnrolment(Ending::StopButton);
}

void EnrolmentTab::EndEnrolment(Ending how)
{
    // Once the first ending clears the flag, later ones (for example finished() and then the
    // destructor) return here.
    if (!m_enrolling)
        return;
    m_enrolling = false;
    // No poll after this; one under way finishes before the stop is sent.
    m_poller.Stop();
    if (how == Ending::WindowDestroyed) {
        // If a poll is still under way, the short-circuit skips the stop command, and only the
        // warning is logged.
        if (m_poller.Polling() || !StopEnrolment().Good())
            qCWarning(lcCards) << "the card window closed but the controller's enrolment could not be stopped";
        CloseMonitor();
        return;
    }
    // Other endings wait until any poll under way has finished, so the stop exchange never
    // overlaps a poll.
    m_poller.AfterPoll([this, how] {
        if (how == Ending::StopButton) {
            // The monitor closes even when the controller refuses the stop.
            btnStopAddCardClick();
            PumpEvents();
            CloseMonitor();
            return;
        }
        // When the window closes or the link is lost, the monitor closes first. A failed stop then
        // gives the "may still run" message instead of "Error!".
        CloseMonitor();
        if (!StopEnrolment().Good())
            m_window.ShowSystemMessage(Text(text::kEnrolmentMayStillRun));
    });
}

void EnrolmentTab::btnDelCardClick()
{
    const QString cardNo = NormaliseCardNoBox();
    // The reference capture holds because the lambda runs inside RunCommand, while cardNo is still
    // alive.
    RunCommand([&cardNo](TransactionResult *result) { return Sent(DeleteOneCard(cardNo), result); });
}

void EnrolmentTab::btnCardIdBitsClick()
{
    // A list left without a selection (a length the list does not offer was
    // read) sends nothing.
    const int index = m_page.cmbCardBits->currentIndex();
    // Only the two CardIdBits indices are sent. For -1 or any other index the lambda returns false
    // without sending, so the result stays at kNotSent.
    const bool listed = index == int(CardIdBits::Bits32) || index == int(CardIdBits::Bits24);
    RunCommand([index, listed](TransactionResult *result) { return listed && Sent(SetCardIdBits(CardIdBits(index)), result); });
}

void EnrolmentTab::btnGetCardIdBitsClick()
{
    RunCommand([this](TransactionResult *result) {
        const CardIdBitsReading reading = ReadCardIdBits();
        *result = reading.reply.result;
        // Without an index the combo box stays unchanged and the reply's result explains the
        // failure.
        if (reading.index)
            m_page.cmbCardBits->setCurrentIndex(*reading.index);
        return reading.index.has_value();
    });
}

} // namespace doralix::cards
