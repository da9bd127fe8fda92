/*
 * Splits the bytes that arrive into request texts with the scanner and hands each one to the sink,
 * and sends reply frames through the writer, either at once or through a queue of timed pieces.
 * Send puts pieces on m_queue with due times measured on m_clock. Pump writes every piece that is
 * already due and arms the single-shot timer for the next one, and that timer calls Pump again.
 * Once a piece marked closeAfter has gone out, or a fast-path send closed the channel, Feed, Send
 * and Pump do nothing more.
 */
#include "sim/reply_channel.h"

#include <algorithm>

namespace doralix::sim {

ReplyChannel::ReplyChannel(QByteArray transport, Writer writer, Closer closer, RequestSink sink, QObject *parent)
    : QObject(parent), m_transport(std::move(transport)), m_writer(std::move(writer)), m_closer(std::move(closer)),
      m_sink(std::move(sink))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplyChannel::Pump);
    m_clock.start();
}

void ReplyChannel::Feed(const QByteArray &bytes)
{
    QByteArray text;
    for (char c : bytes) {
        // Checked before each byte because the sink may close the channel while it answers a
        // request; the bytes after that request are then dropped.
        if (m_closed)
            return;
        // The scanner fills `text` and returns true only when a request is complete.
        if (m_scanner.Feed(c, text))
            m_sink(*this, text);
    }
}

void ReplyChannel::Send(const QByteArray &frame, std::chrono::microseconds delay, int pieceBytes,
                        std::chrono::microseconds gap, bool closeAfter)
{
    if (m_closed)
        return;
    // Fast path: nothing waiting, nothing to delay or cut.
    if (m_queue.empty() && delay.count() <= 0 && pieceBytes <= 0) {
        m_writer(frame);
        if (closeAfter && m_closer) {
            m_closed = true;
            m_closer();
        }
        return;
    }
    // A new reply never starts before the last queued piece: with now at 1000 µs, a delay of 2000
    // µs and the last piece due at 5000 µs, start is max(3000, 5000) = 5000.
    const qint64 start = std::max(NowUs() + delay.count(), m_queue.empty() ? 0 : m_queue.back().dueUs);
    const qsizetype piece = pieceBytes > 0 ? pieceBytes : frame.size();
    qint64 due = start;
    for (qsizetype from = 0; from < frame.size(); from += piece) {
        // For a 10-byte frame in 4-byte pieces, the pieces start at 0, 4 and 8 and hold 4, 4 and 2
        // bytes; only the one at 8 is last (8 + 4 >= 10).
        const bool last = from + piece >= frame.size();
        m_queue.push_back(Piece{due, frame.mid(from, piece), last && closeAfter});
        due += gap.count();
    }
    Pump();
}

void ReplyChannel::Pump()
{
    while (!m_queue.empty() && !m_closed) {
        // Timers tick in whole milliseconds: wait to the nearest one, so
        // that a piece is as often a little early as a little late.
        const qint64 waitMs = (m_queue.front().dueUs - NowUs() + 500) / 1000;
        if (waitMs > 0) {
            m_timer.start(int(waitMs));
            return;
        }
        const Piece piece = std::move(m_queue.front());
        m_queue.pop_front();
        m_writer(piece.bytes);
        if (piece.closeAfter && m_closer) {
            m_closed = true;
            // Closing discards every piece still queued.
            m_queue.clear();
            m_closer();
        }
    }
}

} // namespace doralix::sim
