#pragma once
// What a search hands back for each controller it found.

#include <QByteArray>
#include <QString>

namespace doralix::search {

// A controller found on the network: where it answered and as whom.
struct NetworkFind
{
    QString host;           // the connection's remote address, e.g. "192.168.1.101"
    quint16 port = 0;
    QByteArray deviceId;    // two digits, as probed ("01")
    QByteArray serialNumber; // the data of its serial-number reply

    bool operator==(const NetworkFind &) const = default;
};

// A controller found on a serial port.
struct SerialFind
{
    QString port;        // as listed: "COM3", or a device path
    QString mode;        // the serial mode it answered in, e.g. "19200,e,8,1"
    QByteArray deviceId; // two digits, as probed ("01")
};

} // namespace doralix::search
