#pragma once
// One request/reply exchange on a network search's own TCP connection,
// framed and scanned like every exchange with a controller but completed
// from the event loop: Start returns at once and Ended follows when the
// reply is complete, fails its checksum or does not come in time.

#include "link/frame_codec.h"
#include "link/reply_guard.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace doralix::search {

class SocketExchange : public QObject
{
    Q_OBJECT
public:
    explicit SocketExchange(QTcpSocket &socket, QObject *parent = nullptr);

    // Drops whatever the connection still holds (a late reply to an earlier
    // request), sends `text` framed and starts the reply limit.
    void Start(const QByteArray &text, int skipCount);
    // Forgets the running exchange without ending it.
    void Stop();
    bool IsRunning() const { return m_running; }

signals:
    // The length of the reply data and the data: 0 when no reply with a good
    // checksum came in time, 2 for a refusal (0x0E and a letter). A reply
    // that does not repeat the request's address and letters answers an
    // earlier request and is passed over.
    void Ended(int length, const QByteArray &data);

private:
    void BytesArrived();
    void End(int length, const QByteArray &data);

    QTcpSocket &m_socket;
    ReplyScanner m_scanner;
    EchoSpan m_echo;
    QTimer m_limit;
    bool m_running = false;
};

} // namespace doralix::search
