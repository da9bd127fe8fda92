/*
 * Drives a QTcpSocket as a Transport. Connect starts a non-blocking attempt, and the socket's
 * signals are relayed as BytesArrived and Lost and as this class's own Connected, Disconnected and
 * ErrorOccurred. Each attempt records its last socket error and whether it ever connected. Sending
 * needs a connected socket, while Close and the destructor abort the socket without emitting
 * anything.
 */
#include "link/transports/tcp_transport.h"

namespace doralix {

TcpTransport::TcpTransport(const QString &host, quint16 port, QObject *parent)
    : Transport(parent), m_socket(this), m_host(host), m_port(port)
{
    // LowDelayOption turns off Nagle's algorithm, so a short request frame leaves at once instead
    // of waiting to be combined with later data.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&m_socket, &QTcpSocket::readyRead, this, &Transport::BytesArrived);
    connect(&m_socket, &QTcpSocket::connected, this, [this] { m_wasConnected = true; });
    connect(&m_socket, &QTcpSocket::connected, this, &TcpTransport::Connected);
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        emit Lost();
        emit Disconnected();
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        m_lastError = error;
        const QString text = m_socket.errorString();
        // Every socket error also counts as Lost, a failed connection attempt included;
        // m_lastError is stored first so handlers of either signal can read it.
        emit Lost();
        emit ErrorOccurred(text);
    });
}

TcpTransport::~TcpTransport()
{
    m_socket.blockSignals(true);
    m_socket.abort();
}

void TcpTransport::Connect()
{
    m_socket.abort();
    m_wasConnected = false;
    m_lastError = QAbstractSocket::UnknownSocketError;
    m_socket.connectToHost(m_host, m_port);
}

bool TcpTransport::IsConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool TcpTransport::IsActive() const
{
    const auto state = m_socket.state();
    return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ConnectingState
        || state == QAbstractSocket::HostLookupState;
}

QString TcpTransport::Target() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

QString TcpTransport::Describe() const
{
    return QStringLiteral("tcp ") + Target();
}

bool TcpTransport::IsUsable() const
{
    return IsConnected();
}

bool TcpTransport::Send(const QByteArray &frame)
{
    if (!IsConnected())
        return false;
    // A short or failed write (-1) aborts the socket rather than leaving part of a frame queued.
    if (m_socket.write(frame) != frame.size()) {
        m_socket.abort();
        return false;
    }
    m_socket.flush();
    return true;
}

QByteArray TcpTransport::TakeReceived()
{
    return m_socket.readAll();
}

void TcpTransport::Close()
{
    // Signals are blocked so a deliberate close emits no Lost, Disconnected or ErrorOccurred;
    // unblocking afterwards lets a later Connect report normally.
    m_socket.blockSignals(true);
    m_socket.abort();
    m_socket.blockSignals(false);
}

} // namespace doralix
