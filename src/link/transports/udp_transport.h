#pragma once
// The link over UDP: requests go to one destination as single datagrams;
// every datagram that arrives on the local port is taken as reply bytes.

#include "link/transport.h"

#include <QHostAddress>
#include <QMutex>
#include <QUdpSocket>
#include <QList>

namespace doralix {

class UdpTransport : public Transport
{
    Q_OBJECT
public:
    UdpTransport(const QString &host, quint16 destinationPort, quint16 localPort, QObject *parent = nullptr);

    // Binds the local port; false when it cannot be bound.
    bool Activate();
    bool IsActive() const;
    quint16 BoundPort() const { return m_socket.localPort(); }
    quint16 LocalPort() const { return m_localPort; }

    // Hands one received datagram over and wakes a waiting exchange; safe to
    // call from any thread.
    void DatagramReceived(const QByteArray &bytes);

    bool IsUsable() const override;
    void PrepareForRequest() override;
    bool Send(const QByteArray &frame) override;
    QByteArray TakeReceived() override;
    void Close() override;
    QString Describe() const override;

    QString Host() const { return m_host; }
    quint16 DestinationPort() const { return m_destinationPort; }

private:
    void ReadPending();
    void Store(const QByteArray &bytes);

    QUdpSocket m_socket;
    QString m_host;
    QHostAddress m_address;
    quint16 m_destinationPort;
    quint16 m_localPort;
    mutable QMutex m_mutex;
    // Datagrams received since the last request was sent, oldest first; a reply
    // may come in several pieces.
    QList<QByteArray> m_received;
};

} // namespace doralix
