#pragma once
// The transports of a virtual controller on the caller's event loop: a TCP
// server, a UDP endpoint and a pseudo-terminal, all at once if asked. Finds
// request frames in what arrives, lets the controller answer and sends the
// reply frames back, with the faults of FaultOptions applied on the way out.

#include "sim/fault_options.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <random>

class QTcpServer;
class QUdpSocket;

namespace doralix::sim {

class PseudoTerminal;
class ReplyChannel;
class VirtualController;

class SimServer : public QObject
{
    Q_OBJECT
public:
    explicit SimServer(VirtualController &controller, QObject *parent = nullptr);
    ~SimServer() override;

    // Port 0 takes any free port; the getters tell which one was bound.
    bool ListenTcp(const QHostAddress &address, quint16 port, QString *error = nullptr);
    bool ListenUdp(const QHostAddress &address, quint16 port, QString *error = nullptr);
    // Creates a pseudo-terminal and makes `linkPath` a symbolic link to its
    // serial side (Unix-like systems only).
    bool OpenPty(const QString &linkPath, QString *error = nullptr);
    void Close();

    quint16 TcpPort() const;
    quint16 UdpPort() const;
    QHostAddress TcpAddress() const;
    QHostAddress UdpAddress() const;
    QString PtyLink() const;
    QString PtyDevice() const;

    // Faults apply to every request from now on; the command faults (silent,
    // refuse) are handed to the controller.
    void SetFaults(const FaultOptions &faults);
    const FaultOptions &Faults() const { return m_faults; }

    VirtualController &Controller() { return m_controller; }

private:
    friend class ReplyChannel;
    // Answers one request that arrived on `channel`.
    void Serve(ReplyChannel &channel, const QByteArray &requestText);
    bool Chance(double probability);
    // The extra delay a late=CMD:MS fault gives this request's reply.
    int LateBy(const QByteArray &requestText) const;
    // Whether the badcrc, drop and split faults apply to this request's reply.
    bool InScope(const QByteArray &requestText) const;
    void AcceptTcp();
    void ReadUdp();

    VirtualController &m_controller;
    FaultOptions m_faults;
    std::mt19937 m_random;
    QTcpServer *m_tcp = nullptr;
    QUdpSocket *m_udp = nullptr;
    PseudoTerminal *m_pty = nullptr;
    ReplyChannel *m_ptyChannel = nullptr;
    QHash<QString, ReplyChannel *> m_udpPeers;
};

} // namespace doralix::sim
