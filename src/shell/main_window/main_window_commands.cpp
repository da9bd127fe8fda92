// The main window's clock and maintenance commands.

#include "shell/main_window/main_window.h"

#include "link/device_link.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/clock/device_clock.h"
#include "shell/clock/maintenance_commands.h"
#include "shell/clock/number_text.h"
#include "shell/confirm/controller_question.h"
#include "shell/main_window/click_surface.h"
#include "shell/main_window/connection_pages.h"
#include "shell/main_window/function_area.h"
#include "shell/progress/circle_indicator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace doralix {

// Frames every clock and maintenance command. It saves m_connecting, the panel's enabled state and
// the busy cursor, then disables the panel and shows the busy cursor. `action` runs only when the
// link reports an identified controller and EnsureLinkOpen succeeds. The outcome tells the caller
// which case happened: NotIdentified, LinkUnusable (identified, but the link could not be opened)
// or Ran. The saved state is then put back, so a frame nested inside an identification leaves the
// outer attempt's flags as they were.
TfrmQX440NT::FrameOutcome TfrmQX440NT::RunCommandFrame(const std::function<void()> &action)
{
    // The QPointer turns null if the window is deleted while events are pumped or the action runs;
    // every such point checks it before touching members.
    const QPointer<TfrmQX440NT> alive(this);
    // A command can run inside another (the clock read of an identification):
    // it gives back the state it found.
    const bool wasConnecting = m_connecting;
    const bool panelWasEnabled = pnlMain->isEnabled();
    const bool cursorWasBusy = m_cursorBusy;
    pnlMain->setEnabled(false);
    SetBusyCursor(true);
    PumpEvents();
    // The window went away during PumpEvents: nothing is restored, and NotIdentified is reported.
    if (!alive)
        return FrameOutcome::NotIdentified;
    FrameOutcome outcome = FrameOutcome::NotIdentified;
    if (Link().DeviceIdentified()) {
        m_connecting = true;
        // The shown device ID is refreshed from the active page's address edit before the command
        // goes out.
        ShowDeviceId(AddressFromText(ActiveAddressEdit()->text()));
        outcome = FrameOutcome::LinkUnusable;
        if (Link().EnsureLinkOpen()) {
            outcome = FrameOutcome::Ran;
            action();
        }
        // With the window deleted, the restore steps are skipped because they would touch freed
        // members.
        if (!alive)
            return outcome;
    }
    m_connecting = wasConnecting;
    pnlMain->setEnabled(panelWasEnabled);
    SetBusyCursor(cursorWasBusy);
    PumpEvents();
    return outcome;
}

void TfrmQX440NT::ReturnToNotConnected()
{
    ShowConnectFailed(false);
}

void TfrmQX440NT::ReadDeviceClock()
{
    const QPointer<TfrmQX440NT> alive(this);
    // Taken before the frame, which sets m_connecting to true. When the read runs inside a
    // connection attempt, that attempt reports the failure itself.
    const bool insideConnect = m_connecting;
    bool lost = false;
    const FrameOutcome outcome = RunCommandFrame([&] {
        // The version text is read lazily and comes back empty once the window is gone, and the
        // stop callback ends the read at that point. A result that tests false means the
        // controller did not give its clock, so the link counts as lost.
        const auto display = ReadClockOrDropLink([&] { return alive ? m_functions->pnlVersion->text() : QString(); },
                                                 [&] { return alive.isNull(); });
        if (!alive)
            return;
        if (display)
            m_functions->pnlDeviceTime->setText(*display);
        else
            lost = true;
    });
    if (!alive)
        return;
    if (outcome == FrameOutcome::LinkUnusable) {
        // A link that cannot be used any more loses the controller as well.
        Link().CloseLink();
        lost = true;
    }
    // Outside a connection attempt the window shows that the link is gone.
    if (lost && !insideConnect)
        ReturnToNotConnected();
}

void TfrmQX440NT::SetDeviceClock()
{
    const QPointer<TfrmQX440NT> alive(this);
    // The PC's current time is passed as a callback, so it is taken when the settings are actually
    // sent.
    RunCommandFrame([&] { SendClockSettings([] { return QDateTime::currentDateTime(); }, [&] { return alive.isNull(); }); });
    // The read shows what the controller holds now (and drops a link that
    // no longer answers).
    if (alive)
        ReadDeviceClock();
}

void TfrmQX440NT::SetDeviceAddress()
{
    const QPointer<TfrmQX440NT> alive(this);
    // The serial number comes from the TCP page's edit when that page is active, otherwise from
    // the COM page's.
    const QLineEdit *serialEdit =
        m_pages->ActivePage() == ConnectionPage::Tcp ? m_pages->edTcpSerial : m_pages->edComSerial;
    const QByteArray serial = serialEdit->text().trimmed().toLatin1();
    // Without a serial number nothing is sent, and the result shows the error.
    if (serial.isEmpty()) {
        ShowResult(false, Text(text::kNoSerialNumberKnown));
        return;
    }
    // The Set-ID text is normalised by AddressFromText and written back, so the edit shows exactly
    // the address that is sent.
    const QByteArray address = AddressFromText(m_functions->edSetID->text());
    m_functions->edSetID->setText(QString::fromLatin1(address));
    const TransactionResult result = SetAddressBySerial(serial, address);
    if (!alive)
        return;
    // Only a good reply changes the shown ID; `false` leaves the Set-ID group out of the update.
    if (result == kGoodReply)
        ShowDeviceId(address, false);
    // On failure, the detail line quotes the request built from this serial number and address,
    // together with the result.
    ShowResult(result == kGoodReply, FailureLine(QString::fromLatin1(SetAddressRequest(serial, address)), result));
}

void TfrmQX440NT::LoopTest()
{
    const QPointer<TfrmQX440NT> alive(this);
    // The count edit also serves as progress: exchangeStarted writes the current exchange number
    // into it.
    const int count = LoopCountFromText(m_functions->edLoopCount->text());
    // Unlike RunCommandFrame, the end of this method sets fixed values instead of restoring saved
    // ones: m_connecting false, panel enabled, cursor normal.
    pnlMain->setEnabled(false);
    SetBusyCursor(true);
    PumpEvents();
    if (!alive)
        return;
    if (Link().DeviceIdentified()) {
        m_connecting = true;
        ShowDeviceId(AddressFromText(ActiveAddressEdit()->text()));
        if (Link().EnsureLinkOpen()) {
            // The error counter starts at 0 for each run, and errorCounted overwrites it with the
            // running total.
            m_functions->edLoopErrors->setText(QStringLiteral("0"));
            LoopTestReport report;
            report.exchangeStarted = [&](int k) {
                if (alive)
                    m_functions->edLoopCount->setText(QString::number(k));
            };
            report.errorCounted = [&](int errors) {
                if (alive)
                    m_functions->edLoopErrors->setText(QString::number(errors));
            };
            report.stop = [&] { return alive.isNull(); };
            RunLoopTest(count, report);
            if (!alive)
                return;
        }
    }
    m_connecting = false;
    pnlMain->setEnabled(true);
    SetBusyCursor(false);
    PumpEvents();
}

void TfrmQX440NT::RestartAndDisconnect(RestartKind kind)
{
    const QPointer<TfrmQX440NT> alive(this);
    RunCommandFrame([&] {
        const TransactionResult result = RestartController(kind, [&] { return alive.isNull(); });
        if (!alive)
            return;
        // Whatever the controller answered, it restarts: the user connects again.
        PumpEvents();
        if (!alive)
            return;
        // The link is closed and the identity forgotten whatever the reply was; only the status
        // text depends on the result.
        Link().CloseLink();
        ClearStatus();
        ForgetController();
        // The status says what became of the command.
        const bool reboot = kind == RestartKind::Reboot;
        // For example, a reboot with a good reply shows kRebootSent, while a failed initialise
        // shows kRestartNotConfirmed filled with the kSystemInitial text.
        if (result == kGoodReply)
            SetStatus(Text(reboot ? text::kRebootSent : text::kInitialiseSent), false);
        else
            SetStatus(Text(text::kRestartNotConfirmed).arg(Text(reboot ? text::kSystemReboot : text::kSystemInitial)),
                      false);
    });
}

void TfrmQX440NT::RebootController()
{
    // Confirmation is asked only of an identified controller. Otherwise RestartAndDisconnect's
    // frame returns NotIdentified without sending anything.
    if (Link().DeviceIdentified() && !ConfirmOnController(this, text::kConfirmReboot))
        return;
    RestartAndDisconnect(RestartKind::Reboot);
}

void TfrmQX440NT::InitialiseController()
{
    // The guard runs in the command frame too: only for an identified
    // controller, with the window's controls disabled.
    if (Link().DeviceIdentified() && !ConfirmOnController(this, text::kConfirmInitialise))
        return;
    const QPointer<TfrmQX440NT> alive(this);
    QString note;
    bool proceed = true;
    // Without a guard, or when the frame does not run it (no identified controller), `proceed`
    // stays true.
    if (m_initialiseGuard)
        RunCommandFrame([&] { proceed = m_initialiseGuard(&note); });
    if (!alive || !proceed)
        return;
    RestartAndDisconnect(RestartKind::Initialise);
    // The guard's note is appended after three spaces to whatever status the restart left, or is
    // shown alone when that status is empty.
    if (alive && !note.isEmpty())
        SetStatus(m_status->text().isEmpty() ? note : m_status->text() + QStringLiteral("   ") + note, false);
}

void TfrmQX440NT::SetSerialSpeed115200()
{
    const QPointer<TfrmQX440NT> alive(this);
    RunCommandFrame([&] { SetSerialSpeed(SerialSpeed::Fast115200NoParity, [&] { return alive.isNull(); }); });
}

void TfrmQX440NT::SetSerialSpeed19200()
{
    const QPointer<TfrmQX440NT> alive(this);
    RunCommandFrame([&] { SetSerialSpeed(SerialSpeed::Normal19200EvenParity, [&] { return alive.isNull(); }); });
}

void TfrmQX440NT::ToggleBaudSelection()
{
    QComboBox *list = m_pages->cbxBaudRate;
    // The current index of kSerialMode19200Even switches to kSerialMode115200None. Any other
    // index, including a mode added by a search, switches to kSerialMode19200Even.
    list->setCurrentIndex(list->currentIndex() == kSerialMode19200Even ? kSerialMode115200None : kSerialMode19200Even);
}

} // namespace doralix
