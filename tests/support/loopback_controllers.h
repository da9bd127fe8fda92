#pragma once
// Virtual controllers listening on several loopback addresses (127.0.0.x)
// on one TCP port, and addresses there that accept connections but never
// answer: a small network to search, on this machine only.

#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QStringList>
#include <QTcpServer>
#include <map>
#include <memory>

namespace doralix::test {

class LoopbackControllers
{
public:
    // 127.0.0.`host`.
    static QString Address(int host) { return QStringLiteral("127.0.0.%1").arg(host); }

    // A controller with this four-digit address and serial number at
    // 127.0.0.`host`; the first address bound picks the port for all.
    bool AddController(int host, const QByteArray &address, const QByteArray &serialNumber = "44000001");
    // An address that accepts connections and never answers.
    bool AddSilent(int host);

    quint16 Port() const { return m_port; }
    // The request texts the controller at `host` received.
    QStringList Requests(int host) const;
    // Connections the silent address at `host` accepted.
    int SilentConnections(int host) const;

private:
    struct Entry
    {
        std::unique_ptr<sim::VirtualController> controller = std::make_unique<sim::VirtualController>();
        std::unique_ptr<sim::SimServer> server = std::make_unique<sim::SimServer>(*controller);
    };
    bool Bind(QTcpServer &server, int host);

    std::map<int, std::unique_ptr<Entry>> m_controllers;
    std::map<int, std::unique_ptr<QTcpServer>> m_silent;
    std::map<int, int> m_silentConnections;
    quint16 m_port = 0;
};

} // namespace doralix::test
