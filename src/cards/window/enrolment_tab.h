#pragma once
// The behaviour of the card window's "add card" tab: the controller's own
// enrolment (start at a number or at one the controller chooses, the monitor
// panel with the last card learnt, Stop), deleting one card, and setting or
// reading the card-ID length. Each command runs in the tab's command frame
// and ends with "OK!" or "Error!".
//
// An enrolment never outlives its monitor: when the window closes, is
// destroyed, or the link is lost or replaced while enrolment runs, the
// monitor closes and the stop command is tried; a stop that cannot be sent
// is reported, since the controller may then still be enrolling.

#include "cards/core/enrolment_poller.h"
#include "link/transaction_result.h"

#include <QObject>
#include <functional>

namespace doralix::cards {

class AddCardPage;
class TfrmCardData;

class EnrolmentTab : public QObject
{
    Q_OBJECT
public:
    EnrolmentTab(TfrmCardData &window, AddCardPage &page);
    // Ends a running enrolment (stop command, no message).
    ~EnrolmentTab() override;

    void btnStartAddCardClick();
    void btnAutoAddCardClick();
    void btnStopAddCardClick();
    void BitBtn1Click();
    void btnDelCardClick();
    void btnCardIdBitsClick();
    void btnGetCardIdBitsClick();

    // Enrolment runs: the monitor is open and the tabs are locked.
    bool Enrolling() const { return m_enrolling; }

private:
    enum class Ending { StopButton, WindowClosed, LinkLost, WindowDestroyed };

    // The command frame around one command; "OK!" when it succeeded.
    // `command` returns whether it succeeded and sets the result of its
    // exchange (left at kNotSent when it sent nothing); a failure names it.
    bool RunCommand(const std::function<bool(TransactionResult *result)> &command);
    static constexpr TransactionResult kNotSent = -1;
    // The card number box, normalised and rewritten; its text.
    QString NormaliseCardNoBox();
    void StartWith(const QString &cardNo);
    void OpenMonitor();
    void CloseMonitor();
    void EndEnrolment(Ending how);
    void ShowLearntCard(const LearntCard &card);

    TfrmCardData &m_window;
    AddCardPage &m_page;
    EnrolmentPoller m_poller;
    bool m_enrolling = false;
};

} // namespace doralix::cards
