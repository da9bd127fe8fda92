// The main window against the virtual controller, headless: identification
// over TCP, UDP and a pseudo-terminal mapped as a COM port (checked through
// what the controller received), the acceptance rules, failures, the
// connection state shown as exchanges succeed or fail, the clock and
// maintenance buttons and their confirmations, the start page, the COM list,
// the test area, closing and the language buttons.

#include "link/command_sender.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/circle_indicator.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;
using namespace doralix::sim;

namespace {

// Every timed wait in this file uses kIdentifyWaitMs as its upper limit.
constexpr int kIdentifyWaitMs = 15000;   // only reached when a test fails
// The one-character prefix on identification results. A refused or lost TCP connection and a
// failed clock read give statuses compared without it.
const QString kPrefix = QString(QChar(0x3000));

// Pairs a virtual controller with a server bound to it. The server is declared after the
// controller, so the controller is constructed before the server takes it. Requests() keeps only
// log entries with direction "request", in the order received.
struct Controller
{
    VirtualController controller;
    SimServer server{controller};

    QStringList Requests() const
    {
        QStringList requests;
        for (const LogEntry &entry : controller.Log())
            if (entry.direction == "request")
                requests << QString::fromLatin1(entry.text);
        return requests;
    }
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identifiesOverTcpAndRestoresAtNextStart();
    void identifiesOverUdpAtStart();
    void udpStartWithoutPortWaitsForUser();
    void identifiesOverPseudoTerminal();
    void rememberedPortThatNoLongerAnswersFallsBackToSelected();
    void serialControllerWhoseClockFailsIsDroppedAtNextGet();
    void acceptsSerialAndVersionByLength_data();
    void acceptsSerialAndVersionByLength();
    void refusedTcpConnectionReportsErrorWithoutPrefix();
    void silentTcpControllerGivesUpAtConnectLimit();
    void keepAliveReadsClockOfIdleTcpLink();
    void droppedTcpConnectionReturnsToNotConnected();
    void indicatorFollowsEveryExchange();
    void clockButtons();
    void loopTest_data();
    void loopTest();
    void rebootWithSilentControllerStillCloses();
    void maintenanceButtons_data();
    void maintenanceButtons();
    void restartAnsweredNoSendsNothing_data();
    void restartAnsweredNoSendsNothing();
    void setIdButton();
    void pageChangeClosesLinkAndClearsIdentity();
    void startPageIsThePageThatConnected();
    void comListFollowsAdapters();
    void listChangesCloseLink_data();
    void listChangesCloseLink();
    void closingWhileConnectingIsRefused();
    void windowDestroyedWhileIdentifying();
    void testAreaTracesExchanges();
    void languageButtonsRelabel();
    void progressWindow();

private:
    void Store(const QString &name, const QVariant &value);
    QVariant Stored(const QString &name);
    Controller &NewController(const QByteArray &address = "0001");
    void PresetUdp(const Controller &c);
    void PresetTcp(const Controller &c);
    TfrmQX440NT *StartWindow();
    void WaitIdle();
    template <typename T> T *Find(const char *name)
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString Status() { return Find<QLabel>("lblStatus")->text(); }
    QColor IndicatorColour() { return Find<BlinkingIndicator>("shpStatus")->Colour(); }
    // No identity of a controller left on screen, no command offered.
    void VerifyIdentityCleared();
    void Click(const char *button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Starts on the UDP page, connected to a fresh controller.
    Controller &StartConnectedOverUdp();

    // Controllers are held through unique_ptr so the references NewController returns stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<Controller>> m_controllers;
    std::unique_ptr<TfrmQX440NT> m_window;
    // Answers queued in buttonAnswers are used in place of real message boxes, and each box asked
    // for is recorded in messages.
    ScriptedDialogs m_dialogs;
    // This directory holds the pseudo-terminal links that the COM tests map to port names.
    QTemporaryDir m_ptyDir;
};

// Each test starts from empty settings, English, a closed link with device id "0001", and fresh
// scripted dialogs, so nothing carries over from the test before.
void MainWindowTest::init()
{
    OpenSettingsStore()->clear();
    SetLanguageIndex(kEnglish);
    Link().CloseLink();
    Link().SetCurrentDeviceId("0001");
    m_dialogs = ScriptedDialogs();
    SetDialogService(&m_dialogs);
}

// The window goes before the link closes, and the controllers and servers are destroyed last,
// after anything that could still send to them.
void MainWindowTest::cleanup()
{
    m_window.reset();
    Link().CloseLink();
    m_controllers.clear();
    SetDialogService(nullptr);
}

void MainWindowTest::Store(const QString &name, const QVariant &value)
{
    OpenSettingsStore()->setValue(name, value);
}

QVariant MainWindowTest::Stored(const QString &name)
{
    return OpenSettingsStore()->value(name);
}

// Copies the controller's default identity and changes only the address, so the serial number and
// version stay at their defaults.
Controller &MainWindowTest::NewController(const QByteArray &address)
{
    m_controllers.push_back(std::make_unique<Controller>());
    Controller &c = *m_controllers.back();
    ControllerIdentity identity = c.controller.State().identity;
    identity.address = address;
    c.controller.SetIdentity(identity);
    return c;
}

// MainActivePage "3" is the UDP page, which connects by itself at start. UdpNo1 is the
// controller's port.
void MainWindowTest::PresetUdp(const Controller &c)
{
    Store(QStringLiteral("MainActivePage"), QStringLiteral("3"));
    Store(QStringLiteral("UdpIP"), QStringLiteral("127.0.0.1"));
    Store(QStringLiteral("UdpNo1"), int(c.server.UdpPort()));
    // Any free local port: tests may run side by side.
    Store(QStringLiteral("UdpNo2"), 0);
}

// MainActivePage "2" is the TCP page, which waits for the Connect button.
void MainWindowTest::PresetTcp(const Controller &c)
{
    Store(QStringLiteral("MainActivePage"), QStringLiteral("2"));
    Store(QStringLiteral("NetIP"), QStringLiteral("127.0.0.1"));
    Store(QStringLiteral("NetNo"), int(c.server.TcpPort()));
}

// Waiting for idle covers any identification that starts automatically when the window opens.
TfrmQX440NT *MainWindowTest::StartWindow()
{
    m_window = std::make_unique<TfrmQX440NT>();
    m_window->show();
    WaitIdle();
    return m_window.get();
}

// The window counts as idle when the main panel is enabled, no connection is running, and the COM
// Connect button is enabled. It fails after kIdentifyWaitMs.
void MainWindowTest::WaitIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(Find<QWidget>("pnlMain")->isEnabled() && !m_window->IsConnecting()
                                 && Find<QPushButton>("btnComConnect")->isEnabled(),
                             kIdentifyWaitMs);
}

// These underscore patterns are what the serial and version panels show with no controller
// identified.
void MainWindowTest::VerifyIdentityCleared()
{
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("________"));
    QCOMPARE(Find<QLabel>("pnlVersion")->text(), QStringLiteral("__.__-__"));
    QCOMPARE(Find<QLabel>("pnlDeviceTime")->text(), QString());
    QVERIFY(!Find<QPushButton>("btnGet")->isEnabled());
    QVERIFY(!Find<QPushButton>("btnParameter")->isEnabled());
    QVERIFY(!Find<QPushButton>("btnInitial")->isEnabled());
}

// qFatal is used instead of QVERIFY because QVERIFY's bare return cannot leave a function that
// returns a reference. The log is cleared so callers see only their own requests.
Controller &MainWindowTest::StartConnectedOverUdp()
{
    Controller &c = NewController();
    if (!c.server.ListenUdp(QHostAddress::LocalHost, 0))
        qFatal("no UDP port");
    PresetUdp(c);
    StartWindow();
    if (!Link().DeviceIdentified())
        qFatal("not connected: %s", qPrintable(Status()));
    c.controller.ClearLog();
    return c;
}

void MainWindowTest::identifiesOverTcpAndRestoresAtNextStart()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenTcp(QHostAddress::LocalHost, 0));
    PresetTcp(c);
    // CommNo 4 is stored so the test can check that a TCP success resets it to 0.
    Store(QStringLiteral("CommNo"), 4);
    StartWindow();
    // A start on the TCP page waits for the user.
    QVERIFY(c.Requests().isEmpty());
    QCOMPARE(Find<QTabWidget>("pcConnection")->currentWidget()->objectName(), QStringLiteral("tsTcp"));

    Click("btnTcpConnect");
    const QString port = QString::number(c.server.TcpPort());
    QTRY_COMPARE_WITH_TIMEOUT(Status(), kPrefix + QStringLiteral("Communication ok.  127.0.0.1:") + port, kIdentifyWaitMs);
    // Over TCP the identification also sends "0000AV" with the serial number, addressed to 0000.
    // The UDP sequence in the next test lacks it.
    QCOMPARE(c.Requests(), (QStringList{QStringLiteral("0001AS"), QStringLiteral("0000AV44000001"),
                                        QStringLiteral("0001DB"), QStringLiteral("0001AF01"), QStringLiteral("0001AB")}));
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
    QCOMPARE(Find<QLabel>("pnlVersion")->text(), QStringLiteral("05.20-01"));
    QCOMPARE(Find<QLineEdit>("edTcpSerial")->text(), QStringLiteral("44000001"));
    // The device time puts three spaces between date and time, as in the "yyyy/MM/dd   HH:mm:ss"
    // format read in clockButtons.
    QVERIFY(Find<QLabel>("pnlDeviceTime")->text().contains(QStringLiteral("   ")));
    QVERIFY(Find<QPushButton>("btnParameter")->isEnabled());
    QVERIFY(Find<QPushButton>("btnGet")->isEnabled());
    QVERIFY(Find<QGroupBox>("grpSetID")->isVisible());
    QCOMPARE(m_window->findChild<BlinkingIndicator *>(QStringLiteral("shpStatus"))->Colour(), BlinkingIndicator::Blue());

    // Saved: the TCP values, the other pages' ports reset.
    QCOMPARE(Stored(QStringLiteral("NetNo")).toInt(), int(c.server.TcpPort()));
    QCOMPARE(Stored(QStringLiteral("NetIP")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(Stored(QStringLiteral("CommNo")).toInt(), 0);
    QCOMPARE(Stored(QStringLiteral("UdpNo1")).toInt(), 0);
    QCOMPARE(Stored(QStringLiteral("DeviceID")).toString(), QStringLiteral("0001"));

    // The next start shows the TCP page with what was saved.
    m_window.reset();
    // The link is shared, so it is closed before the second start. The restart must show the saved
    // values without identifying.
    Link().CloseLink();
    StartWindow();
    QCOMPARE(Find<QTabWidget>("pcConnection")->currentWidget()->objectName(), QStringLiteral("tsTcp"));
    QCOMPARE(Find<QLineEdit>("edTcpIP")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(Find<QLineEdit>("edTcpPort")->text(), port);
    QVERIFY(!Link().DeviceIdentified());
}

void MainWindowTest::identifiesOverUdpAtStart()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenUdp(QHostAddress::LocalHost, 0));
    PresetUdp(c);
    StartWindow();
    const QString port = QString::number(c.server.UdpPort());
    // The UDP page identifies during StartWindow itself, so the status is compared without a
    // retrying wait.
    QCOMPARE(Status(), kPrefix + QStringLiteral("Communication ok.  127.0.0.1:") + port);
    QCOMPARE(c.Requests(), (QStringList{QStringLiteral("0001AS"), QStringLiteral("0001DB"), QStringLiteral("0001AF01"),
                                        QStringLiteral("0001AB")}));
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
    // Over UDP the serial number goes to the panel only.
    QVERIFY(Find<QLineEdit>("edComSerial")->text().isEmpty());
    QVERIFY(Find<QPushButton>("btnCardData")->isEnabled());
    QCOMPARE(Stored(QStringLiteral("UdpNo1")).toInt(), int(c.server.UdpPort()));
    QCOMPARE(Stored(QStringLiteral("NetNo")).toInt(), 0);
    QCOMPARE(Stored(QStringLiteral("UdpNo2")).toInt(), 0);
}

void MainWindowTest::udpStartWithoutPortWaitsForUser()
{
    Store(QStringLiteral("MainActivePage"), QStringLiteral("3"));
    StartWindow();
    auto *pages = Find<QTabWidget>("pcConnection");
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsUdp"));
    QVERIFY(pages->isTabVisible(pages->indexOf(Find<QWidget>("tsUdp"))));
    // With no stored UDP port, the destination field shows 5001 and no link opens.
    QCOMPARE(Find<QLineEdit>("edUdpDestPort")->text(), QStringLiteral("5001"));
    QVERIFY(!Link().IsOpen());
    QVERIFY(Find<QPushButton>("btnUdpConnect")->isEnabled());
}

void MainWindowTest::identifiesOverPseudoTerminal()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    // A controller at 0005 on COM3, no remembered port.
    Controller &c = NewController("0005");
    const QString link = m_ptyDir.filePath(QStringLiteral("com3"));
    QString error;
    QVERIFY2(c.server.OpenPty(link, &error), qPrintable(error));
    // The settings map the name COM3 to the pseudo-terminal link, so COM3 appears in the port
    // list.
    Store(QStringLiteral("SerialPorts/COM3"), link);
    Store(QStringLiteral("MainActivePage"), QStringLiteral("1"));
    StartWindow();
    QVERIFY(c.Requests().isEmpty());

    auto *ports = Find<QComboBox>("cbxComPort");
    ports->setCurrentIndex(ports->findText(QStringLiteral("COM3")));
    QCOMPARE(ports->currentText(), QStringLiteral("COM3"));
    Click("btnComConnect");
    WaitIdle();
    // A COM success names the port by number only, "COM:3", not the device path.
    QCOMPARE(Status(), kPrefix + QStringLiteral("Communication ok.  COM:3"));
    // 0005DB is the link's fence: 0001AS went unanswered, so before another
    // AS goes out the line is shown clean of any late reply to it.
    QCOMPARE(c.Requests(), (QStringList{QStringLiteral("0001AS"), QStringLiteral("0001AS"), QStringLiteral("0000AC"),
                                        QStringLiteral("0005DB"), QStringLiteral("0005AS"), QStringLiteral("0000AV44000001"),
                                        QStringLiteral("0005DB"), QStringLiteral("0005AF01"), QStringLiteral("0005AB")}));
    // The controller was found at 0005 although 0001 was tried first. Both ID fields and the saved
    // DeviceID take the found address.
    QCOMPARE(Find<QLineEdit>("edComDeviceID")->text(), QStringLiteral("0005"));
    QCOMPARE(Find<QLineEdit>("edSetID")->text(), QStringLiteral("0005"));
    QCOMPARE(Stored(QStringLiteral("CommNo")).toInt(), 3);
    QCOMPARE(Stored(QStringLiteral("DeviceID")).toString(), QStringLiteral("0005"));
    QCOMPARE(Stored(QStringLiteral("BaudRate")).toString(), QStringLiteral("19200,e,8,1"));
#endif
}

void MainWindowTest::rememberedPortThatNoLongerAnswersFallsBackToSelected()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    Controller &gone = NewController("0009");   // answers nothing addressed to 0001
    Controller &here = NewController("0001");
    QVERIFY(gone.server.OpenPty(m_ptyDir.filePath(QStringLiteral("com2"))));
    QVERIFY(here.server.OpenPty(m_ptyDir.filePath(QStringLiteral("com3"))));
    // COM2 maps to a controller at 0009, COM3 to one at 0001.
    Store(QStringLiteral("SerialPorts/COM2"), gone.server.PtyLink());
    Store(QStringLiteral("SerialPorts/COM3"), here.server.PtyLink());
    // Remembered COM2; started on the TCP page so that nothing connects by itself.
    Store(QStringLiteral("CommNo"), 2);
    Store(QStringLiteral("MainActivePage"), QStringLiteral("2"));
    StartWindow();
    auto *pages = Find<QTabWidget>("pcConnection");
    pages->setCurrentWidget(Find<QWidget>("tsCom"));
    auto *ports = Find<QComboBox>("cbxComPort");
    // The list opens on the remembered COM2 before the user picks COM3.
    QCOMPARE(ports->currentText(), QStringLiteral("COM2"));
    ports->setCurrentIndex(ports->findText(QStringLiteral("COM3")));

    Click("btnComConnect");
    WaitIdle();
    QCOMPARE(Status(), kPrefix + QStringLiteral("Communication ok.  COM:3"));
    // COM2 received exactly two unanswered 0001AS requests, and COM3's first request was 0001AS.
    // After the COM3 success, the saved settings name COM3 and the COM page "1".
    QCOMPARE(gone.Requests(), (QStringList{QStringLiteral("0001AS"), QStringLiteral("0001AS")}));
    QCOMPARE(here.Requests().value(0), QStringLiteral("0001AS"));
    QCOMPARE(Stored(QStringLiteral("CommNo")).toInt(), 3);
    QCOMPARE(Stored(QStringLiteral("MainActivePage")).toString(), QStringLiteral("1"));
#endif
}

void MainWindowTest::serialControllerWhoseClockFailsIsDroppedAtNextGet()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    Controller &c = NewController();
    QVERIFY(c.server.OpenPty(m_ptyDir.filePath(QStringLiteral("com3"))));
    Store(QStringLiteral("SerialPorts/COM3"), c.server.PtyLink());
    Store(QStringLiteral("CommNo"), 3);
    FaultOptions faults;
    // Every AB (clock read) is refused with code A, so the identification's last step fails.
    faults.refusals.insert("AB", 'A');
    c.server.SetFaults(faults);
    StartWindow();
    // On a serial line the controller counts as identified although the
    // failed clock read closed the port.
    QCOMPARE(Status(), kPrefix + QStringLiteral("Communication ok.  COM:3"));
    QVERIFY(Link().DeviceIdentified());
    QVERIFY(!Link().IsOpen());
    QVERIFY(Find<QPushButton>("btnGet")->isEnabled());

    // The log is cleared so the check below proves that Get sent nothing at all over the closed
    // port.
    c.controller.ClearLog();
    Click("btnGet");
    QVERIFY(c.Requests().isEmpty());
    QVERIFY(!Link().DeviceIdentified());
    QVERIFY(!Find<QPushButton>("btnGet")->isEnabled());
    QVERIFY(!Find<QPushButton>("btnParameter")->isEnabled());
    // Get finds no open connection and drops the identity. The status carries no prefix and the
    // indicator turns red.
    QCOMPARE(Status(), QStringLiteral("Communication Error!  no connection is open"));
    QCOMPARE(m_window->findChild<BlinkingIndicator *>(QStringLiteral("shpStatus"))->Colour(), BlinkingIndicator::Red());
#endif
}

// A serial number or version of 7 characters makes identification fail. Values of 8 or 9
// characters are accepted, and the 9-character row shows the full serial on the panel.
void MainWindowTest::acceptsSerialAndVersionByLength_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("identified");
    QTest::newRow("8 and 8") << QByteArray("44000001") << QByteArray("05.20-01") << true;
    QTest::newRow("serial of 7") << QByteArray("4400001") << QByteArray("05.20-01") << false;
    // The serial number was taken, but a controller not identified leaves none on screen.
    QTest::newRow("version of 7") << QByteArray("44000001") << QByteArray("5.20-01") << false;
    QTest::newRow("9 and 9") << QByteArray("440000012") << QByteArray("05.20-01a") << true;
}

void MainWindowTest::acceptsSerialAndVersionByLength()
{
    QFETCH(QByteArray, serial);
    QFETCH(QByteArray, version);
    QFETCH(bool, identified);
    Controller &c = NewController();
    ControllerIdentity identity = c.controller.State().identity;
    identity.serialNumber = serial;
    identity.version = version;
    c.controller.SetIdentity(identity);
    QVERIFY(c.server.ListenUdp(QHostAddress::LocalHost, 0));
    PresetUdp(c);
    StartWindow();
    QCOMPARE(Link().DeviceIdentified(), identified);
    QCOMPARE(Status().startsWith(kPrefix + QStringLiteral("Communication ok.")), identified);
    if (!identified) {
        // A 7-character field gives the unexpected-reply status and clears every identity panel.
        QCOMPARE(Status(), kPrefix + QStringLiteral("Communication Error!  the reply was not the one expected"));
        VerifyIdentityCleared();
    } else {
        QCOMPARE(Find<QLabel>("pnlSerial")->text(), QString::fromLatin1(serial));
        QVERIFY(Find<QPushButton>("btnGet")->isEnabled());
        QVERIFY(Find<QPushButton>("btnParameter")->isEnabled());
    }
    // Nothing saved after a failure.
    QCOMPARE(Stored(QStringLiteral("DeviceID")).isValid(), identified);
}

void MainWindowTest::refusedTcpConnectionReportsErrorWithoutPrefix()
{
    // A probe listener takes a free port and releases it when the scope ends, so the connection to
    // that port is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    Store(QStringLiteral("MainActivePage"), QStringLiteral("2"));
    Store(QStringLiteral("NetIP"), QStringLiteral("127.0.0.1"));
    Store(QStringLiteral("NetNo"), int(closedPort));
    StartWindow();
    Click("btnTcpConnect");
    QTRY_COMPARE_WITH_TIMEOUT(Status(),
                              QStringLiteral("Communication Error!  the connection to 127.0.0.1:%1 was refused").arg(closedPort),
                              kIdentifyWaitMs);
    WaitIdle();
    // A refused connection leaves nothing identified and the indicator red.
    QVERIFY(!Link().DeviceIdentified());
    QVERIFY(!Find<QPushButton>("btnGet")->isEnabled());
    QCOMPARE(m_window->findChild<BlinkingIndicator *>(QStringLiteral("shpStatus"))->Colour(), BlinkingIndicator::Red());
    // Nothing is left running: the window closes.
    QVERIFY(m_window->close());
}

void MainWindowTest::silentTcpControllerGivesUpAtConnectLimit()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenTcp(QHostAddress::LocalHost, 0));
    FaultOptions faults;
    // The identification commands get no reply at all.
    faults.silentCommands = {"AS", "AC", "AV", "DB"};
    c.server.SetFaults(faults);
    PresetTcp(c);
    // The TCP connect limit is cut to one second for as long as waits lives. Without it the test
    // would have to wait out the full limit.
    const ScopedTestWaits waits({.tcpConnectLimit = std::chrono::seconds(1)});
    StartWindow();
    Click("btnTcpConnect");
    WaitIdle();
    QCOMPARE(Status(), kPrefix + QStringLiteral("Communication Error!  the controller did not reply"));
    QVERIFY(!Link().IsOpen());
    QVERIFY(!Link().DeviceIdentified());
    // The limit cut the identification short: its two passes alone send 18 requests.
    QVERIFY2(c.Requests().size() < 6, qPrintable(c.Requests().join(u' ')));
}

void MainWindowTest::keepAliveReadsClockOfIdleTcpLink()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenTcp(QHostAddress::LocalHost, 0));
    PresetTcp(c);
    StartWindow();
    Click("btnTcpConnect");
    QTRY_VERIFY_WITH_TIMEOUT(Link().DeviceIdentified() && !m_window->IsConnecting(), kIdentifyWaitMs);
    c.controller.ClearLog();
    // The keep-alive idle time is cut to one second once the identification is over. The first
    // request after the idle period must be the clock read 0001AB.
    const ScopedTestWaits waits({.keepAliveIdle = std::chrono::seconds(1)});
    QTRY_VERIFY_WITH_TIMEOUT(!c.Requests().isEmpty(), kIdentifyWaitMs);
    QCOMPARE(c.Requests().first(), QStringLiteral("0001AB"));
    QVERIFY(Link().DeviceIdentified());
}

void MainWindowTest::droppedTcpConnectionReturnsToNotConnected()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenTcp(QHostAddress::LocalHost, 0));
    // The identification takes five replies; the controller hangs up after the next.
    FaultOptions faults;
    faults.disconnectAfter = 6;
    c.server.SetFaults(faults);
    PresetTcp(c);
    StartWindow();
    Click("btnTcpConnect");
    QTRY_VERIFY_WITH_TIMEOUT(Link().DeviceIdentified() && !m_window->IsConnecting(), kIdentifyWaitMs);
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
    // Get's reply is the sixth, after which the controller hangs up. The status then reports the
    // lost connection without the prefix, and the identity is cleared.
    Click("btnGet");
    QTRY_COMPARE_WITH_TIMEOUT(Status(),
                              QStringLiteral("Communication Error!  the connection to 127.0.0.1:%1 was lost").arg(c.server.TcpPort()),
                              kIdentifyWaitMs);
    QVERIFY(!Link().DeviceIdentified());
    VerifyIdentityCleared();
    QVERIFY(Find<QPushButton>("btnTcpConnect")->isEnabled());
    QCOMPARE(m_window->findChild<BlinkingIndicator *>(QStringLiteral("shpStatus"))->Colour(), BlinkingIndicator::Red());
}

void MainWindowTest::clockButtons()
{
    Controller &c = StartConnectedOverUdp();
    // The clock is set to 14:05:09. Only the prefix up to "14:0" is compared, so a few seconds of
    // running time between setting and reading still passes.
    c.controller.SetClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9)));
    Click("btnGet");
    QCOMPARE(c.Requests(), QStringList{QStringLiteral("0001AB")});
    QVERIFY(Find<QLabel>("pnlDeviceTime")->text().startsWith(QStringLiteral("2015/11/26   14:0")));

    c.controller.ClearLog();
    Click("btnSyn");
    const QStringList requests = c.Requests();
    // There are 31 requests: 30 clock-set requests, each 20 characters and starting with 0001AA,
    // then one clock read to show the result.
    QCOMPARE(requests.size(), 31);
    for (int i = 0; i < 30; ++i)
        QVERIFY2(requests[i].startsWith(QStringLiteral("0001AA")) && requests[i].size() == 20, qPrintable(requests[i]));
    QCOMPARE(requests.last(), QStringLiteral("0001AB"));
    const QDateTime shown = QDateTime::fromString(Find<QLabel>("pnlDeviceTime")->text(), QStringLiteral("yyyy/MM/dd   HH:mm:ss"));
    // The shown time must be within 2 seconds of the PC clock, so Syn sets the controller to the
    // PC's time.
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 2);
    QVERIFY(Link().DeviceIdentified());

    // A controller that stops answering the clock read is taken as lost.
    FaultOptions faults;
    faults.refusals.insert("AB", 'A');
    c.server.SetFaults(faults);
    Click("btnGet");
    QVERIFY(!Link().DeviceIdentified());
    QVERIFY(!Link().IsOpen());
    // A refused clock read closes the link and clears the identity. The status quotes the refusal
    // code without the prefix.
    QCOMPARE(Status(), QStringLiteral("Communication Error!  the controller refused it (A)"));
    VerifyIdentityCleared();
}

void MainWindowTest::indicatorFollowsEveryExchange()
{
    // The exchanges below go through the link as the parameter and card
    // windows send theirs.
    Controller &c = StartConnectedOverUdp();
    const QString connected = Status();
    // A RetryPolicy of one attempt with no delay, so each SendWithRetry below makes exactly one
    // exchange.
    const RetryPolicy once{1, std::chrono::milliseconds(0)};
    FaultOptions faults;
    faults.refusals.insert("AF", 'C');
    c.server.SetFaults(faults);
    // A refusal is an answer: the controller is there.
    QVERIFY(IsRefusal(SendWithRetry("AF01", "AF", once).result));
    QCOMPARE(Status(), connected);
    QCOMPARE(IndicatorColour(), BlinkingIndicator::Blue());

    faults = {};
    faults.silentCommands = {"AF"};
    c.server.SetFaults(faults);
    // A missing reply changes the status and turns the indicator red.
    QCOMPARE(SendWithRetry("AF01", "AF", once).result, kNoReply);
    QCOMPARE(Status(), Text(text::kCommunicationLostNoReply));
    QCOMPARE(IndicatorColour(), BlinkingIndicator::Red());
    // Still connected: the next answer may come.
    QVERIFY(Link().DeviceIdentified());
    QVERIFY(Find<QPushButton>("btnParameter")->isEnabled());

    c.server.SetFaults({});
    // The next good exchange restores the connected status and the blue indicator.
    QVERIFY(SendWithRetry("AF01", "AF", once).Good());
    QCOMPARE(Status(), connected);
    QCOMPARE(IndicatorColour(), BlinkingIndicator::Blue());
}

// A count that is not a number, like "abc", runs 10 clock reads, and "0" runs none. When every
// read is refused, the error count equals the number of reads. The preset "9" shows the error
// field is reset before a run.
void MainWindowTest::loopTest_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("exchanges");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("errors");
    QTest::newRow("abc runs 10") << QStringLiteral("abc") << 10 << false << QStringLiteral("0");
    QTest::newRow("0 runs none") << QStringLiteral("0") << 0 << false << QStringLiteral("0");
    QTest::newRow("3 refused") << QStringLiteral("3") << 3 << true << QStringLiteral("3");
}

void MainWindowTest::loopTest()
{
    QFETCH(QString, count);
    QFETCH(int, exchanges);
    QFETCH(bool, refuse);
    QFETCH(QString, errors);
    Controller &c = StartConnectedOverUdp();
    if (refuse) {
        FaultOptions faults;
        faults.refusals.insert("AB", 'A');
        c.server.SetFaults(faults);
    }
    Find<QLineEdit>("edLoopErrors")->setText(QStringLiteral("9"));
    Find<QLineEdit>("edLoopCount")->setText(count);
    Click("btnLoopTest");
    QCOMPARE(c.Requests(), QStringList(exchanges, QStringLiteral("0001AB")));
    QCOMPARE(Find<QLineEdit>("edLoopErrors")->text(), errors);
    QVERIFY(Link().DeviceIdentified());
}

void MainWindowTest::rebootWithSilentControllerStillCloses()
{
    Controller &c = StartConnectedOverUdp();
    FaultOptions faults;
    faults.silentCommands = {"AR"};
    c.server.SetFaults(faults);
    m_dialogs.buttonAnswers << QMessageBox::Yes;
    Click("btnReboot");
    // AR00 is sent three times without an answer. The link is then closed anyway and the identity
    // is cleared.
    QCOMPARE(c.Requests(), QStringList(3, QStringLiteral("0001AR00")));
    QVERIFY(!Link().IsOpen());
    QVERIFY(!Link().DeviceIdentified());
    VerifyIdentityCleared();
    // The status says the reboot went unconfirmed and the link is closed.
    QCOMPARE(Status(), Text(text::kRestartNotConfirmed).arg(Text(text::kSystemReboot)));
    // Reboot stays disabled after the link closes, while the main panel is enabled again.
    QVERIFY(!Find<QPushButton>("btnReboot")->isEnabled());
    QVERIFY(Find<QWidget>("pnlMain")->isEnabled());
}

// Both baud-rate buttons send one AE request and keep the connection. Initialise sends AR01 after
// a Yes answer, then closes the link and clears the identity.
void MainWindowTest::maintenanceButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("staysConnected");
    QTest::newRow("115200") << "btn115200" << "0001AE001400" << true;
    QTest::newRow("19200") << "btn19200" << "0001AE001002" << true;
    // Answered Yes to its question.
    QTest::newRow("initialise") << "btnInitial" << "0001AR01" << false;
}

void MainWindowTest::maintenanceButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, request);
    QFETCH(bool, staysConnected);
    Controller &c = StartConnectedOverUdp();
    const QString connected = Status();
    m_dialogs.buttonAnswers << QMessageBox::Yes;
    Click(qPrintable(button));
    QCOMPARE(c.Requests(), QStringList{request});
    QCOMPARE(Link().IsOpen(), staysConnected);
    QCOMPARE(Link().DeviceIdentified(), staysConnected);
    QCOMPARE(Find<QPushButton>("btnGet")->isEnabled(), staysConnected);
    // No result box; the re-initialise asked its question first and says in
    // the status what became of it.
    QCOMPARE(m_dialogs.messages.size(), staysConnected ? 0 : 1);
    // A baud-rate change leaves the connected status as it was. Initialise replaces it with
    // kInitialiseSent.
    QCOMPARE(Status(), staysConnected ? connected : Text(text::kInitialiseSent));
    if (!staysConnected)
        VerifyIdentityCleared();
}

void MainWindowTest::restartAnsweredNoSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("answer");
    QTest::newRow("reboot, No") << "btnReboot" << int(text::kConfirmReboot) << int(QMessageBox::No);
    QTest::newRow("initialise, No") << "btnInitial" << int(text::kConfirmInitialise) << int(QMessageBox::No);
    // The box closed without an answer (Escape).
    QTest::newRow("initialise, closed") << "btnInitial" << int(text::kConfirmInitialise) << int(QMessageBox::Escape);
}

void MainWindowTest::restartAnsweredNoSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(int, question);
    QFETCH(int, answer);
    Controller &c = StartConnectedOverUdp();
    const QString connected = Status();
    // Escape is passed as if it were a button answer, and it must count as No.
    m_dialogs.buttonAnswers << QMessageBox::StandardButton(answer);
    Click(qPrintable(button));
    QVERIFY(c.Requests().isEmpty());
    QCOMPARE(m_dialogs.messages.size(), 1);
    const MessageRequest &asked = m_dialogs.messages[0];
    // The question names the controller by address and serial number; No is the default.
    QCOMPARE(asked.text, Text(question).arg(QStringLiteral("0001 (S/N 44000001)")));
    QCOMPARE(asked.caption, QStringLiteral("System Message"));
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    // The default button is No, so pressing Enter in the box sends nothing.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    // A declined question leaves the link, the identity and the status exactly as before.
    QVERIFY(Link().IsOpen() && Link().DeviceIdentified());
    QVERIFY(Find<QPushButton>("btnInitial")->isEnabled());
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
    QCOMPARE(Status(), connected);
}

void MainWindowTest::setIdButton()
{
    Controller &c = StartConnectedOverUdp();
    // Over UDP the serial-number edits stay empty: nothing is sent.
    Click("btnSetID");
    QVERIFY(c.Requests().isEmpty());
    QCOMPARE(m_dialogs.messages.size(), 1);
    // Over UDP no serial number reaches the COM serial field, so Set ID refuses before sending
    // anything.
    QCOMPARE(m_dialogs.messages[0].text, QStringLiteral("Error!\nno serial number is known: connect first"));
    QCOMPARE(m_dialogs.messages[0].caption, QStringLiteral("System Message"));
    QCOMPARE(m_dialogs.messages[0].icon, QMessageBox::Warning);

    Find<QLineEdit>("edComSerial")->setText(QStringLiteral("44000001"));
    // The ID "7" is padded to "0007". The request goes to 0000 with the serial number followed by
    // the new ID, and the link, the UDP field and the controller all take 0007.
    Find<QLineEdit>("edSetID")->setText(QStringLiteral("7"));
    Click("btnSetID");
    QCOMPARE(c.Requests(), QStringList{QStringLiteral("0000AV440000010007")});
    QCOMPARE(m_dialogs.messages.last().text, QStringLiteral("OK!"));
    QCOMPARE(Find<QLineEdit>("edSetID")->text(), QStringLiteral("0007"));
    QCOMPARE(Find<QLineEdit>("edUdpDeviceID")->text(), QStringLiteral("0007"));
    QCOMPARE(Link().CurrentDeviceId(), QByteArray("0007"));
    QCOMPARE(c.controller.Address(), QByteArray("0007"));
}

void MainWindowTest::pageChangeClosesLinkAndClearsIdentity()
{
    StartConnectedOverUdp();
    QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
    QVERIFY(!Find<QLabel>("pnlDeviceTime")->text().isEmpty());
    // Switching pages closes the link, empties the status and clears the identity.
    Find<QTabWidget>("pcConnection")->setCurrentWidget(Find<QWidget>("tsCom"));
    QVERIFY(!Link().IsOpen());
    QVERIFY(!Link().DeviceIdentified());
    QVERIFY(Status().isEmpty());
    QVERIFY(!Find<QPushButton>("btnSyn")->isEnabled());
    VerifyIdentityCleared();
    // Nothing connected: the indicator claims no colour.
    QVERIFY(Find<BlinkingIndicator>("shpStatus")->isHidden());
    // Looking at another page leaves the page the next start opens alone.
    QCOMPARE(Stored(QStringLiteral("MainActivePage")).toString(), QStringLiteral("3"));
}

void MainWindowTest::startPageIsThePageThatConnected()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenTcp(QHostAddress::LocalHost, 0));
    PresetTcp(c);
    // The stored start page is the COM page, while the TCP settings stay preset.
    Store(QStringLiteral("MainActivePage"), QStringLiteral("1"));
    StartWindow();
    auto *pages = Find<QTabWidget>("pcConnection");
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsCom"));
    pages->setCurrentWidget(Find<QWidget>("tsTcp"));
    // Only looking at the TCP page leaves the stored page as "1". A success on that page stores
    // "2".
    QCOMPARE(Stored(QStringLiteral("MainActivePage")).toString(), QStringLiteral("1"));

    Click("btnTcpConnect");
    QTRY_VERIFY_WITH_TIMEOUT(Link().DeviceIdentified() && !m_window->IsConnecting(), kIdentifyWaitMs);
    QCOMPARE(Stored(QStringLiteral("MainActivePage")).toString(), QStringLiteral("2"));
}

void MainWindowTest::comListFollowsAdapters()
{
#ifndef Q_OS_UNIX
    QSKIP("the COM names are kept in the settings on Unix-like systems only");
#else
    // COM4 is mapped to /dev/null, an existing path, so it is listed from the start.
    Store(QStringLiteral("SerialPorts/COM4"), QStringLiteral("/dev/null"));
    // On the TCP page: nothing connects by itself.
    Store(QStringLiteral("MainActivePage"), QStringLiteral("2"));
    StartWindow();
    auto *ports = Find<QComboBox>("cbxComPort");
    ports->setCurrentIndex(ports->findText(QStringLiteral("COM4")));
    QCOMPARE(ports->currentText(), QStringLiteral("COM4"));
    QCOMPARE(ports->findText(QStringLiteral("COM7")), -1);

    // An adapter plugged in, under the name the mapping gives it ...
    const QString adapter = m_ptyDir.filePath(QStringLiteral("ttyUSB-test"));
    // The file created here stands in for a plugged-in adapter. Once its path is mapped to COM7,
    // the list is expected to gain COM7 while keeping COM4 selected.
    QFile device(adapter);
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    Store(QStringLiteral("SerialPorts/COM7"), adapter);
    QTRY_VERIFY(ports->findText(QStringLiteral("COM7")) >= 0);
    QCOMPARE(ports->currentText(), QStringLiteral("COM4"));
    // ... and pulled out again.
    QVERIFY(QFile::remove(adapter));
    // When the file is removed, COM7 leaves the list. QTRY waits for the list to follow, and the
    // selection stays on COM4.
    QTRY_COMPARE(ports->findText(QStringLiteral("COM7")), -1);
    QCOMPARE(ports->currentText(), QStringLiteral("COM4"));
#endif
}

// Changing the port list or the baud-rate list closes the link and clears the identity. The "C"
// toggle keeps both. rememberedPort is the working copy's comPort afterwards: 0 after a port
// change, 3 otherwise.
void MainWindowTest::listChangesCloseLink_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("rememberedPort");
    QTest::newRow("COM port list") << "cbxComPort" << true << 0;
    QTest::newRow("baud-rate list") << "cbxBaudRate" << true << 3;
    // The "C" button selects another speed without touching the link.
    QTest::newRow("baud toggle") << "btnBaudToggle" << false << 3;
}

void MainWindowTest::listChangesCloseLink()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    QFETCH(QString, control);
    QFETCH(bool, closes);
    QFETCH(int, rememberedPort);
    Controller &c = NewController();
    QVERIFY(c.server.OpenPty(m_ptyDir.filePath(QStringLiteral("com3"))));
    Store(QStringLiteral("SerialPorts/COM3"), c.server.PtyLink());
    Store(QStringLiteral("SerialPorts/COM4"), QStringLiteral("/dev/null"));
    Store(QStringLiteral("CommNo"), 3);
    StartWindow();
    QVERIFY(Link().DeviceIdentified() && Link().IsOpen());

    QWidget *widget = Find<QWidget>(qPrintable(control));
    // A Down key changes the list's entry as a user would, so the window handles it as a user
    // change.
    if (auto *list = qobject_cast<QComboBox *>(widget))
        QTest::keyClick(list, Qt::Key_Down);   // the user picks the next entry
    else
        Click(qPrintable(control));
    QCOMPARE(Link().IsOpen(), !closes);
    QCOMPARE(Link().DeviceIdentified(), !closes);
    QCOMPARE(Find<QPushButton>("btnSyn")->isEnabled(), !closes);
    QCOMPARE(Status().isEmpty(), closes);
    QCOMPARE(m_window->WorkingCopy().comPort, rememberedPort);
    if (closes)
        VerifyIdentityCleared();
    else
        QCOMPARE(Find<QLabel>("pnlSerial")->text(), QStringLiteral("44000001"));
#endif
}

void MainWindowTest::closingWhileConnectingIsRefused()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenUdp(QHostAddress::LocalHost, 0));
    // Slow replies keep the identification running for a while, and then it succeeds.
    FaultOptions faults;
    // With 250 ms per reply, the close attempted at 300 ms comes while identification is still
    // running.
    faults.latencyMs = 250;
    c.server.SetFaults(faults);
    PresetUdp(c);
    bool closed = true;
    bool tried = false;
    m_window = std::make_unique<TfrmQX440NT>();
    // tried and closed are captured by reference, which is safe because WaitIdle returns before
    // they leave scope.
    QTimer::singleShot(300, m_window.get(), [&] {
        tried = true;
        closed = m_window->close();
    });
    m_window->show();
    WaitIdle();
    QVERIFY(tried);
    QVERIFY(!closed);
    QVERIFY(m_window->isVisible());
    QVERIFY(Link().DeviceIdentified());
    // Once idle, the window closes, and closing it also closes the link.
    QVERIFY(m_window->close());
    QVERIFY(!Link().IsOpen());
}

void MainWindowTest::windowDestroyedWhileIdentifying()
{
    Controller &c = NewController();
    QVERIFY(c.server.ListenUdp(QHostAddress::LocalHost, 0));
    FaultOptions faults;
    faults.silentCommands = {"AS"};
    c.server.SetFaults(faults);
    PresetUdp(c);
    m_window = std::make_unique<TfrmQX440NT>();
    QPointer<TfrmQX440NT> watched = m_window.get();
    // The window is destroyed 300 ms in while the unanswered AS requests keep the identification
    // running. QPointer shows when it is gone.
    QTimer::singleShot(300, this, [&] { m_window.reset(); });
    m_window->show();
    QTRY_VERIFY(watched.isNull());
    // The identification stopped with the window: no further request goes out.
    const int sent = int(c.Requests().size());
    // After 700 ms more with no new requests, the identification is known to have stopped when the
    // window was destroyed.
    QTest::qWait(700);
    QCOMPARE(int(c.Requests().size()), sent);
    QVERIFY(sent <= 2);
}

void MainWindowTest::testAreaTracesExchanges()
{
    StartConnectedOverUdp();
    auto *memo = Find<QPlainTextEdit>("memTest");
    QVERIFY(Find<QWidget>("pnlTest")->isHidden());
    // The free surface of the main panel below its controls, where an
    // installer clicks; a click on a control does not count.
    auto *panel = Find<QWidget>("pnlMain");
    const QPoint free = panel->rect().bottomLeft() + QPoint(panel->width() / 2, -2);
    // The chosen point must hit no child widget, or the clicks would land on a control.
    QCOMPARE(panel->childAt(free), nullptr);
    auto click = [&] { QTest::mouseClick(panel, Qt::LeftButton, {}, free); };
    // The 14 clicks on the free surface, each followed by a click on a control, leave the test
    // area hidden, and the 15th shows it. Control clicks therefore neither count nor reset the
    // count.
    for (int i = 0; i < 14; ++i) {
        click();
        QTest::mouseClick(Find<QLineEdit>("edUdpIP"), Qt::LeftButton);
    }
    QVERIFY(!memo->isVisible());
    click();
    QVERIFY(memo->isVisible());
    // The window widens to 900 while the test area is shown and goes back to 491 when it is
    // hidden.
    QCOMPARE(m_window->width(), 900);

    Click("btnGet");
    // One Get gives one traced line, holding the request, its frame and the exchange result.
    QCOMPARE(memo->document()->blockCount(), 1);
    const QString line = memo->toPlainText();
    QVERIFY2(line.contains(QStringLiteral("0001AB  ->  <03>0001AB")) && line.contains(QStringLiteral("1 good reply")),
             qPrintable(line));
    // The Clear button's caption counts the traced lines, and clearing sets it back to 0.
    QCOMPARE(Find<QPushButton>("btnClearTest")->text(), QStringLiteral("Clear (1)"));
    Click("btnClearTest");
    QCOMPARE(Find<QPushButton>("btnClearTest")->text(), QStringLiteral("Clear (0)"));

    // One more click hides it again; hidden, it records nothing.
    click();
    QVERIFY(!memo->isVisible());
    QCOMPARE(m_window->width(), 491);
    Click("btnGet");
    QVERIFY(memo->toPlainText().isEmpty());
}

void MainWindowTest::languageButtonsRelabel()
{
    Controller &c = NewController();
    ControllerIdentity identity = c.controller.State().identity;
    // A 7-character serial number makes the UDP connection below fail quickly.
    identity.serialNumber = "4400001";   // refused: the connection fails quickly
    c.controller.SetIdentity(identity);
    QVERIFY(c.server.ListenUdp(QHostAddress::LocalHost, 0));
    StartWindow();
    // A first start, with nothing stored, says how to connect.
    QCOMPARE(Status(), Text(text::kHowToConnect, kEnglish));
    QCOMPARE(Find<QPushButton>("btnComConnect")->text(), QStringLiteral("&Connect"));
    // The title keeps the English program name plus a bracketed suffix, and it stays that way
    // after the switch to Chinese.
    QCOMPARE(m_window->windowTitle(), Text(text::kProgramTitle, kEnglish) + QStringLiteral(" [2015-11-26] "));

    Click("btnTChinese");
    QCOMPARE(LanguageIndex(), int(kTraditionalChinese));
    // The language choice is saved at once, with index 1 for traditional Chinese.
    QCOMPARE(Stored(QStringLiteral("LanguageIndex")).toInt(), 1);
    QCOMPARE(Find<QPushButton>("btnComConnect")->text(), Text(text::kConnectButton, kTraditionalChinese));
    QCOMPARE(Find<QPushButton>("btnGet")->text(), Text(text::kGetDeviceTime, kTraditionalChinese));
    QCOMPARE(Find<QTabWidget>("pcConnection")->tabText(1), Text(text::kTcpServer, kTraditionalChinese));
    QCOMPARE(Status(), Text(text::kHowToConnect, kTraditionalChinese));
    QCOMPARE(m_window->windowTitle(), Text(text::kProgramTitle, kEnglish) + QStringLiteral(" [2015-11-26] "));

    // A failed connection reports in the language chosen.
    Find<QLineEdit>("edUdpIP")->setText(QStringLiteral("127.0.0.1"));
    Find<QLineEdit>("edUdpDestPort")->setText(QString::number(c.server.UdpPort()));
    // Local port 0 lets the connection pick any free local port.
    Find<QLineEdit>("edUdpLocalPort")->setText(QStringLiteral("0"));
    Find<QTabWidget>("pcConnection")->setCurrentWidget(Find<QWidget>("tsUdp"));
    Click("btnUdpConnect");
    WaitIdle();
    // The failed identification reports the unexpected-reply error in the chosen language, with
    // the prefix.
    QCOMPARE(Status(), kPrefix + QStringLiteral("通訊錯誤!  回應內容不符預期"));

    Click("btnSChinese");
    QCOMPARE(Find<QPushButton>("btnComConnect")->text(), Text(text::kConnectButton, kSimplifiedChinese));
    Click("btnEnglish");
    QCOMPARE(Find<QPushButton>("btnComConnect")->text(), QStringLiteral("&Connect"));
}

void MainWindowTest::progressWindow()
{
    StartWindow();
    // At start the progress window is hidden, stays on top, and has no close button.
    auto *progress = m_window->ProgressWindow();
    QVERIFY(progress->isHidden());
    QVERIFY(progress->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(progress->windowFlags() & Qt::WindowCloseButtonHint));
    auto *bar = progress->findChild<QProgressBar *>(QStringLiteral("pbProgress"));
    auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    QCOMPARE(bar->maximum(), kProgressInitialMaximum);

    // An operation publishes its values; the window copies them on its timer.
    BeginProgress(QStringLiteral("Reading"), QStringLiteral("3 / 600"), 3, 600);
    // CancelRequested is raised before StartProgress to show that starting clears a cancel left
    // from earlier.
    SharedProgress().CancelRequested = true;
    progress->StartProgress(true);
    QVERIFY(progress->isVisible());
    QVERIFY(!SharedProgress().CancelRequested);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    SharedProgress().ProgressPosition = 4;
    SharedProgress().ProgressText = QStringLiteral("4 / 600");
    // The window copies the shared values on its timer, so QTRY waits for the new position to
    // appear.
    QTRY_COMPARE(bar->value(), 4);
    QCOMPARE(bar->maximum(), 600);
    QCOMPARE(progress->windowTitle(), QStringLiteral("Reading"));
    QCOMPARE(progress->findChild<QLabel *>(QStringLiteral("lblProgress"))->text(), QStringLiteral("4 / 600"));

    // Neither the title bar nor Escape closes it; Cancel only raises the flag.
    QVERIFY(!progress->close());
    QTest::keyClick(progress, Qt::Key_Escape);
    QVERIFY(progress->isVisible());
    // Cancel raises CancelRequested and leaves the window open. The running operation is expected
    // to see the flag and end on its own.
    cancel->click();
    QVERIFY(SharedProgress().CancelRequested);
    QVERIFY(progress->isVisible());

    progress->HideProgress();
    EndProgress();
    QVERIFY(progress->isHidden());
    // After HideProgress and EndProgress the bar reads 1, and the window no longer tracks the
    // shared values.
    QCOMPARE(bar->value(), 1);
    QVERIFY(!progress->IsTracking());
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
