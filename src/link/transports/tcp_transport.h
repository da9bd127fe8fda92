#pragma once
// The link over a TCP client connection. Connecting is non-blocking: the
// connection completes later and is announced by Connected().

#include "link/transport.h"

#include <QTcpSocket>

namespace doralix {

class TcpTransport : public Transport
{
    Q_OBJECT
public:
    TcpTransport(const QString &host, quint16 port, QObject *parent = nullptr);
    ~TcpTransport() override;

    // Starts (or restarts) the connection attempt.
    void Connect();
    bool IsConnected() const;
    // True while the client is connecting or connected.
    bool IsActive() const;

    // The error the socket reported last, and whether this attempt ever connected.
    QAbstractSocket::SocketError LastSocketError() const { return m_lastError; }
    bool WasConnected() const { return m_wasConnected; }

    QString Host() const { return m_host; }
    quint16 Port() const { return m_port; }
    // "host:port".
    QString Target() const;

    bool IsUsable() const override;
    void PrepareForRequest() override {}
    bool Send(const QByteArray &frame) override;
    QByteArray TakeReceived() override;
    void Close() override;
    QString Describe() const override;

signals:
    void Connected();
    void Disconnected();
    void ErrorOccurred(const QString &text);

private:
    QTcpSocket m_socket;
    QString m_host;
    quint16 m_port;
    QAbstractSocket::SocketError m_lastError = QAbstractSocket::UnknownSocketError;
    bool m_wasConnected = false;
};

} // namespace doralix
