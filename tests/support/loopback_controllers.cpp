/*
 * Binds virtual controllers and silent TCP servers to 127.0.0.x addresses that share one port.
 * m_port starts at 0, so the first bind picks a free port and every later bind asks for that same
 * one.
 */
#include "support/loopback_controllers.h"

#include <QTcpSocket>

namespace doralix::test {

bool LoopbackControllers::AddController(int host, const QByteArray &address, const QByteArray &serialNumber)
{
    auto entry = std::make_unique<Entry>();
    sim::ControllerIdentity identity = entry->controller->State().identity;
    identity.address = address;
    identity.serialNumber = serialNumber;
    entry->controller->SetIdentity(identity);
    // While m_port is still 0 the server chooses the port; later calls fail if that port cannot be
    // had at this address.
    if (!entry->server->ListenTcp(QHostAddress(Address(host)), m_port))
        return false;
    m_port = entry->server->TcpPort();
    // A second controller at the same host replaces the first.
    m_controllers[host] = std::move(entry);
    return true;
}

bool LoopbackControllers::AddSilent(int host)
{
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress(Address(host)), m_port))
        return false;
    m_port = server->serverPort();
    QTcpServer *raw = server.get();
    // Taken and kept open, so they stay silent rather than closed.
    QObject::connect(raw, &QTcpServer::newConnection, raw, [this, raw, host] {
        // Drains every pending connection. Each socket is parented to the server, so it stays open
        // as long as the server exists.
        while (QTcpSocket *socket = raw->nextPendingConnection()) {
            socket->setParent(raw);
            ++m_silentConnections[host];
        }
    });
    m_silent[host] = std::move(server);
    return true;
}

QStringList LoopbackControllers::Requests(int host) const
{
    QStringList requests;
    for (const sim::LogEntry &entry : m_controllers.at(host)->controller->Log())
        if (entry.direction == "request")
            requests << QString::fromLatin1(entry.text);
    return requests;
}

int LoopbackControllers::SilentConnections(int host) const
{
    const auto found = m_silentConnections.find(host);
    // A host that never accepted a connection reports 0.
    return found == m_silentConnections.end() ? 0 : found->second;
}

} // namespace doralix::test
