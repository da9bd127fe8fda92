/*
 * Sends request frames as single datagrams to one resolved address, and collects every datagram
 * that arrives on the bound local port into a mutex-guarded list. Datagrams reach the list from
 * the socket's readyRead through ReadPending, or from another thread through DatagramReceived.
 * TakeReceived joins the list and empties it, while PrepareForRequest and Close discard it. Send
 * only works once Activate has bound the socket.
 */
#include "link/transports/udp_transport.h"

#include <QHostInfo>
#include <QNetworkDatagram>

namespace doralix {

UdpTransport::UdpTransport(const QString &host, quint16 destinationPort, quint16 localPort, QObject *parent)
    : Transport(parent), m_socket(this), m_host(host), m_destinationPort(destinationPort), m_localPort(localPort)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpTransport::ReadPending);
}

bool UdpTransport::Activate()
{
    if (IsActive())
        return true;
    // A literal address is used as it stands; otherwise the name is looked up with a blocking call
    // and its first address is taken.
    if (!m_address.setAddress(m_host)) {
        const QHostInfo info = QHostInfo::fromName(m_host);
        if (info.addresses().isEmpty())
            return false;
        m_address = info.addresses().constFirst();
    }
    // With m_localPort 0 the system picks the port, which BoundPort then reports.
    return m_socket.bind(QHostAddress::AnyIPv4, m_localPort);
}

bool UdpTransport::IsActive() const
{
    return m_socket.state() == QAbstractSocket::BoundState;
}

void UdpTransport::ReadPending()
{
    bool any = false;
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // A datagram that cannot be read ends the loop instead of being retried.
        if (!datagram.isValid())
            break;
        Store(datagram.data());
        any = true;
    }
    if (any)
        emit BytesArrived();
}

void UdpTransport::DatagramReceived(const QByteArray &bytes)
{
    Store(bytes);
    // Emitted from a listener's thread, this reaches the waiting exchange
    // queued, on the thread the link lives in.
    emit BytesArrived();
}

void UdpTransport::Store(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_received.append(bytes);
}

bool UdpTransport::IsUsable() const
{
    return IsActive();
}

void UdpTransport::PrepareForRequest()
{
    // Take what the socket already holds first, so it is dropped with the rest.
    while (m_socket.hasPendingDatagrams())
        m_socket.receiveDatagram();
    QMutexLocker lock(&m_mutex);
    m_received.clear();
}

bool UdpTransport::Send(const QByteArray &frame)
{
    if (!IsActive())
        return false;
    // Comparing with the frame size makes a datagram the socket refused (-1) or cut short report
    // false.
    return m_socket.writeDatagram(frame, m_address, m_destinationPort) == frame.size();
}

QByteArray UdpTransport::TakeReceived()
{
    QMutexLocker lock(&m_mutex);
    QByteArray all;
    for (const QByteArray &d : std::as_const(m_received))
        all.append(d);
    m_received.clear();
    return all;
}

QString UdpTransport::Describe() const
{
    return QStringLiteral("udp %1:%2 from local port %3").arg(m_host).arg(m_destinationPort).arg(m_socket.localPort());
}

void UdpTransport::Close()
{
    m_socket.close();
    QMutexLocker lock(&m_mutex);
    m_received.clear();
}

} // namespace doralix
