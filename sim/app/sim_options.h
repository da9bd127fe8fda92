#pragma once
// The options of the doralix-sim program: what they are, how --help shows
// them and how they are read into one value.

#include "sim/controller_state.h"
#include "sim/fault_options.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include <optional>

namespace doralix::sim {

struct SimOptions
{
    std::optional<quint16> tcpPort;
    std::optional<quint16> udpPort;
    QString ptyLink;
    QHostAddress bindAddress = QHostAddress::LocalHost;
    std::optional<QByteArray> address;
    std::optional<QByteArray> serialNumber;
    std::optional<QByteArray> firmware;
    QString statePath;
    std::optional<int> cards;
    quint32 seed = 1;
    FaultOptions faults;
    QString logPath;
    bool verbose = false;
};

// The TCP port used when no transport option is given.
inline constexpr quint16 kDefaultTcpPort = 5001;

// Adds the controller's own options (transports, identity, state, faults, log).
void AddSimOptions(QCommandLineParser &parser);
// Reads them; false and `error` for a value that does not fit.
bool ReadSimOptions(const QCommandLineParser &parser, SimOptions &options, QString &error);

} // namespace doralix::sim
