/*
 * Runs one request and reply over a TCP socket it does not own, with the reply completed from the
 * event loop. Start drops stale bytes, resets the scanner for `skipCount`, arms the single-shot
 * reply limit and writes the framed request. BytesArrived then feeds each byte to the scanner
 * until a reply that echoes the request is complete. Every ending goes through End, which stops
 * the exchange and emits Ended. A timeout, a checksum error, an empty frame or a short write all
 * report length 0.
 */
#include "maintenance/search/socket_exchange.h"

#include "link/protocol_waits.h"

#include <QTcpSocket>

namespace doralix::search {

SocketExchange::SocketExchange(QTcpSocket &socket, QObject *parent) : QObject(parent), m_socket(socket)
{
    m_limit.setSingleShot(true);
    m_limit.setTimerType(Qt::PreciseTimer);
    m_limit.setInterval(kSearchReplyTimeout);
    // The reply limit ends the exchange with no data when it fires.
    connect(&m_limit, &QTimer::timeout, this, [this] { End(0, {}); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &SocketExchange::BytesArrived);
}

void SocketExchange::Start(const QByteArray &text, int skipCount)
{
    // The connection is drained before the request is written, so a late reply to an earlier
    // request cannot be read as this one's.
    m_socket.readAll();
    m_scanner.Reset(skipCount);
    m_echo = EchoOf(text, skipCount);
    m_running = true;
    m_limit.start();
    const QByteArray frame = EncodeRequest(text);
    if (frame.isEmpty() || m_socket.write(frame) != frame.size())
        End(0, {});
}

void SocketExchange::Stop()
{
    m_running = false;
    m_limit.stop();
}

void SocketExchange::BytesArrived()
{
    if (!m_running) {
        // Between exchanges: left for the next one to drop.
        return;
    }
    const QByteArray bytes = m_socket.readAll();
    for (const char c : bytes) {
        const TransactionResult r = m_scanner.Feed(c);
        if (r == kChecksumError)
            return End(0, {});
        // A complete reply that does not echo this request answers an earlier one, so scanning
        // goes on.
        if (r != kNoOutcome && RepeatsEcho(m_scanner.ReplyText(), m_echo))
            return End(m_scanner.ReplyLength(), m_scanner.ReplyData());
    }
}

void SocketExchange::End(int length, const QByteArray &data)
{
    // A second ending, such as the limit firing after a reply has ended the exchange, is ignored,
    // so Ended fires once per Start.
    if (!m_running)
        return;
    Stop();
    emit Ended(length, data);
}

} // namespace doralix::search
