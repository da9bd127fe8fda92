#pragma once
// The main window's connection values: the working copy with its defaults,
// reading them at start-up, putting them into the connection pages on the
// first clock tick, and saving the values of the page that connected. All of
// it is plain data and functions; the main window holds the controls.

#include "link/device_link.h" // kDefaultNetworkPort

#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace doralix {

// The connection pages of the main window, numbered as stored in
// MainActivePage.
enum class ConnectionPage { Com = 1, Tcp = 2, Udp = 3 };

inline constexpr char kDefaultSerialMode[] = "19200,e,8,1";
inline constexpr char kDefaultControllerAddress[] = "192.168.1.101";
inline constexpr char kDefaultDeviceId[] = "0001";

// The working copy of the connection values; 0 for a port means "none".
struct ConnectionSettings
{
    int comPort = 0;
    QString serialMode = QString::fromLatin1(kDefaultSerialMode);
    int tcpPort = 0;
    QString tcpAddress = QString::fromLatin1(kDefaultControllerAddress);
    int udpDestinationPort = 0;
    int udpLocalPort = kDefaultNetworkPort;
    QString udpAddress = QString::fromLatin1(kDefaultControllerAddress);
    ConnectionPage startPage = ConnectionPage::Com;

    bool operator==(const ConnectionSettings &) const = default;
};

// What start-up takes from the store.
struct StartValues
{
    ConnectionSettings connection;
    // The stored language when it could be read (0..2, anything else 0),
    // otherwise the one of the user's locale.
    int languageIndex = 0;
    // The stored controller address formatted as CurrentDeviceId; nothing
    // when none could be read (the address edits then keep "0001").
    std::optional<QString> deviceId;
};

// MainActivePage as stored ("2" TCP, "3" UDP, anything else COM) and back.
ConnectionPage PageFromText(const QString &text);
QString PageText(ConnectionPage page);
ConnectionPage ReadStartPage();

// A stored controller address as CurrentDeviceId: a number with at least four
// digits ("12" gives "0012"); a text that is not a non-negative number gives
// "0001".
QString FormatDeviceId(const QString &stored);

// Reads the start values in the fixed order LanguageIndex, DeviceID, CommNo,
// BaudRate, NetNo, NetIP, UdpNo1, UdpNo2, UdpIP, each only if present. The
// reading stops at the first value that cannot be read with its type (an
// integer stored as "abc"): the values before it stay, the rest keep their
// defaults. `startPage` is taken as given (it is read separately, before).
StartValues ReadStartValues(const QSettings &store, ConnectionPage startPage, int localeLanguage);
// The same from the settings store and the user's locale.
StartValues ReadStartValues(ConnectionPage startPage);

// What the connection pages show on the first clock tick.
struct ConnectionPageValues
{
    int comPortIndex = -1;    // entry of the COM port list to select, -1 none
    int serialModeIndex = -1; // entry of the baud-rate list to select, -1 none
    QString tcpAddress;
    QString tcpPort;
    QString udpAddress;
    QString udpDestinationPort;
    QString udpLocalPort;
};

// The port edit text of a stored port: the number if positive, else "5001".
QString PortEditText(int port);
// Computes the page contents from the working copy and the two lists. A COM
// port number that is not positive is set to 0 and the last COM entry is
// selected; a positive one selects "COM<n>" if listed.
ConnectionPageValues PageValuesForFirstTick(ConnectionSettings &settings, const QStringList &comPorts,
                                            const QStringList &serialModes);

// Saves the values of `page` after a successful identification: its own
// port(s) and address or serial mode, the other pages' ports reset (0, and
// 5001 for the UDP local port), the controller address, and `page` as the
// start page: the next start opens the page of the last successful connection.
void WriteConnectionSettings(QSettings &store, ConnectionPage page, const ConnectionSettings &settings,
                             const QString &deviceId);
void WriteConnectionSettings(ConnectionPage page, const ConnectionSettings &settings, const QString &deviceId);

} // namespace doralix
