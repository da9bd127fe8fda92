#pragma once
// The identification of the connected controller over a serial port, TCP or
// UDP: address, serial number, set-ID probe, firmware version and readiness.
// Talks only to the link; reports what it learns through an observer, so the
// main window and the command-line program run the same steps.

#include "link/identity_replies.h"
#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <QString>

namespace doralix {

// What an identification found.
struct ControllerFacts
{
    QByteArray serialNumber;
    QString version;
    bool serialNumberValid = false;
    bool versionValid = false;
    bool setIdSupported = false;
};

// Receives the identification's findings as they happen. Every method has a
// harmless default.
class IdentificationObserver
{
public:
    virtual ~IdentificationObserver() = default;
    // True when whoever asked has gone; the sequence then stops at once.
    virtual bool Abandoned() const { return false; }
    // The serial number was read; `intoEdits` is false over UDP.
    virtual void SerialNumberRead(const QByteArray &serialNumber, bool intoEdits) { Q_UNUSED(serialNumber) Q_UNUSED(intoEdits) }
    // The controller's address is now the link's CurrentDeviceId.
    virtual void AddressFound(const QByteArray &deviceId) { Q_UNUSED(deviceId) }
    virtual void SetIdSupported() {}
    virtual void VersionRead(const QString &version) { Q_UNUSED(version) }
    virtual void VersionConfirmed() {}
    // Read the controller's clock (after the version step succeeded).
    virtual void ReadClock() {}
    // The serial identification settled on COM `portNumber`.
    virtual void SerialPortConfirmed(int portNumber) { Q_UNUSED(portNumber) }
    // Store the connection settings of the transport in use.
    virtual void SaveSettings() {}
    // The serial number the set-ID probe sends (the COM page's serial-number
    // edit in the window), and the one a TCP reconnection starts from (the
    // TCP page's). By default: the last serial number read.
    virtual QByteArray ProbeSerialNumber() const { return m_lastSerial; }
    virtual QByteArray ReconnectSerialNumber() const { return m_lastSerial; }

    void RememberSerial(const QByteArray &serial) { m_lastSerial = serial; }

private:
    QByteArray m_lastSerial;
};

// The serial transport's choices: the remembered COM port (0 = none), the
// serial mode text and the COM name selected in the list.
struct SerialChoice
{
    int rememberedPort = 0;
    QString mode;
    QString selectedComName;
};

class ControllerIdentification
{
public:
    explicit ControllerIdentification(IdentificationObserver &observer);

    // What this identification found so far.
    const ControllerFacts &Facts() const { return m_facts; }

    // Opens the remembered COM port, else the selected one, and identifies the
    // controller there. `choice.rememberedPort` is updated: the port found, or
    // 0 when nothing was identified. Returns DeviceIdentified.
    bool IdentifyOverSerial(SerialChoice &choice);
    // Identifies the controller on a serial link that is open already (a
    // port named on doralix-cli's command line): the steps the window runs
    // on the port selected in its list.
    bool IdentifyOnOpenSerialLink();
    // Runs on a connected TCP link (the link's TcpConnected).
    bool IdentifyOverTcp();
    // Runs on an open UDP link.
    bool IdentifyOverUdp();

private:
    enum class Transport { Serial, Tcp, Udp };

    bool Stopped() const { return m_observer.Abandoned(); }
    // One attempt: the serial transport waits 50 ms first, letting events run.
    TransactionReply Exchange(const QByteArray &text, int skip);
    bool SerialNumberStep(int attempts, bool intoEdits, std::chrono::milliseconds pauseAfterFailure = {});
    // The serial-number step on the open serial port, and when the address
    // may be wrong, the address step and the serial-number step again.
    bool FindOnSerialPort(bool addressUnknown);
    // The set-ID probe and the version step on the open serial port.
    bool ConfirmOnSerialPort();
    bool AddressStep(int attempts);
    void SetIdProbe();
    bool TcpReconnectProbe();
    bool VersionStep(int attempts, std::chrono::milliseconds pauseAfterFailure = {});
    void ReadinessProbe();

    ControllerFacts m_facts;
    IdentificationObserver &m_observer;
    Transport m_transport = Transport::Serial;
};

} // namespace doralix
