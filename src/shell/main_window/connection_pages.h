#pragma once
// The three connection pages of the main window (COM, TCP, UDP) with their
// lists, edits and buttons. The window drives them; this class only builds
// and labels them.

#include "shell/settings/connection_settings.h"

#include <QStringList>
#include <QTabWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace doralix {

// The entries of the baud-rate list; entry 5 is preselected.
const QStringList &SerialModeEntries();
inline constexpr int kSerialMode19200Even = 5;
inline constexpr int kSerialMode115200None = 12;

class ConnectionPages : public QTabWidget
{
    Q_OBJECT
public:
    explicit ConnectionPages(QWidget *parent = nullptr);

    void ApplyTexts();
    ConnectionPage ActivePage() const;
    void ShowPage(ConnectionPage page);
    // The address edit of a page.
    QLineEdit *AddressEdit(ConnectionPage page) const;

    // COM page
    QWidget *tsCom;
    QComboBox *cbxComPort;
    QComboBox *cbxBaudRate;
    QPushButton *btnBaudToggle;
    QLineEdit *edComDeviceID;
    QLineEdit *edComSerial;
    QPushButton *btnComConnect;
    QPushButton *btnComSearch;
    // TCP page
    QWidget *tsTcp;
    QLineEdit *edTcpIP;
    QLineEdit *edTcpPort;
    QLineEdit *edTcpDeviceID;
    QLineEdit *edTcpSerial;
    QPushButton *btnTcpConnect;
    QPushButton *btnTcpSearch;
    // UDP page
    QWidget *tsUdp;
    QLineEdit *edUdpIP;
    QLineEdit *edUdpDestPort;
    QLineEdit *edUdpLocalPort;
    QLineEdit *edUdpDeviceID;
    QPushButton *btnUdpConnect;
    QPushButton *btnUdpSearch;

private:
    QLabel *Label(const char *name, QWidget *page);
    QLineEdit *Edit(const char *name, int maxLength, const QString &text, QWidget *page);
    QPushButton *Button(const char *name, QWidget *page);
    void BuildComPage();
    void BuildTcpPage();
    void BuildUdpPage();

    QLabel *lblComPort, *lblBaudRate, *lblComDeviceID, *lblComSerial;
    QLabel *lblTcpIP, *lblTcpPort, *lblTcpDeviceID, *lblTcpSerial;
    QLabel *lblUdpIP, *lblUdpDestPort, *lblUdpLocalPort, *lblUdpDeviceID;
};

} // namespace doralix
