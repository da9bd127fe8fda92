#pragma once
// One conversation of the virtual controller on one transport (a TCP
// connection, a UDP peer, the pseudo-terminal): finds request frames in the
// bytes that arrive, and sends reply frames back in order, each after its
// delay and in pieces when asked.

#include "link/frame_codec.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

namespace doralix::sim {

class ReplyChannel : public QObject
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray &)>;
    using Closer = std::function<void()>;
    using RequestSink = std::function<void(ReplyChannel &, const QByteArray &)>;

    ReplyChannel(QByteArray transport, Writer writer, Closer closer, RequestSink sink, QObject *parent);

    const QByteArray &Transport() const { return m_transport; }
    bool CanClose() const { return bool(m_closer); }

    // Bytes that arrived; every complete request goes to the sink.
    void Feed(const QByteArray &bytes);
    // Sends `frame` after `delay`, in pieces of `pieceBytes` (0: whole)
    // `gap` apart, then closes the conversation if `closeAfter`. Delays are
    // kept to the microsecond, so that an emulated serial line neither gains
    // nor loses time over many replies although timers tick in milliseconds.
    void Send(const QByteArray &frame, std::chrono::microseconds delay, int pieceBytes, std::chrono::microseconds gap,
              bool closeAfter);

    int RepliesSent() const { return m_repliesSent; }
    void CountReply() { ++m_repliesSent; }

private:
    struct Piece
    {
        qint64 dueUs;   // on m_clock
        QByteArray bytes;
        bool closeAfter;
    };
    void Pump();
    qint64 NowUs() const { return m_clock.nsecsElapsed() / 1000; }

    QByteArray m_transport;
    Writer m_writer;
    Closer m_closer;
    RequestSink m_sink;
    RequestScanner m_scanner;
    std::deque<Piece> m_queue;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_repliesSent = 0;
    bool m_closed = false;
};

} // namespace doralix::sim
