#pragma once
// TfrmQX440NT: the program's main window. The user picks a transport on one
// of three connection pages, connects, and the window identifies the
// controller, shows its clock next to the PC's and offers the maintenance
// commands. The pages, the function area, the status indicator, the test
// area and the identification steps are separate pieces; this class holds
// the window's state and wires them together.

#include "shell/clock/maintenance_commands.h"
#include "shell/identification/controller_identification.h"
#include "shell/settings/connection_settings.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QLabel;
class QLineEdit;

namespace doralix {

class BlinkingIndicator;
class ClickSurface;
class ConnectionPages;
class FunctionArea;
class TfrmProcess;
class TracePanel;

inline constexpr int kClockFirstTickMs = 1;
inline constexpr int kClockTickMs = 900;
inline constexpr int kScanBlinkMs = 100;
inline constexpr int kConnectTimerMs = 200;
// How often the COM port list looks for serial adapters plugged in or removed.
inline constexpr int kComListPollMs = 2000;
inline constexpr int kTestAreaClicks = 15;
// Widths; the window is as high as its content (FitHeightToContent).
inline constexpr int kInitialWindowWidth = 540;
inline constexpr int kTestAreaWindowWidth = 900;
inline constexpr int kPlainWindowWidth = 491;
inline constexpr int kMainPanelWidthWithTestArea = 470;

class TfrmQX440NT : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmQX440NT(QWidget *parent = nullptr);
    ~TfrmQX440NT() override;

    // Identification sequences of the three transports (the TCP one runs when
    // the connection is up).
    bool IdentifyOverSerial();
    void IdentifyOverTcp();
    bool IdentifyOverUdp();

    // The clock and maintenance commands of the function area.
    void ReadDeviceClock();
    void SetDeviceClock();
    void SetDeviceAddress();
    void LoopTest();
    void RebootController();
    void InitialiseController();
    void SetSerialSpeed115200();
    void SetSerialSpeed19200();
    void ToggleBaudSelection();

    // Stores the connection values of the page shown.
    void SaveConnectionSettings();
    void ApplyMainTexts();

    // The working copy of the connection values; a search dialog writes the
    // controller it found here (COM port, serial mode, TCP address and port).
    ConnectionSettings &WorkingCopy() { return m_settings; }
    bool SearchFound = false;

    TfrmProcess *ProgressWindow() const { return m_process; }
    // Runs before the controller is re-initialised (the snapshot of its
    // parameters attaches here); the re-initialise goes ahead only when it
    // returns true. `note` receives a line for the status bar.
    using InitialiseGuard = std::function<bool(QString *note)>;
    void SetInitialiseGuard(InitialiseGuard guard) { m_initialiseGuard = std::move(guard); }
    bool IsConnecting() const { return m_connecting; }
    const ControllerFacts &Facts() const { return m_facts; }

signals:
    // The Parameter, Card Data, All Backup and All Restore buttons; the
    // windows they open attach here.
    void ParameterWindowRequested();
    void CardWindowRequested();
    void AllBackupRequested(bool restore);
    // The COM and TCP Search buttons, with the link closed. The search
    // dialogs attach here; one that finds a controller sets SearchFound, the
    // working copy's COM port and serial mode or TCP address and port, and
    // CurrentDeviceId, and the window then connects to it.
    void ComSearchRequested();
    void TcpSearchRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Makes the window exactly as high as its content needs: no empty
    // space below the buttons, nothing cut off.
    void FitHeightToContent();
    class IdentificationView;
    friend class IdentificationView;

    // Construction
    void BuildStatusBar();
    void WireControls();
    void PlaceIndicator();

    // Start-up and timers
    void RestoreSettingsAtShow();
    void RestoreSettingsFirstTick();
    void tmrClockTimer();
    void tmrScanTimer();
    void tmrConnectTimer();
    void tmrComListTimer();
    void KeepAlive();

    // Connecting
    void btnComConnectClick();
    void btnTcpConnectClick();
    void btnUdpConnectClick();
    // The first steps of every Connect; UDP keeps the Set-ID group and serial-number edits.
    void BeginConnecting(bool udp);
    void TcpClientConnect();
    void TcpClientLost();
    void pcConnectionChange();
    void cbxComPortChange();
    void cbxBaudRateChange();
    void FillComPortList(const QString &select);
    void NormaliseTcpEdits();
    void FinishConnecting();
    void RunSearch(ConnectionPage page);
    void SelectSerialMode(const QString &mode);

    // Connection state shown: the indicator and status follow every exchange
    // with an identified controller, and the identity goes with the link.
    void ExchangeSeen(int result);
    void LinkReplaced();
    void ShowConnected(const QString &where);
    // Red indicator, "Communication Error!" with why (see
    // SetCommunicationError; `keepStatus`: a reason already shown stays),
    // identity cleared, groups A and B disabled.
    void ShowConnectFailed(bool prefixed, const QString &detail = QString(), bool keepStatus = false);
    void ShowConnectHint();
    // A connection attempt is under way (its scan timer blinks the indicator).
    bool ConnectAttemptRunning() const { return tmrScan.isActive(); }

    // State helpers
    void SetStatus(const QString &text, bool prefixed);
    // "Communication Error!" and, after it, why: `detail`, or what the link
    // last failed at (a port that could not be opened, a refused
    // connection, a controller that did not reply).
    void SetCommunicationError(bool prefixed, const QString &detail = QString());
    void ClearStatus();
    void SetBusyCursor(bool busy);
    void SetConnectionControlsEnabled(bool enabled);
    void UpdateGroupA();
    void ClearIdentity();
    // No controller any more: identity cleared, groups A and B disabled.
    void ForgetController();
    QByteArray DeviceIdFromEdit(ConnectionPage page);
    void ShowDeviceId(const QByteArray &id, bool includeSetId = true);
    QLineEdit *ActiveAddressEdit() const;
    // The common frame of the clock and maintenance commands; `action`
    // runs only for an identified controller whose link is usable.
    enum class FrameOutcome { NotIdentified, LinkUnusable, Ran };
    FrameOutcome RunCommandFrame(const std::function<void()> &action);
    // Reboot or initialise, then close the link and reset the panels.
    void RestartAndDisconnect(RestartKind kind);
    void ReturnToNotConnected();
    // "OK!", or "Error!" with `detail` on a line of its own.
    void ShowResult(bool ok, const QString &detail = QString());
    void FreeSurfaceClicked();
    void SetTestAreaVisible(bool visible);

    ConnectionPages *m_pages = nullptr;
    FunctionArea *m_functions = nullptr;
    ClickSurface *pnlMain = nullptr;
    TracePanel *m_trace = nullptr;
    QLabel *m_statusMark = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_statusSpare = nullptr;
    BlinkingIndicator *m_indicator = nullptr;
    TfrmProcess *m_process = nullptr;
    InitialiseGuard m_initialiseGuard;
    QTimer tmrClock;
    QTimer tmrScan;
    QTimer tmrConnect;
    QTimer tmrComList;

    ConnectionSettings m_settings;
    ControllerFacts m_facts;
    bool m_connecting = false;
    bool m_startupDone = false;
    bool m_shown = false;
    bool m_cursorBusy = false;
    // The status of the identified connection, shown again when the
    // controller answers after a failed exchange.
    QString m_connectedWhere;
    bool m_lostShown = false;
    // The status shows how to connect (and follows the language).
    bool m_hintShown = false;
    // The TCP connection attempt is ours and still under way.
    bool m_tcpTagged = false;
    qint64 m_connectStartMs = 0;
    int m_testClicks = 0;
    // The height the window was last fitted to, and whether the user has
    // since given it another one, which it then keeps.
    int m_fittedHeight = 0;
    bool m_userChoseHeight = false;
};

} // namespace doralix
