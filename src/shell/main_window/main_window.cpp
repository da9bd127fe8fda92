/*
 * TfrmQX440NT assembles the connection pages, the function area, a hidden trace panel and a
 * three-panel status bar with a blinking indicator. It connects every button, timer and DeviceLink
 * signal to its handlers. Start-up runs in two stages: the first showEvent restores the stored
 * start page and values and starts tmrClock. The clock's first tick then fills the page values,
 * may connect on its own and enables the controls; each later tick refreshes the computer's time
 * and keeps an idle TCP link alive. Link signals decide what the status bar and indicator show,
 * and ForgetController clears the identity and disables both function groups. The height follows
 * the content until the user resizes the window.
 */
#include "shell/main_window/main_window.h"

#include "link/answer_watch.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/serial_port_directory.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/clock/device_clock.h"
#include "shell/clock/number_text.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/click_surface.h"
#include "shell/main_window/connection_pages.h"
#include "shell/main_window/function_area.h"
#include "shell/progress/circle_indicator.h"
#include "shell/progress/progress_window.h"
#include "shell/startup/program_start.h"
#include "shell/trace/trace_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace doralix {

namespace {
constexpr char kTitleDate[] = " [2015-11-26] ";
// The last panel takes what is left of the bar, so it is never cut off
// however wide the window is.
constexpr int kStatusPanelWidths[] = {30, 300};

// A status bar panel as high with no text as with a line of it, so the bar
// (and the window that fits its content) keeps its height as texts come and go.
class StatusPanel : public QLabel
{
public:
    using QLabel::QLabel;
    // Both size hints pass through WithLineHeight, so an empty panel reserves the same height as a
    // filled one.
    QSize sizeHint() const override { return WithLineHeight(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return WithLineHeight(QLabel::minimumSizeHint()); }

private:
    // Measures a sample line that mixes Latin letters with a CJK character and adds the frame on
    // both sides. For example, a 16-pixel line with a 1-pixel frame gives at least 18 pixels.
    QSize WithLineHeight(QSize size) const
    {
        // Latin and Chinese, as the texts of every language may mix them.
        const QRect line = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignVCenter,
                                                      QStringLiteral("Ag\u4e2d"));
        // The height is only ever raised, never lowered, and the width is left as QLabel computed
        // it.
        size.setHeight(qMax(size.height(), line.height() + 2 * frameWidth()));
        return size;
    }
};
} // namespace

// pnlMain stacks the pages above the function area, which gets the stretch. The trace panel sits
// to its right and starts hidden. The timers are named and given intervals but not started;
// tmrClock starts only in RestoreSettingsAtShow.
TfrmQX440NT::TfrmQX440NT(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmQX440NT"));
    // The wait cursor stays until the clock's first tick has finished start-up.
    SetBusyCursor(true);

    pnlMain = new ClickSurface(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    m_pages = new ConnectionPages(pnlMain);
    m_functions = new FunctionArea(pnlMain);
    auto *mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->addWidget(m_pages);
    mainLayout->addWidget(m_functions, 1);

    m_trace = new TracePanel(this);
    m_trace->hide();

    auto *central = new QWidget(this);
    auto *centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(pnlMain, 1);
    centralLayout->addWidget(m_trace);
    setCentralWidget(central);

    BuildStatusBar();

    tmrClock.setObjectName(QStringLiteral("tmrClock"));
    tmrScan.setObjectName(QStringLiteral("tmrScan"));
    tmrScan.setInterval(kScanBlinkMs);
    tmrConnect.setObjectName(QStringLiteral("tmrConnect"));
    tmrConnect.setInterval(kConnectTimerMs);
    tmrComList.setObjectName(QStringLiteral("tmrComList"));
    tmrComList.setInterval(kComListPollMs);

    // No controller counts as identified before any control or signal is wired.
    Link().SetDeviceIdentified(false);
    m_process = new TfrmProcess(this);
    m_process->hide();

    WireControls();
    // The pages and buttons become usable on the clock's first tick.
    pnlMain->setEnabled(false);
    SetConnectionControlsEnabled(false);
    // The width is fixed first, then the height is fitted to the content, and the window is
    // centred on the primary screen.
    resize(kInitialWindowWidth, height());
    FitHeightToContent();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmQX440NT::~TfrmQX440NT()
{
    // Timers and link signals must not reach a window that is going.
    tmrClock.stop();
    tmrScan.stop();
    tmrConnect.stop();
    tmrComList.stop();
    Link().disconnect(this);
    // Pops the override cursor only if this window pushed one and has not yet removed it.
    SetBusyCursor(false);
}

// The mark panel and the status panel get fixed widths; the spare panel takes the rest of the bar
// with stretch 1. The indicator is a child of the bar outside its layout, so PlaceIndicator
// positions it.
void TfrmQX440NT::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatus"));
    bar->setSizeGripEnabled(false);
    m_statusMark = new StatusPanel(bar);
    m_statusMark->setObjectName(QStringLiteral("lblStatusMark"));
    m_status = new StatusPanel(bar);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_statusSpare = new StatusPanel(bar);
    m_statusSpare->setObjectName(QStringLiteral("lblStatusSpare"));
    QLabel *panels[] = {m_statusMark, m_status, m_statusSpare};
    // Panels 0 and 1 are fixed at 30 and 300 with stretch 0; only panel 2 stretches.
    for (int i = 0; i < 3; ++i) {
        if (i < 2)
            panels[i]->setFixedWidth(kStatusPanelWidths[i]);
        panels[i]->setFrameShape(QFrame::Panel);
        panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels[i], i < 2 ? 0 : 1);
    }
    // The status panel grows with a longer text ("Communication Error!" and why).
    m_status->setMinimumWidth(kStatusPanelWidths[1]);
    // setFixedWidth had also capped the maximum at 300; this lifts the cap while the minimum stays
    // at 300.
    m_status->setMaximumWidth(QWIDGETSIZE_MAX);
    // Hidden until a connection result gives it a colour.
    m_indicator = new BlinkingIndicator(bar);
    m_indicator->setObjectName(QStringLiteral("shpStatus"));
    m_indicator->hide();
}

// Called on show and on every resize, because the bar's height decides the square's size.
void TfrmQX440NT::PlaceIndicator()
{
    // 3 pixels from the left, the bar's height less 6, square, centred.
    const QStatusBar *bar = statusBar();
    // Example: a 22-pixel bar gives a side of 16 and a top of (22 − 16) / 2 + 1 = 4. The side
    // never drops below 4.
    const int side = qMax(4, bar->height() - 6);
    m_indicator->setGeometry(3, (bar->height() - side) / 2 + 1, side, side);
    m_indicator->raise();
}

// Connects the buttons of both areas, the timers, the link signals and the free-surface clicks to
// their handlers. This must happen once, before any timer starts.
void TfrmQX440NT::WireControls()
{
    ConnectionPages *p = m_pages;
    FunctionArea *f = m_functions;
    connect(p->btnComConnect, &QPushButton::clicked, this, &TfrmQX440NT::btnComConnectClick);
    connect(p->btnTcpConnect, &QPushButton::clicked, this, &TfrmQX440NT::btnTcpConnectClick);
    connect(p->btnUdpConnect, &QPushButton::clicked, this, &TfrmQX440NT::btnUdpConnectClick);
    connect(p->btnComSearch, &QPushButton::clicked, this, [this] { RunSearch(ConnectionPage::Com); });
    connect(p->btnTcpSearch, &QPushButton::clicked, this, [this] { RunSearch(ConnectionPage::Tcp); });
    connect(p->btnBaudToggle, &QPushButton::clicked, this, &TfrmQX440NT::ToggleBaudSelection);
    connect(p, &QTabWidget::currentChanged, this, &TfrmQX440NT::pcConnectionChange);
    // Only the user's choices count as changes; the window's own selections do not.
    connect(p->cbxComPort, &QComboBox::activated, this, &TfrmQX440NT::cbxComPortChange);
    connect(p->cbxBaudRate, &QComboBox::activated, this, &TfrmQX440NT::cbxBaudRateChange);

    connect(f->btnGet, &QPushButton::clicked, this, &TfrmQX440NT::ReadDeviceClock);
    connect(f->btnSyn, &QPushButton::clicked, this, &TfrmQX440NT::SetDeviceClock);
    connect(f->btnSetID, &QPushButton::clicked, this, &TfrmQX440NT::SetDeviceAddress);
    connect(f->btnLoopTest, &QPushButton::clicked, this, &TfrmQX440NT::LoopTest);
    connect(f->btnReboot, &QPushButton::clicked, this, &TfrmQX440NT::RebootController);
    connect(f->btnInitial, &QPushButton::clicked, this, &TfrmQX440NT::InitialiseController);
    connect(f->btn115200, &QPushButton::clicked, this, &TfrmQX440NT::SetSerialSpeed115200);
    connect(f->btn19200, &QPushButton::clicked, this, &TfrmQX440NT::SetSerialSpeed19200);
    // Exit goes through close(), so closeEvent can refuse it while a connection attempt or scan is
    // running.
    connect(f->btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(f->btnParameter, &QPushButton::clicked, this, &TfrmQX440NT::ParameterWindowRequested);
    connect(f->btnCardData, &QPushButton::clicked, this, &TfrmQX440NT::CardWindowRequested);
    // Backup and Restore share one signal; the flag is true for Restore.
    connect(f->btnAllBackup, &QPushButton::clicked, this, [this] { emit AllBackupRequested(false); });
    connect(f->btnAllRestore, &QPushButton::clicked, this, [this] { emit AllBackupRequested(true); });
    connect(f->btnEnglish, &QPushButton::clicked, this, [] { SelectLanguage(kEnglish); });
    connect(f->btnTChinese, &QPushButton::clicked, this, [] { SelectLanguage(kTraditionalChinese); });
    connect(f->btnSChinese, &QPushButton::clicked, this, [] { SelectLanguage(kSimplifiedChinese); });
    // After a language change the font and all texts are reapplied. The connect hint is shown
    // again only if it was still the status, so it appears in the new language.
    connect(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged, this, [this] {
        ApplyLanguageFont(this);
        ApplyMainTexts();
        if (m_hintShown)
            ShowConnectHint();
    });

    connect(&tmrClock, &QTimer::timeout, this, &TfrmQX440NT::tmrClockTimer);
    connect(&tmrScan, &QTimer::timeout, this, &TfrmQX440NT::tmrScanTimer);
    connect(&tmrConnect, &QTimer::timeout, this, &TfrmQX440NT::tmrConnectTimer);
    connect(&tmrComList, &QTimer::timeout, this, &TfrmQX440NT::tmrComListTimer);

    // The connection is identified from the event loop, not inside the
    // socket's own signal.
    connect(&Link(), &DeviceLink::TcpConnected, this, &TfrmQX440NT::TcpClientConnect, Qt::QueuedConnection);
    // A disconnect and a socket error are handled alike.
    connect(&Link(), &DeviceLink::TcpDisconnected, this, &TfrmQX440NT::TcpClientLost);
    connect(&Link(), &DeviceLink::TcpError, this, &TfrmQX440NT::TcpClientLost);
    // Only the result code of each exchange matters to the status; the request, reply and time are
    // dropped.
    connect(&Link(), &DeviceLink::Exchanged, this,
            [this](const QByteArray &, const QByteArray &, int result, qint64) { ExchangeSeen(result); });
    connect(&Link(), &DeviceLink::TransportReplaced, this, &TfrmQX440NT::LinkReplaced);

    connect(pnlMain, &ClickSurface::FreeSurfaceClicked, this, &TfrmQX440NT::FreeSurfaceClicked);
}

// The window title is the translated program title with kTitleDate appended.
void TfrmQX440NT::ApplyMainTexts()
{
    SetApplicationTitle(Text(text::kProgramTitle));
    setWindowTitle(Text(text::kProgramTitle) + QLatin1String(kTitleDate));
    m_pages->ApplyTexts();
    m_functions->ApplyTexts();
}

// ---- start-up --------------------------------------------------------------

void TfrmQX440NT::showEvent(QShowEvent *event)
{
    // The indicator is placed on every show, but the settings are restored only on the first one.
    QMainWindow::showEvent(event);
    PlaceIndicator();
    if (!m_shown) {
        m_shown = true;
        RestoreSettingsAtShow();
    }
}

// Restores the stored start page and start values once the window is on screen, then starts the
// clock whose first tick finishes start-up.
void TfrmQX440NT::RestoreSettingsAtShow()
{
    const QPointer<TfrmQX440NT> alive(this);
    // Pumping events may close and delete the window, so the QPointer is checked before any member
    // is touched.
    PumpEvents();
    if (!alive)
        return;
    m_settings = ConnectionSettings{};
    m_settings.startPage = ReadStartPage();
    m_pages->ShowPage(m_settings.startPage);
    // The UDP local port gets the default port until the first tick writes the stored value.
    m_pages->edUdpLocalPort->setText(QString::number(kDefaultNetworkPort));

    const StartValues start = ReadStartValues(m_settings.startPage);
    m_settings = start.connection;
    SetLanguageIndex(start.languageIndex);
    if (start.deviceId)
        ShowDeviceId(start.deviceId->toLatin1());

    const QStringList ports = SerialPortDirectory::ComPortNames();
    m_pages->cbxComPort->clear();
    m_pages->cbxComPort->addItems(ports);
    // The first port is selected, or none (−1) if no ports were found.
    m_pages->cbxComPort->setCurrentIndex(ports.isEmpty() ? -1 : 0);

    ApplyLanguageFont(this);
    ApplyMainTexts();
    FitHeightToContent();
    // The first tick comes after kClockFirstTickMs; the tick itself switches to kClockTickMs.
    tmrClock.start(kClockFirstTickMs);
}

// Reads back the COM port names as the list shows them, so PageValuesForFirstTick can map the
// stored settings to list indexes and edit texts.
void TfrmQX440NT::RestoreSettingsFirstTick()
{
    QStringList ports;
    for (int i = 0; i < m_pages->cbxComPort->count(); ++i)
        ports << m_pages->cbxComPort->itemText(i);
    const ConnectionPageValues values = PageValuesForFirstTick(m_settings, ports, SerialModeEntries());
    m_pages->cbxComPort->setCurrentIndex(values.comPortIndex);
    m_pages->cbxBaudRate->setCurrentIndex(values.serialModeIndex);
    m_pages->edTcpIP->setText(values.tcpAddress);
    m_pages->edTcpPort->setText(values.tcpPort);
    m_pages->edUdpIP->setText(values.udpAddress);
    m_pages->edUdpDestPort->setText(values.udpDestinationPort);
    m_pages->edUdpLocalPort->setText(values.udpLocalPort);
}

// The first tick runs start-up once; every tick then shows the computer's time and checks the
// keep-alive.
void TfrmQX440NT::tmrClockTimer()
{
    const QPointer<TfrmQX440NT> alive(this);
    if (!m_startupDone) {
        // Centres vertically on the current screen and keeps x. Example: an area with top 0 and
        // height 1040 and a 600-pixel frame gives y = 220.
        if (const QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(x(), area.top() + (area.height() - frameGeometry().height()) / 2);
        }
        m_startupDone = true;
        tmrClock.setInterval(kClockTickMs);
        SetBusyCursor(true);
        Link().SetDeviceIdentified(false);
        ClearIdentity();
        ShowDeviceId(DeviceIdFromEdit(m_pages->ActivePage()));
        RestoreSettingsFirstTick();

        // Only a UDP start with a stored destination port above 0, or a COM start with a stored
        // port above 0, connects on its own. A TCP start, or one without a stored port, shows the
        // hint.
        if (m_settings.startPage == ConnectionPage::Udp && m_settings.udpDestinationPort > 0)
            btnUdpConnectClick();
        else if (m_settings.startPage == ConnectionPage::Com && m_settings.comPort > 0)
            btnComConnectClick();
        else
            ShowConnectHint();
        // A connect handler may have let the window be destroyed, so nothing after this runs on a
        // dead window.
        if (!alive)
            return;
        pnlMain->setEnabled(true);
        // The UDP page's Connect as well: a start on that page without a
        // stored port waits for the user, who must be able to connect.
        SetConnectionControlsEnabled(true);
        SetBusyCursor(false);
        tmrComList.start();
    }
    // Each tick also refreshes the computer's time panel, after start-up as well.
    m_functions->pnlSystemTime->setText(FormatClock(QDateTime::currentDateTime()));
    KeepAlive();
}

// Keeps an idle TCP connection in use by reading the device clock.
void TfrmQX440NT::KeepAlive()
{
    DeviceLink &link = Link();
    // Not while another command or a connection attempt is running: the
    // exchange would be refused as busy and the clock read taken as failed.
    if (!link.DeviceIdentified() || m_connecting || link.IsBusy() || m_pages->ActivePage() != ConnectionPage::Tcp
        || !link.IsTcpActive())
        return;
    // secsTo counts whole seconds and the test is strict. With an idle limit of 30, the read
    // happens once 31 seconds have passed since the last TCP activity.
    if (link.LastTcpActivity().secsTo(QDateTime::currentDateTimeUtc()) > Waits().keepAliveIdle.count())
        ReadDeviceClock();
}

void TfrmQX440NT::tmrScanTimer()
{
    m_indicator->Blink();
}

// ---- closing ---------------------------------------------------------------

void TfrmQX440NT::closeEvent(QCloseEvent *event)
{
    // Closing is refused while a connection attempt runs or the scan timer blinks. The user must
    // wait, and Exit does nothing meanwhile.
    if (m_connecting || tmrScan.isActive()) {
        event->ignore();
        return;
    }
    // The link is closed before the timers stop and the progress window is hidden.
    Link().CloseLink();
    tmrScan.stop();
    tmrClock.stop();
    tmrConnect.stop();
    tmrComList.stop();
    m_process->HideProgress();
    event->accept();
}

// ---- connection state shown ----------------------------------------------------

void TfrmQX440NT::ShowConnected(const QString &where)
{
    // The place is kept so that a later good exchange can show the same text again after a loss.
    m_connectedWhere = where;
    m_lostShown = false;
    m_indicator->SetColour(BlinkingIndicator::Blue());
    m_indicator->show();
    SetStatus(Text(text::kCommunicationOk) + where, true);
}

// keepStatus leaves a status the caller has already set. The controller is forgotten in either
// case.
void TfrmQX440NT::ShowConnectFailed(bool prefixed, const QString &detail, bool keepStatus)
{
    m_lostShown = false;
    m_indicator->SetColour(BlinkingIndicator::Red());
    m_indicator->show();
    // An empty detail makes SetCommunicationError take the reason from the link's last result.
    if (!keepStatus)
        SetCommunicationError(prefixed, detail);
    ForgetController();
}

// Turns exchange results into the status shown once a controller is identified.
void TfrmQX440NT::ExchangeSeen(int result)
{
    // The identification judges its own exchanges; without an identified
    // controller there is no connection to report on.
    if (!m_startupDone || ConnectAttemptRunning() || !Link().DeviceIdentified())
        return;
    // A refusal is an answer too: the controller is there.
    if (result == kGoodReply || IsRefusal(result)) {
        // A good reply or a refusal after a shown loss brings back the connected status; otherwise
        // nothing changes.
        if (m_lostShown)
            ShowConnected(m_connectedWhere);
        return;
    }
    // Results that Answered accepts change nothing.
    if (Answered(result))
        return;
    // Everything else shows a loss as red with an unprefixed text; a timeout and a closed link get
    // different texts.
    m_indicator->SetColour(BlinkingIndicator::Red());
    SetStatus(Text(result == kNoReply ? text::kCommunicationLostNoReply : text::kCommunicationLostClosed), false);
    m_lostShown = true;
}

// Runs when the link's transport is replaced, and acts only if the link is no longer open.
void TfrmQX440NT::LinkReplaced()
{
    // A closed link leaves nothing identified: no old serial number,
    // version or clock stays on screen, no command stays offered.
    if (!m_startupDone || ConnectAttemptRunning() || Link().IsOpen())
        return;
    // Clears the loss flag, so no later exchange brings back an old connected status.
    m_lostShown = false;
    // Not connected: no colour claims otherwise (a failure shows red after this).
    m_indicator->hide();
    ForgetController();
}

// The flag is set after SetStatus, which clears it.
void TfrmQX440NT::ShowConnectHint()
{
    SetStatus(Text(text::kHowToConnect), false);
    // A language change re-shows the hint only while this flag is set.
    m_hintShown = true;
}

// Refreshes the COM port list every kComListPollMs while no connection uses it.
void TfrmQX440NT::tmrComListTimer()
{
    // Serial adapters come and go; the list follows while nothing uses it.
    QComboBox *list = m_pages->cbxComPort;
    if (m_connecting || ConnectAttemptRunning() || Link().IsOpen() || Link().DeviceIdentified() || Link().IsBusy()
        || list->view()->isVisible())
        return;
    // The check is skipped while the drop-down is open, so the list never changes under the user's
    // pointer.
    const QStringList names = SerialPortDirectory::ComPortNames();
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // Any difference in names or order refills the list, passing the current text so the selection
    // can be kept.
    if (names != shown)
        FillComPortList(list->currentText());
}

// ---- status and state helpers ------------------------------------------------

void TfrmQX440NT::SetStatus(const QString &text, bool prefixed)
{
    // Texts of the connect actions start with an ideographic space.
    m_status->setText(prefixed ? QString(QChar(0x3000)) + text : text);
    // A long text takes the room of the empty panel beside it; the tooltip
    // holds it whole should even that not be enough.
    m_statusSpare->setVisible(m_status->sizeHint().width() <= kStatusPanelWidths[1]);
    // The tooltip holds the text without the ideographic-space prefix.
    m_status->setToolTip(text);
    // Any other status replaces the hint, so a language change must not bring the hint back over
    // it.
    m_hintShown = false;
}

// A given detail wins over the link's last result; two spaces separate it from the error text.
void TfrmQX440NT::SetCommunicationError(bool prefixed, const QString &detail)
{
    const QString why = !detail.isEmpty() ? detail : ResultReason(Link().LastResult());
    SetStatus(Text(text::kCommunicationError) + QStringLiteral("  ") + why, prefixed);
}

// Also clears the status tooltip and the hint flag.
void TfrmQX440NT::ClearStatus()
{
    m_statusMark->clear();
    m_status->clear();
    m_status->setToolTip(QString());
    m_hintShown = false;
    // With the status empty, the spare panel shows again.
    m_statusSpare->show();
}

// The flag keeps pushes and pops of the override cursor paired. The constructor and the first tick
// both ask for busy, but only one cursor is pushed.
void TfrmQX440NT::SetBusyCursor(bool busy)
{
    // A repeated request for the same state changes nothing.
    if (busy == m_cursorBusy)
        return;
    m_cursorBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Covers the Connect and Search buttons of all three pages together.
void TfrmQX440NT::SetConnectionControlsEnabled(bool enabled)
{
    for (QPushButton *b : {m_pages->btnComConnect, m_pages->btnTcpConnect, m_pages->btnUdpConnect,
                           m_pages->btnComSearch, m_pages->btnTcpSearch, m_pages->btnUdpSearch})
        b->setEnabled(enabled);
}

// Group A needs both a valid serial number and a valid version.
void TfrmQX440NT::UpdateGroupA()
{
    m_functions->SetGroupAEnabled(m_facts.serialNumberValid && m_facts.versionValid);
}

void TfrmQX440NT::ForgetController()
{
    ClearIdentity();
    m_functions->SetGroupAEnabled(false);
    m_functions->SetGroupBEnabled(false);
}

// Resets the stored controller facts, the identity placeholders and the device time. The
// computer's time panel is left as it is.
void TfrmQX440NT::ClearIdentity()
{
    m_facts = ControllerFacts{};
    m_functions->ResetIdentityPanels();
    m_functions->pnlDeviceTime->clear();
}

QByteArray TfrmQX440NT::DeviceIdFromEdit(ConnectionPage page)
{
    return AddressFromText(m_pages->AddressEdit(page)->text());
}

QLineEdit *TfrmQX440NT::ActiveAddressEdit() const
{
    return m_pages->AddressEdit(m_pages->ActivePage());
}

// Makes the id the link's current device id and mirrors it on all three pages, so switching pages
// keeps the same address.
void TfrmQX440NT::ShowDeviceId(const QByteArray &id, bool includeSetId)
{
    Link().SetCurrentDeviceId(id);
    const QString text = QString::fromLatin1(id);
    m_pages->edComDeviceID->setText(text);
    m_pages->edTcpDeviceID->setText(text);
    m_pages->edUdpDeviceID->setText(text);
    // The Set-ID edit changes only when the caller asks for it.
    if (includeSetId)
        m_functions->edSetID->setText(text);
}

// Success shows "OK!" as information; failure shows "Error!" with the detail as a warning.
void TfrmQX440NT::ShowResult(bool ok, const QString &detail)
{
    ShowMessage(this, Text(text::kSystemMessage), ok ? QStringLiteral("OK!") : WithDetail(QStringLiteral("Error!"), detail),
                ok ? QMessageBox::Information : QMessageBox::Warning);
}

// ---- test area -------------------------------------------------------------

void TfrmQX440NT::FreeSurfaceClicked()
{
    ++m_testClicks;
    // For example, with a count of 5 the first four clicks do nothing and the fifth shows the
    // panel.
    if (m_testClicks >= kTestAreaClicks) {
        if (m_trace->isHidden())
            SetTestAreaVisible(true);
    } else if (!m_trace->isHidden()) {
        SetTestAreaVisible(false);
    }
}

// Each change of visibility also resets the click count.
void TfrmQX440NT::SetTestAreaVisible(bool visible)
{
    m_testClicks = 0;
    if (visible) {
        // The trace panel gets the width the test-area window has beyond the main panel.
        m_trace->setFixedWidth(kTestAreaWindowWidth - kMainPanelWidthWithTestArea);
        m_trace->show();
        resize(kTestAreaWindowWidth, height());
    } else {
        // Hiding shrinks the window to the plain width and centres it again.
        m_trace->hide();
        // The layouts must forget the panel's width before the window shrinks.
        centralWidget()->layout()->activate();
        layout()->activate();
        resize(kPlainWindowWidth, height());
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

// Activating the layout first makes the size hints current before they are read.
void TfrmQX440NT::FitHeightToContent()
{
    if (QLayout *top = layout())
        top->activate();
    // The height is the larger of the size hint and the minimum size hint; the width stays as it
    // is.
    resize(width(), qMax(sizeHint().height(), minimumSizeHint().height()));
    // The fitted height is remembered, so resizeEvent can tell a user's resize from this one.
    m_fittedHeight = height();
}

// The base class handles the event first; the refit comes after.
bool TfrmQX440NT::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // Content that grows or shrinks (the Set-ID group, another language)
    // takes the window with it, unless the user chose a height.
    if (event->type() == QEvent::LayoutRequest && !m_userChoseHeight)
        FitHeightToContent();
    // The base class's answer is returned unchanged.
    return handled;
}

// Detects a height the user chose, then keeps the trace panel and indicator in step with the new
// size.
void TfrmQX440NT::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Resizes from the window system that are not ours come from the user.
    if (event->spontaneous() && m_fittedHeight > 0 && height() != m_fittedHeight)
        m_userChoseHeight = true;
    // The trace panel takes the width beyond the main panel, never less than 0.
    if (!m_trace->isHidden())
        m_trace->setFixedWidth(qMax(0, width() - kMainPanelWidthWithTestArea));
    // The bar's height may have changed, so the indicator is placed again.
    PlaceIndicator();
}

} // namespace doralix
