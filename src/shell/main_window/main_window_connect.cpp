// Connecting over COM, TCP and UDP, the TCP events, and the page and list
// changes of the main window.

#include "shell/main_window/main_window.h"

#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "platform/clock.h"
#include "platform/serial_port_directory.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/clock/number_text.h"
#include "shell/main_window/click_surface.h"
#include "shell/main_window/connection_pages.h"
#include "shell/main_window/function_area.h"
#include "shell/progress/circle_indicator.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace doralix {

namespace {

void Beep()
{
    QApplication::beep();
}
} // namespace

// Shows what an identification finds in the window's controls, and stops the
// identification when the window has gone.
class TfrmQX440NT::IdentificationView : public IdentificationObserver
{
public:
    // The window is held through a QPointer, so each callback can check that it still exists.
    // m_page decides which page's edits SaveSettings copies.
    IdentificationView(TfrmQX440NT *window, ConnectionPage page) : m_window(window), m_page(page) {}

    // Once the window is deleted this returns true, so the identification can stop.
    bool Abandoned() const override { return !m_window; }

    // The serial number goes to the serial panel, the controller facts and the link. With
    // intoEdits it is also copied into the COM and TCP serial edits.
    void SerialNumberRead(const QByteArray &serialNumber, bool intoEdits) override
    {
        if (!m_window)
            return;
        const QString text = QString::fromLatin1(serialNumber);
        m_window->m_functions->pnlSerial->setText(text);
        m_window->m_facts.serialNumber = serialNumber;
        m_window->m_facts.serialNumberValid = true;
        Link().SetControllerSerialNumber(serialNumber);
        if (intoEdits) {
            m_window->m_pages->edComSerial->setText(text);
            m_window->m_pages->edTcpSerial->setText(text);
        }
    }
    void AddressFound(const QByteArray &deviceId) override
    {
        if (m_window)
            m_window->ShowDeviceId(deviceId);
    }
    void SetIdSupported() override
    {
        if (m_window)
            m_window->m_functions->grpSetID->setVisible(true);
    }
    void VersionRead(const QString &version) override
    {
        if (!m_window)
            return;
        m_window->m_facts.version = version;
        m_window->m_functions->pnlVersion->setText(version);
    }
    void VersionConfirmed() override
    {
        if (m_window)
            m_window->m_facts.versionValid = true;
    }
    void ReadClock() override
    {
        if (m_window)
            m_window->ReadDeviceClock();
    }
    // Selects the entry named "COM<n>"; port 3, for example, selects "COM3". If no such entry
    // exists, findText gives -1 and the selection is cleared.
    void SerialPortConfirmed(int portNumber) override
    {
        if (!m_window)
            return;
        m_window->m_settings.comPort = portNumber;
        QComboBox *list = m_window->m_pages->cbxComPort;
        list->setCurrentIndex(list->findText(QStringLiteral("COM%1").arg(portNumber)));
    }
    void SaveSettings() override
    {
        if (!m_window)
            return;
        ConnectionSettings &s = m_window->m_settings;
        const ConnectionPages *p = m_window->m_pages;
        // Only the TCP and UDP pages copy their edits here; a COM connection has already put its
        // port and mode into m_settings. Port texts go through NumberOr with kDefaultNetworkPort
        // as the fallback.
        if (m_page == ConnectionPage::Tcp) {
            s.tcpAddress = p->edTcpIP->text();
            s.tcpPort = NumberOr(p->edTcpPort->text(), kDefaultNetworkPort);
        } else if (m_page == ConnectionPage::Udp) {
            s.udpDestinationPort = NumberOr(p->edUdpDestPort->text(), kDefaultNetworkPort);
            s.udpLocalPort = NumberOr(p->edUdpLocalPort->text(), kDefaultNetworkPort);
            s.udpAddress = p->edUdpIP->text();
        }
        m_window->SaveConnectionSettings();
    }
    QByteArray ProbeSerialNumber() const override
    {
        // The probe uses the COM page's serial edit and the reconnect uses the TCP page's; both
        // are empty once the window is gone.
        return m_window ? m_window->m_pages->edComSerial->text().toLatin1() : QByteArray();
    }
    QByteArray ReconnectSerialNumber() const override
    {
        return m_window ? m_window->m_pages->edTcpSerial->text().toLatin1() : QByteArray();
    }

private:
    QPointer<TfrmQX440NT> m_window;
    ConnectionPage m_page;
};

void TfrmQX440NT::SaveConnectionSettings()
{
    // Stored under the active page together with the link's current device ID.
    WriteConnectionSettings(m_pages->ActivePage(), m_settings, QString::fromLatin1(Link().CurrentDeviceId()));
}

void TfrmQX440NT::BeginConnecting(bool udp)
{
    SetBusyCursor(true);
    m_indicator->show();
    tmrScan.start();
    m_connecting = true;
    // The old identification is dropped and the link closed before anything else, so no exchange
    // of the previous connection counts for this attempt.
    Link().SetDeviceIdentified(false);
    Link().CloseLink();
    m_tcpTagged = false;

    pnlMain->setEnabled(false);
    SetConnectionControlsEnabled(false);
    m_functions->SetGroupAEnabled(false);
    m_functions->SetGroupBEnabled(false);
    // For UDP the Set-ID group and the serial edits keep their state. COM and TCP hide and clear
    // them, so only a new identification can fill them again.
    if (!udp)
        m_functions->grpSetID->setVisible(false);
    m_statusMark->clear();
    SetStatus(Text(text::kScanning), true);

    ClearIdentity();
    if (!udp) {
        m_pages->edComSerial->clear();
        m_pages->edTcpSerial->clear();
    }
}

void TfrmQX440NT::FinishConnecting()
{
    // Undoes the disabling done by BeginConnecting and stops the scan blink.
    m_connecting = false;
    pnlMain->setEnabled(true);
    SetConnectionControlsEnabled(true);
    tmrScan.stop();
    SetBusyCursor(false);
}

void TfrmQX440NT::FillComPortList(const QString &select)
{
    // Rebuilds the list from the ports present now. `select` stays chosen if it is still present,
    // otherwise the first port is chosen, or nothing when the list is empty. For example, "COM4"
    // with only COM1 and COM3 present selects COM1.
    const QStringList names = SerialPortDirectory::ComPortNames();
    QComboBox *list = m_pages->cbxComPort;
    list->clear();
    list->addItems(names);
    const int index = int(names.indexOf(select));
    list->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
}

void TfrmQX440NT::NormaliseTcpEdits()
{
    // The port edit is rewritten with the number NumberOr returns, falling back to
    // kDefaultNetworkPort, and the IP edit is trimmed.
    m_pages->edTcpPort->setText(QString::number(NumberOr(m_pages->edTcpPort->text(), kDefaultNetworkPort)));
    m_pages->edTcpIP->setText(m_pages->edTcpIP->text().trimmed());
}

// ---- COM -------------------------------------------------------------------

void TfrmQX440NT::btnComConnectClick()
{
    const QPointer<TfrmQX440NT> alive(this);
    BeginConnecting(false);
    ShowDeviceId(DeviceIdFromEdit(ConnectionPage::Com));
    PumpEvents();
    if (!alive)
        return;
    m_settings.serialMode = m_pages->cbxBaudRate->currentText();
    // The port chosen before the attempt, so the refilled list keeps it after a failure. On
    // success it is replaced by the entry the identification selected.
    QString noted = m_pages->cbxComPort->currentText();

    const bool identified = IdentifyOverSerial();
    if (!alive)
        return;
    if (identified) {
        ShowConnected(QStringLiteral("  COM:") + QString::number(m_settings.comPort));
        SetConnectionControlsEnabled(true);
        m_functions->SetGroupBEnabled(true);
        Beep();
        noted = m_pages->cbxComPort->currentText();
    } else {
        Link().CloseLink();
        ShowConnectFailed(true);
        Beep();
    }
    UpdateGroupA();
    // The list is refilled after every attempt, which also picks up adapters plugged in or removed
    // in the meantime.
    FillComPortList(noted);
    FinishConnecting();
}

bool TfrmQX440NT::IdentifyOverSerial()
{
    const QPointer<TfrmQX440NT> alive(this);
    IdentificationView view(this, ConnectionPage::Com);
    ControllerIdentification identification(view);
    // After identification, rememberedPort holds the port to keep. It is written back only if the
    // window still exists.
    SerialChoice choice{m_settings.comPort, m_settings.serialMode, m_pages->cbxComPort->currentText()};
    const bool identified = identification.IdentifyOverSerial(choice);
    if (alive)
        m_settings.comPort = choice.rememberedPort;
    return identified;
}

// ---- TCP -------------------------------------------------------------------

void TfrmQX440NT::btnTcpConnectClick()
{
    const QPointer<TfrmQX440NT> alive(this);
    BeginConnecting(false);
    ShowDeviceId(DeviceIdFromEdit(ConnectionPage::Tcp));
    NormaliseTcpEdits();
    PumpEvents();
    if (!alive)
        return;
    // tmrConnect keeps counting while m_tcpTagged is set. The start time is taken again after
    // OpenTcpLink, so the limit counts from when the open call returns.
    m_connectStartMs = MonotonicMs();
    tmrConnect.start();
    m_tcpTagged = true;
    // This returns without identifying; IdentifyOverTcp runs from TcpClientConnect once the
    // connection is up.
    Link().OpenTcpLink(m_pages->edTcpIP->text(), quint16(NumberOr(m_pages->edTcpPort->text(), kDefaultNetworkPort)));
    m_connectStartMs = MonotonicMs();
}

void TfrmQX440NT::tmrConnectTimer()
{
    // Whole seconds. With a limit of 10 and 3.5 s gone, elapsed is 3 and the status shows 7
    // seconds left.
    const qint64 elapsed = (MonotonicMs() - m_connectStartMs) / 1000;
    const qint64 limit = Waits().tcpConnectLimit.count();
    // Counting goes on while the attempt is ours or the link still reports TCP activity, and only
    // within the limit.
    if (elapsed < limit && (m_tcpTagged || Link().IsTcpActive())) {
        SetStatus(Text(text::kScanning) + u' ' + Text(text::kSecondsLeft).arg(limit - elapsed), true);
        return;
    }
    tmrScan.stop();
    tmrConnect.stop();
    // An enabled panel or TCP Connect button means IdentifyOverTcp or TcpClientLost already ended
    // the attempt, so only the timers stop here.
    if (pnlMain->isEnabled() || m_pages->btnTcpConnect->isEnabled())
        return;
    Link().CloseLink();
    m_tcpTagged = false;
    m_connecting = false;
    pnlMain->setEnabled(true);
    SetConnectionControlsEnabled(true);
    Link().SetDeviceIdentified(false);
    // No connection ever made and no error from the socket: the other end never answered.
    const bool neverAnswered = Link().LastResult() == kNothingExchanged && Link().LastFault().kind == LinkFault::Kind::None;
    // The message names the IP:port that was tried and the limit in seconds.
    ShowConnectFailed(true, neverAnswered ? Text(text::kConnectNotAccepted)
                                                .arg(m_pages->edTcpIP->text() + u':' + m_pages->edTcpPort->text())
                                                .arg(limit)
                                          : QString());
    if (m_pages->cbxComPort->count() > 0)
        m_pages->cbxComPort->setCurrentIndex(0);
    SetBusyCursor(false);
}

void TfrmQX440NT::TcpClientConnect()
{
    // A connection replaced or closed since it was announced is not ours.
    if (!Link().IsTcpConnected())
        return;
    IdentifyOverTcp();
}

void TfrmQX440NT::IdentifyOverTcp()
{
    const QPointer<TfrmQX440NT> alive(this);
    IdentificationView view(this, ConnectionPage::Tcp);
    ControllerIdentification identification(view);
    const bool identified = identification.IdentifyOverTcp();
    if (!alive)
        return;
    // Both timers stop and m_connecting clears whatever the outcome, so tmrConnect cannot report a
    // timeout afterwards.
    tmrScan.stop();
    tmrConnect.stop();
    m_connecting = false;
    if (identified) {
        Beep();
        SetConnectionControlsEnabled(true);
        pnlMain->setEnabled(true);
        m_functions->SetGroupBEnabled(true);
        ShowConnected(QStringLiteral("  ") + m_pages->edTcpIP->text() + u':' + m_pages->edTcpPort->text());
    } else {
        // The connect limit or a lost connection may have ended the attempt
        // already and said why; that stays.
        const bool reported = !m_tcpTagged;
        m_tcpTagged = false;
        Link().CloseLink();
        Beep();
        pnlMain->setEnabled(true);
        SetConnectionControlsEnabled(true);
        ShowConnectFailed(true, {}, reported);
    }
    UpdateGroupA();
    SetBusyCursor(false);
}

void TfrmQX440NT::TcpClientLost()
{
    // Clearing the tag here makes a failing IdentifyOverTcp treat the failure as already reported
    // and keep this status.
    m_tcpTagged = false;
    tmrScan.stop();
    tmrConnect.stop();
    m_connecting = false;
    pnlMain->setEnabled(true);
    SetConnectionControlsEnabled(true);
    Link().SetDeviceIdentified(false);
    m_statusMark->clear();
    ShowConnectFailed(false);
    SetBusyCursor(false);
}

// ---- UDP -------------------------------------------------------------------

void TfrmQX440NT::btnUdpConnectClick()
{
    const QPointer<TfrmQX440NT> alive(this);
    BeginConnecting(true);
    ShowDeviceId(DeviceIdFromEdit(ConnectionPage::Udp));
    NormaliseTcpEdits();
    PumpEvents();
    if (!alive)
        return;
    const quint16 destination = quint16(NumberOr(m_pages->edUdpDestPort->text(), kDefaultNetworkPort));
    const quint16 local = quint16(NumberOr(m_pages->edUdpLocalPort->text(), kDefaultNetworkPort));
    // UDP has no connection event: the link is opened and identification runs at once, unlike TCP.
    Link().OpenUdpLink(m_pages->edUdpIP->text().trimmed(), destination, local);

    const bool identified = IdentifyOverUdp();
    if (!alive)
        return;
    UpdateGroupA();
    if (identified) {
        ShowConnected(QStringLiteral("  ") + m_pages->edUdpIP->text() + u':' + m_pages->edUdpDestPort->text());
        m_functions->SetGroupBEnabled(true);
    } else {
        ShowConnectFailed(true);
    }
    FinishConnecting();
}

bool TfrmQX440NT::IdentifyOverUdp()
{
    IdentificationView view(this, ConnectionPage::Udp);
    ControllerIdentification identification(view);
    return identification.IdentifyOverUdp();
}

// ---- search ------------------------------------------------------------------

void TfrmQX440NT::RunSearch(ConnectionPage page)
{
    const QPointer<TfrmQX440NT> alive(this);
    ShowDeviceId(DeviceIdFromEdit(page));
    // The code after the emit reads SearchFound, so the attached search must finish during the
    // emit; clearing the flag first keeps an earlier result from counting.
    SearchFound = false;
    Link().CloseLink();
    if (page == ConnectionPage::Com)
        emit ComSearchRequested();
    else
        emit TcpSearchRequested();
    if (!alive)
        return;
    // The link is closed again after the search, so a following Connect starts from a closed link.
    Link().CloseLink();
    if (!SearchFound)
        return;
    // The two-digit ID found becomes the four-digit address when connecting.
    ShowDeviceId(Link().CurrentDeviceId());
    if (page == ConnectionPage::Com) {
        // Connect uses the COM port and serial mode, or the TCP address and port, that the search
        // wrote into the working copy.
        FillComPortList(QStringLiteral("COM%1").arg(m_settings.comPort));
        SelectSerialMode(m_settings.serialMode);
        btnComConnectClick();
    } else {
        m_pages->edTcpIP->setText(m_settings.tcpAddress);
        m_pages->edTcpPort->setText(QString::number(m_settings.tcpPort));
        btnTcpConnectClick();
    }
}

void TfrmQX440NT::SelectSerialMode(const QString &mode)
{
    // A search may find a controller in a mode the list does not offer
    // (460800, 921600); the list then offers it, so that Connect uses it.
    QComboBox *list = m_pages->cbxBaudRate;
    if (list->findText(mode) < 0)
        list->addItem(mode);
    list->setCurrentIndex(list->findText(mode));
}

// ---- page and list changes ---------------------------------------------------

void TfrmQX440NT::pcConnectionChange()
{
    // Changes made before start-up has finished are ignored.
    if (!m_startupDone)
        return;
    Link().CloseLink();
    // A TCP attempt of the page left behind is over.
    m_tcpTagged = false;
    tmrConnect.stop();
    pnlMain->setEnabled(true);
    SetConnectionControlsEnabled(true);
    m_functions->SetGroupAEnabled(false);
    m_functions->SetGroupBEnabled(false);
    ClearStatus();
    // The start page is the one of the last successful connection, saved
    // with its settings; looking at another page does not change it.
}

void TfrmQX440NT::cbxComPortChange()
{
    if (!m_startupDone)
        return;
    Link().CloseLink();
    // The remembered port is reset and the identification dropped, so the next Connect starts from
    // the newly chosen entry.
    m_settings.comPort = 0;
    Link().SetDeviceIdentified(false);
    ClearStatus();
    m_functions->SetGroupAEnabled(false);
    m_functions->SetGroupBEnabled(false);
}

void TfrmQX440NT::cbxBaudRateChange()
{
    if (!m_startupDone)
        return;
    // A new serial mode closes the link and drops the identification, so the next exchange needs a
    // new Connect.
    Link().CloseLink();
    Link().SetDeviceIdentified(false);
    ClearStatus();
    m_functions->SetGroupAEnabled(false);
    m_functions->SetGroupBEnabled(false);
}

} // namespace doralix
