/*
 * Builds the connection tab widget with COM, TCP and UDP pages of named labels, edits and buttons,
 * the edits with fixed maximum lengths. Each page uses a grid: labels in column 0, inputs in
 * column 1, and connect and search buttons spanning two rows in column 3. Most texts are not set
 * here: ApplyTexts fills them from the catalogue for the current language, so until it runs the
 * COM and TCP tabs, labels and buttons are blank. ActivePage, ShowPage and AddressEdit map between
 * pages and ConnectionPage values, with COM as the fallback.
 */
#include "shell/main_window/connection_pages.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/input_filters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace doralix {

namespace {
constexpr int kAddressLength = 4, kUdpAddressLength = 5, kSerialLength = 8, kIpLength = 15, kPortLength = 5;
// The TCP port and both UDP ports start at this number.
const QString kDefaultPortText = QStringLiteral("5001");
} // namespace

// Sixteen entries: each speed with no parity, then with even parity, always 8 data bits and 1 stop
// bit. The list is built once on first call and returned by reference. Combo box indexes such as
// kSerialMode19200Even select by position here, so reordering entries changes the mode they pick.
const QStringList &SerialModeEntries()
{
    static const QStringList entries = {
        QStringLiteral("4800,n,8,1"),   QStringLiteral("4800,e,8,1"),   QStringLiteral("9600,n,8,1"),
        QStringLiteral("9600,e,8,1"),   QStringLiteral("19200,n,8,1"),  QStringLiteral("19200,e,8,1"),
        QStringLiteral("28800,n,8,1"),  QStringLiteral("28800,e,8,1"),  QStringLiteral("38400,n,8,1"),
        QStringLiteral("38400,e,8,1"),  QStringLiteral("57600,n,8,1"),  QStringLiteral("57600,e,8,1"),
        QStringLiteral("115200,n,8,1"), QStringLiteral("115200,e,8,1"), QStringLiteral("230400,n,8,1"),
        QStringLiteral("230400,e,8,1"),
    };
    return entries;
}

// Pages are built in tab order COM, TCP, UDP; every widget exists before ApplyTexts or AddressEdit
// can touch it.
ConnectionPages::ConnectionPages(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pcConnection"));
    BuildComPage();
    BuildTcpPage();
    BuildUdpPage();
    // The UDP page is reached only through the stored start page.
    tabBar()->setTabVisible(indexOf(tsUdp), false);
    // COM is the starting page; ShowPage switches to a stored one.
    setCurrentWidget(tsCom);
}

// Created with `page` as parent, so the page owns and deletes it; the object name is set from a
// Latin-1 literal.
QLabel *ConnectionPages::Label(const char *name, QWidget *page)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The maximum length caps what can be typed, whatever the input filter added later allows.
QLineEdit *ConnectionPages::Edit(const char *name, int maxLength, const QString &text, QWidget *page)
{
    auto *edit = new QLineEdit(text, page);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *ConnectionPages::Button(const char *name, QWidget *page)
{
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    return button;
}

void ConnectionPages::BuildComPage()
{
    tsCom = new QWidget(this);
    tsCom->setObjectName(QStringLiteral("tsCom"));
    lblComPort = Label("lblComPort", tsCom);
    cbxComPort = new QComboBox(tsCom);
    cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
    lblBaudRate = Label("lblBaudRate", tsCom);
    cbxBaudRate = new QComboBox(tsCom);
    cbxBaudRate->setObjectName(QStringLiteral("cbxBaudRate"));
    cbxBaudRate->addItems(SerialModeEntries());
    // Starts at 19200 baud with even parity.
    cbxBaudRate->setCurrentIndex(kSerialMode19200Even);
    btnBaudToggle = Button("btnBaudToggle", tsCom);
    // This "C" is a fixed text that ApplyTexts never changes.
    btnBaudToggle->setText(QStringLiteral("C"));
    btnBaudToggle->setFixedWidth(28);
    lblComDeviceID = Label("lblComDeviceID", tsCom);
    // Addresses start as "0001"; the edit then takes digits only.
    edComDeviceID = Edit("edComDeviceID", kAddressLength, QStringLiteral("0001"), tsCom);
    AcceptDigitsOnly(edComDeviceID);
    lblComSerial = Label("lblComSerial", tsCom);
    edComSerial = Edit("edComSerial", kSerialLength, {}, tsCom);
    btnComConnect = Button("btnComConnect", tsCom);
    btnComSearch = Button("btnComSearch", tsCom);

    auto *grid = new QGridLayout(tsCom);
    grid->addWidget(lblComPort, 0, 0);
    grid->addWidget(cbxComPort, 0, 1);
    grid->addWidget(lblBaudRate, 1, 0);
    grid->addWidget(cbxBaudRate, 1, 1);
    grid->addWidget(btnBaudToggle, 1, 2);
    grid->addWidget(lblComDeviceID, 2, 0);
    grid->addWidget(edComDeviceID, 2, 1);
    grid->addWidget(lblComSerial, 3, 0);
    grid->addWidget(edComSerial, 3, 1);
    // The connect button spans rows 0 and 1 in column 3; column 2 is used only by the baud toggle
    // on row 1.
    grid->addWidget(btnComConnect, 0, 3, 2, 1);
    grid->addWidget(btnComSearch, 2, 3, 2, 1);
    // Only the input column grows with the page.
    grid->setColumnStretch(1, 1);
    // The tab title stays empty until ApplyTexts sets it.
    addTab(tsCom, QString());
}

void ConnectionPages::BuildTcpPage()
{
    tsTcp = new QWidget(this);
    tsTcp->setObjectName(QStringLiteral("tsTcp"));
    lblTcpIP = Label("lblTcpIP", tsTcp);
    // Both IP edits start at kDefaultControllerAddress, read as Latin-1.
    edTcpIP = Edit("edTcpIP", kIpLength, QString::fromLatin1(kDefaultControllerAddress), tsTcp);
    AcceptIpCharacters(edTcpIP);
    lblTcpPort = Label("lblTcpPort", tsTcp);
    edTcpPort = Edit("edTcpPort", kPortLength, kDefaultPortText, tsTcp);
    AcceptDigitsOnly(edTcpPort);
    lblTcpDeviceID = Label("lblTcpDeviceID", tsTcp);
    edTcpDeviceID = Edit("edTcpDeviceID", kAddressLength, QStringLiteral("0001"), tsTcp);
    AcceptDigitsOnly(edTcpDeviceID);
    lblTcpSerial = Label("lblTcpSerial", tsTcp);
    edTcpSerial = Edit("edTcpSerial", kSerialLength, {}, tsTcp);
    btnTcpConnect = Button("btnTcpConnect", tsTcp);
    btnTcpSearch = Button("btnTcpSearch", tsTcp);

    auto *grid = new QGridLayout(tsTcp);
    grid->addWidget(lblTcpIP, 0, 0);
    grid->addWidget(edTcpIP, 0, 1);
    grid->addWidget(lblTcpPort, 1, 0);
    grid->addWidget(edTcpPort, 1, 1);
    grid->addWidget(lblTcpDeviceID, 2, 0);
    grid->addWidget(edTcpDeviceID, 2, 1);
    grid->addWidget(lblTcpSerial, 3, 0);
    grid->addWidget(edTcpSerial, 3, 1);
    grid->addWidget(btnTcpConnect, 0, 3, 2, 1);
    grid->addWidget(btnTcpSearch, 2, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    addTab(tsTcp, QString());
}

void ConnectionPages::BuildUdpPage()
{
    tsUdp = new QWidget(this);
    tsUdp->setObjectName(QStringLiteral("tsUdp"));
    lblUdpIP = Label("lblUdpIP", tsUdp);
    edUdpIP = Edit("edUdpIP", kIpLength, QString::fromLatin1(kDefaultControllerAddress), tsUdp);
    AcceptIpCharacters(edUdpIP);
    lblUdpDestPort = Label("lblUdpDestPort", tsUdp);
    edUdpDestPort = Edit("edUdpDestPort", kPortLength, kDefaultPortText, tsUdp);
    AcceptDigitsOnly(edUdpDestPort);
    lblUdpLocalPort = Label("lblUdpLocalPort", tsUdp);
    edUdpLocalPort = Edit("edUdpLocalPort", kPortLength, kDefaultPortText, tsUdp);
    AcceptDigitsOnly(edUdpLocalPort);
    lblUdpDeviceID = Label("lblUdpDeviceID", tsUdp);
    // The UDP address edit allows five digits, one more than the COM and TCP ones.
    edUdpDeviceID = Edit("edUdpDeviceID", kUdpAddressLength, QStringLiteral("0001"), tsUdp);
    AcceptDigitsOnly(edUdpDeviceID);
    btnUdpConnect = Button("btnUdpConnect", tsUdp);
    btnUdpSearch = Button("btnUdpSearch", tsUdp);
    // The UDP page has no search.
    btnUdpSearch->setVisible(false);

    auto *grid = new QGridLayout(tsUdp);
    grid->addWidget(lblUdpIP, 0, 0);
    grid->addWidget(edUdpIP, 0, 1);
    grid->addWidget(lblUdpDestPort, 1, 0);
    grid->addWidget(edUdpDestPort, 1, 1);
    grid->addWidget(lblUdpLocalPort, 2, 0);
    grid->addWidget(edUdpLocalPort, 2, 1);
    grid->addWidget(lblUdpDeviceID, 3, 0);
    grid->addWidget(edUdpDeviceID, 3, 1);
    grid->addWidget(btnUdpConnect, 0, 3, 2, 1);
    // Hidden, but still placed in the grid, so the layout matches the other pages.
    grid->addWidget(btnUdpSearch, 2, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    // The UDP tab title is fixed here; ApplyTexts leaves it as "UDP".
    addTab(tsUdp, QStringLiteral("UDP"));
}

void ConnectionPages::ApplyTexts()
{
    setTabText(indexOf(tsCom), Text(text::kCom));
    setTabText(indexOf(tsTcp), Text(text::kTcpServer));
    // All three pages share one connect text; the hidden UDP search button gets its text too.
    for (QPushButton *connectButton : {btnComConnect, btnTcpConnect, btnUdpConnect})
        connectButton->setText(Text(text::kConnectButton));
    for (QPushButton *searchButton : {btnComSearch, btnTcpSearch, btnUdpSearch})
        searchButton->setText(Text(text::kSearchDevice));
    // Tooltips exist only for the COM and TCP buttons.
    btnComConnect->setToolTip(Text(text::kConnectHint));
    btnTcpConnect->setToolTip(Text(text::kConnectHint));
    btnComSearch->setToolTip(Text(text::kSearchDeviceHint));
    btnTcpSearch->setToolTip(Text(text::kSearchDeviceHint));
    for (QLabel *label : {lblComDeviceID, lblTcpDeviceID, lblUdpDeviceID})
        label->setText(TextWithColon(text::kDeviceId));
    lblComPort->setText(TextWithColon(text::kSerialPort));
    lblTcpPort->setText(TextWithColon(text::kTcpDestinationPort));
    lblUdpDestPort->setText(TextWithColon(text::kUdpDestinationPort));
    lblUdpLocalPort->setText(TextWithColon(text::kLocalPort));
    lblBaudRate->setText(TextWithColon(text::kBaudRate));
    lblComSerial->setText(TextWithColon(text::kSerialNumber));
    lblTcpSerial->setText(TextWithColon(text::kSerialNumber));
    // The IP labels are not translated.
    lblTcpIP->setText(QStringLiteral("IP:"));
    lblUdpIP->setText(QStringLiteral("IP:"));
}

// Any page other than TCP or UDP, including no current page, counts as COM.
ConnectionPage ConnectionPages::ActivePage() const
{
    if (currentWidget() == tsTcp)
        return ConnectionPage::Tcp;
    if (currentWidget() == tsUdp)
        return ConnectionPage::Udp;
    return ConnectionPage::Com;
}

void ConnectionPages::ShowPage(ConnectionPage page)
{
    // The UDP page is shown with its tab when the program starts on it.
    if (page == ConnectionPage::Udp)
        tabBar()->setTabVisible(indexOf(tsUdp), true);
    // Once shown, the UDP tab stays visible; nothing in these pages hides it again.
    setCurrentWidget(page == ConnectionPage::Tcp ? tsTcp : page == ConnectionPage::Udp ? tsUdp : tsCom);
}

// Values outside the switch also fall through to the COM edit.
QLineEdit *ConnectionPages::AddressEdit(ConnectionPage page) const
{
    switch (page) {
    case ConnectionPage::Tcp: return edTcpDeviceID;
    case ConnectionPage::Udp: return edUdpDeviceID;
    case ConnectionPage::Com: break;
    }
    return edComDeviceID;
}

} // namespace doralix
