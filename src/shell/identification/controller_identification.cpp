/*
 * Runs the identification steps against the controller on the link. Results go into m_facts, and
 * each finding is reported to the observer. Each entry point first clears DeviceIdentified and
 * then finds the controller by its serial number. Serial and TCP add a broadcast address step (TCP
 * also a set-ID reconnection first) and a set-ID probe. The version step confirms the controller:
 * it sets DeviceIdentified, runs the readiness probe and asks the observer to read the clock.
 * Loops check Stopped, the observer's Abandoned, between attempts, so an abandoned caller ends the
 * sequence early.
 */
#include "shell/identification/controller_identification.h"

#include "link/command_index.h"
#include "link/device_link.h"
#include "platform/clock.h"
#include "platform/log_categories.h"
#include "platform/serial_port_directory.h"
#include "shell/clock/number_text.h"

namespace doralix {

namespace {
// Four characters of the address that AC returns at the end of its data.
constexpr int kAddressDigits = 4;
// The serial number the set-ID commands carry.
constexpr int kSerialNumberDigits = 8;
// A set-ID or address reply must carry more than this.
constexpr int kShortReplyLength = 3;
} // namespace

ControllerIdentification::ControllerIdentification(IdentificationObserver &observer) : m_observer(observer)
{
}

// On serial each attempt first pauses kSerialAttemptPause with events pumped. The stop check comes
// after that pause, so a caller that left during it gets a kNothingExchanged reply and nothing is
// sent.
TransactionReply ControllerIdentification::Exchange(const QByteArray &text, int skip)
{
    if (m_transport == Transport::Serial)
        PumpingSleep(kSerialAttemptPause);
    if (Stopped())
        return {kNothingExchanged, {}};
    return Link().Transact(text, skip);
}

// The current address is read afresh on each attempt, since the address step may have changed it.
// A good reply of at least kSerialNumberMinLength characters is stored whole. With intoEdits false
// (UDP) the observer's remembered serial stays untouched.
bool ControllerIdentification::SerialNumberStep(int attempts, bool intoEdits,
                                                std::chrono::milliseconds pauseAfterFailure)
{
    DeviceLink &link = Link();
    for (int attempt = 0; attempt < attempts && !Stopped(); ++attempt) {
        const QByteArray id = link.CurrentDeviceId();
        const TransactionReply reply = Exchange(id + cmd::ReadSerialNumber, EchoSkip(id));
        if (reply.Good() && reply.Length() >= kSerialNumberMinLength) {
            m_facts.serialNumber = reply.data;
            m_facts.serialNumberValid = true;
            if (intoEdits)
                m_observer.RememberSerial(m_facts.serialNumber);
            m_observer.SerialNumberRead(m_facts.serialNumber, intoEdits);
            return true;
        }
        if (pauseAfterFailure > std::chrono::milliseconds::zero())
            PumpingSleep(pauseAfterFailure);
    }
    return false;
}

// Asks the broadcast address for the controller's address and parses the last four reply
// characters. A short reply, non-digits or a value of zero or less moves to the next attempt.
// Example: data ending in "0012" gives 12, and the current id becomes "0012".
bool ControllerIdentification::AddressStep(int attempts)
{
    DeviceLink &link = Link();
    const QByteArray request = QByteArray(cmd::BroadcastAddress) + cmd::Address;
    for (int attempt = 0; attempt < attempts && !Stopped(); ++attempt) {
        const TransactionReply reply = Exchange(request, EchoSkip(cmd::BroadcastAddress));
        if (!reply.Good() || reply.Length() <= kShortReplyLength)
            continue;
        const QByteArray digits = reply.data.right(kAddressDigits);
        const int address = NumberOr(QString::fromLatin1(digits), 0);
        if (address <= 0)
            continue;
        // AddressText pads the id to at least four digits, so later requests carry the form the
        // edits use.
        link.SetCurrentDeviceId(AddressText(address));
        m_observer.AddressFound(link.CurrentDeviceId());
        return true;
    }
    return false;
}

// Sends set-ID-by-serial once, to the broadcast address, with the first eight characters of the
// observer's probe serial. Only a good reply longer than three characters marks set-ID as
// supported; any other reply changes nothing.
void ControllerIdentification::SetIdProbe()
{
    if (Stopped())
        return;
    const QByteArray request = QByteArray(cmd::BroadcastAddress) + cmd::SetIdBySerial
        + m_observer.ProbeSerialNumber().left(kSerialNumberDigits);
    const TransactionReply reply = Exchange(request, EchoSkip(cmd::BroadcastAddress));
    if (reply.Good() && reply.Length() > kShortReplyLength) {
        m_facts.setIdSupported = true;
        m_observer.SetIdSupported();
    }
}

// Skipped when there is no reconnect serial number. Each attempt pauses first and calls the link
// directly rather than through Exchange, so the pause also holds on TCP.
bool ControllerIdentification::TcpReconnectProbe()
{
    const QByteArray serial = m_observer.ReconnectSerialNumber();
    if (serial.isEmpty())
        return false;
    DeviceLink &link = Link();
    const QByteArray request = QByteArray(cmd::BroadcastAddress) + cmd::SetIdBySerial + serial.left(kSerialNumberDigits);
    for (int attempt = 0; attempt < kTcpStepAttempts && !Stopped(); ++attempt) {
        PumpingSleep(kSerialAttemptPause);
        if (Stopped())
            return false;
        const TransactionReply reply = link.Transact(request, EchoSkip(cmd::BroadcastAddress));
        if (reply.Good() && reply.Length() > kShortReplyLength) {
            // The whole reply is read as the new address, 1 when it is not a number: "7" gives
            // "0007".
            link.SetCurrentDeviceId(AddressText(NumberOr(QString::fromLatin1(reply.data), 1)));
            m_observer.AddressFound(link.CurrentDeviceId());
            m_facts.setIdSupported = true;
            m_observer.SetIdSupported();
            return true;
        }
    }
    return false;
}

// A good version reply marks the device identified before the readiness probe and the clock read.
// The probe's outcome does not change the result, but a stop during it returns false with
// DeviceIdentified already set.
bool ControllerIdentification::VersionStep(int attempts, std::chrono::milliseconds pauseAfterFailure)
{
    DeviceLink &link = Link();
    for (int attempt = 0; attempt < attempts && !Stopped(); ++attempt) {
        const QByteArray id = link.CurrentDeviceId();
        const TransactionReply reply = Exchange(id + cmd::ReadVersion, EchoSkip(id));
        if (reply.Good() && reply.Length() >= kVersionMinLength) {
            link.SetDeviceIdentified(true);
            m_facts.version = QString::fromLatin1(reply.data).trimmed();
            m_observer.VersionRead(m_facts.version);
            ReadinessProbe();
            if (Stopped())
                return false;
            m_observer.ReadClock();
            return true;
        }
        if (pauseAfterFailure > std::chrono::milliseconds::zero())
            PumpingSleep(pauseAfterFailure);
    }
    return false;
}

// Queries system item 01 up to kReadinessAttempts times, with no pause beyond Exchange's own. Any
// non-empty good reply marks the version valid. If every attempt fails, versionValid stays false
// and nothing is reported.
void ControllerIdentification::ReadinessProbe()
{
    DeviceLink &link = Link();
    for (int attempt = 0; attempt < kReadinessAttempts && !Stopped(); ++attempt) {
        const QByteArray id = link.CurrentDeviceId();
        const TransactionReply reply = Exchange(id + cmd::SystemItem + "01", EchoSkip(id));
        if (reply.Good() && reply.Length() > 0) {
            m_facts.versionValid = true;
            m_observer.VersionConfirmed();
            return;
        }
    }
}

// With a known address, one serial-number step decides. Otherwise a failure is followed by the
// address step, whose result is ignored: the second serial-number step tells whether the
// controller answers at the address now in use.
bool ControllerIdentification::FindOnSerialPort(bool addressUnknown)
{
    if (SerialNumberStep(kSerialStepAttempts, true))
        return true;
    if (!addressUnknown || Stopped())
        return false;
    AddressStep(kSerialStepAttempts);
    return SerialNumberStep(kSerialStepAttempts, true);
}

bool ControllerIdentification::ConfirmOnSerialPort()
{
    if (!Link().IsOpen() || Stopped())
        return false;
    SetIdProbe();
    return VersionStep(kSerialStepAttempts);
}

// Tries the remembered port with its stored address first, then the selected COM name with address
// discovery. A port that fails is closed before the next one is tried.
bool ControllerIdentification::IdentifyOverSerial(SerialChoice &choice)
{
    m_transport = Transport::Serial;
    DeviceLink &link = Link();
    link.SetDeviceIdentified(false);
    bool found = false;

    int port = choice.rememberedPort;
    if (port > 0) {
        // The controller answered here last time: its address is known.
        if (link.OpenSerialLink(port, choice.mode))
            found = FindOnSerialPort(false);
        if (!found)
            link.CloseLink();
        // Events are pumped after the remembered port's try, whatever its result.
        PumpEvents();
    }
    if (!found && !Stopped()) {
        // Reset so that, past this point, a port is reported only when the selected one answers.
        port = 0;
        const int selected = SerialPortDirectory::ComNumber(choice.selectedComName);
        if (selected > 0 && link.OpenSerialLink(selected, choice.mode)) {
            found = FindOnSerialPort(true);
            if (found)
                port = selected;
            else
                link.CloseLink();
        }
    }
    if (found && ConfirmOnSerialPort()) {
        m_observer.SerialPortConfirmed(port);
        m_observer.SaveSettings();
        // The clock read inside the version step may have closed the link;
        // on a serial line the controller still counts as identified.
        link.SetDeviceIdentified(true);
    }
    // The port is kept only while the link reports the device identified; otherwise the remembered
    // port becomes 0.
    if (!link.DeviceIdentified())
        port = 0;
    choice.rememberedPort = port;
    qCDebug(lcShell) << "serial identification" << link.DeviceIdentified() << "COM" << port;
    return link.DeviceIdentified();
}

// Same find-and-confirm steps as for the selected port, but the link is neither opened nor closed
// and no port is reported. A stop makes it return false even when identified.
bool ControllerIdentification::IdentifyOnOpenSerialLink()
{
    m_transport = Transport::Serial;
    DeviceLink &link = Link();
    link.SetDeviceIdentified(false);
    if (FindOnSerialPort(true) && ConfirmOnSerialPort()) {
        m_observer.SaveSettings();
        link.SetDeviceIdentified(true);
    }
    qCDebug(lcShell) << "serial identification on the open link" << link.DeviceIdentified();
    return link.DeviceIdentified() && !Stopped();
}

// Each pass tries the reconnect probe and then the serial-number step at the current address,
// which the probe may have just set; either success ends the search. Otherwise the address step
// and another serial-number step follow, for up to kTcpPasses passes.
bool ControllerIdentification::IdentifyOverTcp()
{
    m_transport = Transport::Tcp;
    DeviceLink &link = Link();
    link.SetDeviceIdentified(false);
    bool found = false;
    for (int pass = 0; pass < kTcpPasses && !Stopped(); ++pass) {
        // The probe's result is only kept when the serial-number step below fails too; its address
        // change still counts.
        found = TcpReconnectProbe();
        if (SerialNumberStep(kTcpStepAttempts, true))
            found = true;
        if (found)
            break;
        AddressStep(kTcpStepAttempts);
        found = SerialNumberStep(kTcpStepAttempts, true);
        if (found)
            break;
    }
    if (found && !Stopped()) {
        SetIdProbe();
        // Settings are saved only when the version step succeeds.
        if (VersionStep(kTcpStepAttempts))
            m_observer.SaveSettings();
    }
    qCDebug(lcShell) << "TCP identification" << link.DeviceIdentified();
    return link.DeviceIdentified() && !Stopped();
}

// No address discovery or set-ID probe over UDP: the serial number must answer at the configured
// address. Failed attempts pause kUdpRetryPause.
bool ControllerIdentification::IdentifyOverUdp()
{
    m_transport = Transport::Udp;
    DeviceLink &link = Link();
    link.SetDeviceIdentified(false);
    if (SerialNumberStep(kUdpStepAttempts, false, kUdpRetryPause) && !Stopped()) {
        if (VersionStep(kUdpStepAttempts, kUdpRetryPause))
            m_observer.SaveSettings();
    }
    qCDebug(lcShell) << "UDP identification" << link.DeviceIdentified();
    return link.DeviceIdentified() && !Stopped();
}

} // namespace doralix
