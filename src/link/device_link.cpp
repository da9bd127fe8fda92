/*
 * Owns the single transport to a controller and runs each request/reply exchange over it. Every
 * open first closes the old link, then adopts a serial, TCP or UDP transport, bumping a generation
 * counter and emitting TransportReplaced so any running wait ends. Transact blocks re-entry with a
 * busy flag, and Exchange frames the text, fences off late replies when the LineGuard asks, sends,
 * and waits for a frame that repeats the request's echo. Waits run a nested event loop, woken by
 * transport signals and a timer through the PendingWait chain, or poll. Each failure is written to
 * m_fault and m_lastResult, so callers can ask why nothing was exchanged.
 */
#include "link/device_link.h"

#include "link/frame_dump.h"
#include "link/reply_guard.h"
#include "link/transports/serial_transport.h"
#include "link/transports/tcp_transport.h"
#include "link/transports/udp_transport.h"
#include "platform/clock.h"
#include "platform/log_categories.h"
#include "platform/serial_port.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>

namespace doralix {

namespace {

// One exchange in the link's log: the request and reply frames in full at
// debug level; a missing or damaged reply also at info level.
void LogExchange(const QByteArray &text, const QByteArray &rawReply, TransactionResult result, qint64 microseconds)
{
    // The request frame is encoded again only for the dump; the reply is whatever raw bytes the
    // wait collected, which may be several frames or none.
    qCDebug(lcLink).noquote().nospace()
        << "exchange " << ReadableBytes(text) << ": " << result << ' ' << DescribeResult(result) << " in "
        << microseconds << " us; request " << FrameDump(EncodeRequest(text)) << "; reply " << FrameDump(rawReply);
    if (result == kNoReply)
        qCInfo(lcLink).noquote() << "no reply to" << ReadableBytes(text);
    else if (result == kChecksumError)
        qCInfo(lcLink).noquote() << "the reply to" << ReadableBytes(text) << "failed its checksum:" << FrameDump(rawReply);
}

} // namespace

DeviceLink &DeviceLink::Instance()
{
    // A function-local static, built on first use and kept until the program exits.
    static DeviceLink link;
    return link;
}

DeviceLink::DeviceLink()
{
    // A close or reopen of the link from a handler that runs during a wait
    // ends the wait: the reply can no longer be ours.
    connect(this, &DeviceLink::TransportReplaced, this, [this] {
        // Every nested wait is ended, not only the innermost, because each was waiting on the old
        // transport.
        for (PendingWait *wait = m_wait; wait; wait = wait->outer)
            wait->loop->quit();
    });
}

bool DeviceLink::IsOpen() const
{
    return m_transport && m_transport->IsUsable();
}

bool DeviceLink::IsTcpActive() const
{
    const auto *tcp = qobject_cast<const TcpTransport *>(m_transport.data());
    return tcp && tcp->IsActive();
}

bool DeviceLink::IsTcpConnected() const
{
    const auto *tcp = qobject_cast<const TcpTransport *>(m_transport.data());
    return tcp && tcp->IsConnected();
}

void DeviceLink::Adopt(Transport *transport, LinkKind kind)
{
    {
        // Set under the lock so DatagramReceived on another thread sees either the old target or
        // the new one; any non-UDP transport makes it null.
        QMutexLocker lock(&m_datagramLock);
        m_datagramTarget = qobject_cast<UdpTransport *>(transport);
    }
    // Dropping the transport disconnects these (DropTransport).
    connect(transport, &Transport::BytesArrived, this, [this, transport] { BytesArrivedFrom(transport); });
    // Each handler carries its sending transport, so that BytesArrivedFrom and LostFrom can ignore
    // a transport that is no longer current.
    connect(transport, &Transport::Lost, this, [this, transport] { LostFrom(transport); });
    qCInfo(lcLink).noquote() << "opened" << transport->Describe();
    m_transport = transport;
    m_kind = kind;
    // A fresh transport starts with no fault, no result, not busy and an empty guard, since
    // nothing sent on the old one can be answered here.
    m_fault = {};
    m_lastResult = kNothingExchanged;
    m_busy = false;
    m_guard.Reset();
    // WaitEventDriven and WaitPolling compare this counter after waking to report Replaced.
    ++m_generation;
    emit TransportReplaced();
}

void DeviceLink::DropTransport()
{
    {
        QMutexLocker lock(&m_datagramLock);
        m_datagramTarget = nullptr;
    }
    if (m_transport) {
        Transport *old = m_transport.data();
        qCInfo(lcLink).noquote() << "closed" << old->Describe();
        // Disconnecting before Close keeps a Lost or BytesArrived raised during the close from
        // reaching the handlers.
        old->disconnect(this);
        old->Close();
        // A wait further up the stack may still hold it; it goes once control returns.
        old->deleteLater();
    }
    m_transport = nullptr;
    m_guard.Reset();
    ++m_generation;
    emit TransportReplaced();
}

void DeviceLink::CloseLink()
{
    // m_fault is left as it is, so a failed open that follows or precedes the close can still be
    // explained.
    m_deviceIdentified = false;
    m_controllerSerialNumber.clear();
    DropTransport();
    m_deviceIdentified = false;
    m_busy = false;
}

bool DeviceLink::OpenSerialLink(int portNumber, const QString &modeString)
{
    // Closing first means a failed open leaves no link at all, only the fault naming why.
    CloseLink();
    // Port numbers start at 1; zero or a negative number means none was chosen.
    if (portNumber < 1) {
        NoteFault(LinkFault::Kind::NoPortSelected, {});
        return false;
    }
    QString error;
    auto port = OpenComPort(portNumber, modeString, &error);
    if (!port) {
        qCInfo(lcLink) << "COM" << portNumber << "cannot be opened:" << error;
        NoteFault(LinkFault::Kind::PortUnavailable, QStringLiteral("COM%1").arg(portNumber));
        return false;
    }
    Adopt(new SerialTransport(std::move(port), this), LinkKind::Serial);
    return true;
}

bool DeviceLink::OpenSerialDevice(const QString &device, const QString &modeString)
{
    CloseLink();
    QString error;
    auto port = doralix::OpenSerialDevice(device, modeString, &error);
    if (!port) {
        qCInfo(lcLink) << device << "cannot be opened:" << error;
        NoteFault(LinkFault::Kind::PortUnavailable, device);
        return false;
    }
    Adopt(new SerialTransport(std::move(port), this), LinkKind::Serial);
    return true;
}

bool DeviceLink::OpenTcpLink(const QString &host, quint16 port)
{
    CloseLink();
    auto *tcp = new TcpTransport(host, port, this);
    // The fault is noted before the news goes on, so whoever hears of an
    // error can ask why.
    connect(tcp, &TcpTransport::Connected, this, [this, tcp] {
        qCInfo(lcLink) << "tcp connected";
        // A transport that was since replaced still emits TcpConnected but does not clear the
        // current link's fault.
        if (tcp == m_transport)
            m_fault = {};
        emit TcpConnected();
    });
    connect(tcp, &TcpTransport::ErrorOccurred, this, [this, tcp](const QString &text) {
        qCInfo(lcLink) << "tcp:" << text;
        if (tcp == m_transport)
            NoteTcpError(*tcp);
        emit TcpError(text);
    });
    connect(tcp, &TcpTransport::Disconnected, this, [this, tcp] {
        // A disconnect after a socket error keeps that error's more specific fault; only an
        // otherwise unexplained drop becomes ConnectionLost.
        if (tcp == m_transport && m_fault.kind == LinkFault::Kind::None)
            NoteFault(LinkFault::Kind::ConnectionLost, tcp->Target());
        emit TcpDisconnected();
    });
    Adopt(tcp, LinkKind::Tcp);
    // Stamped at open, and again by Exchange at every TCP exchange.
    m_lastTcpActivity = QDateTime::currentDateTimeUtc();
    tcp->Connect();
    return true;
}

bool DeviceLink::OpenUdpLink(const QString &host, quint16 destinationPort, quint16 localPort)
{
    CloseLink();
    auto *udp = new UdpTransport(host, destinationPort, localPort, this);
    if (!udp->Activate()) {
        qCInfo(lcLink) << "UDP port" << localPort << "cannot be bound";
        // Not adopted yet, so it is deleted directly instead of through DropTransport.
        delete udp;
        NoteFault(LinkFault::Kind::PortUnavailable, QStringLiteral("UDP %1").arg(localPort));
        return false;
    }
    Adopt(udp, LinkKind::Udp);
    return true;
}

bool DeviceLink::EnsureLinkOpen()
{
    if (!m_transport) {
        NoteUnusableLink();
        return false;
    }
    switch (m_kind) {
    case LinkKind::Serial:
        // A serial port is never reopened here; either it is usable or the reason is recorded.
        if (!m_transport->IsUsable())
            NoteUnusableLink();
        return m_transport->IsUsable();
    case LinkKind::Tcp: {
        auto *tcp = qobject_cast<TcpTransport *>(m_transport.data());
        if (!tcp)
            return false;
        // Connected, or an attempt is already running: nothing to restart.
        if (tcp->IsActive())
            return true;
        // The connection dropped: start a new attempt; TcpConnected follows.
        PumpEvents();
        // Returning true only means an attempt is running, not that the connection is up.
        tcp->Connect();
        // Nothing sent on the old connection can arrive on the new one.
        m_guard.Reset();
        m_busy = false;
        PumpEvents();
        return true;
    }
    case LinkKind::Udp: {
        auto *udp = qobject_cast<UdpTransport *>(m_transport.data());
        if (!udp)
            return false;
        if (!udp->IsActive()) {
            // A UDP endpoint that cannot be bound again is dropped; later calls keep
            // PortUnavailable as the fault, since NoteUnusableLink does not overwrite it, until a
            // new open.
            if (!udp->Activate()) {
                NoteFault(LinkFault::Kind::PortUnavailable, QStringLiteral("UDP %1").arg(udp->LocalPort()));
                DropTransport();
                return false;
            }
            m_busy = false;
        }
        return true;
    }
    }
    // Reached only with a kind value outside the enumeration.
    return false;
}

void DeviceLink::DatagramReceived(const QByteArray &bytes)
{
    // The lock is held across the hand-over, so DropTransport on the main thread waits for a
    // datagram in flight.
    QMutexLocker lock(&m_datagramLock);
    if (m_datagramTarget)
        m_datagramTarget->DatagramReceived(bytes);
}

TransactionReply DeviceLink::Transact(const QByteArray &text, int skipCount)
{
    // A handler run by a wait's event loop that calls Transact again gets Busy instead of
    // interleaving a second frame on the line.
    if (m_busy) {
        NoteFault(LinkFault::Kind::Busy, {});
        return {kNothingExchanged, {}};
    }
    m_busy = true;
    // isSignalConnected reports whether any receiver is attached to Exchanged, so the trace costs
    // nothing when none is.
    const bool traced = isSignalConnected(QMetaMethod::fromSignal(&DeviceLink::Exchanged));
    // The frames are kept only for someone who looks at them.
    const bool watched = traced || lcLink().isDebugEnabled() || lcLink().isInfoEnabled();
    QElapsedTimer timer;
    if (watched)
        timer.start();
    QByteArray raw;
    // Cleared first so ReplyData never shows an earlier reply while this exchange waits.
    m_replyData.clear();
    m_exchangeAbandoned = false;
    TransactionReply reply = Exchange(text, skipCount, watched ? &raw : nullptr);
    m_replyData = reply.data;
    // An exchange cut short by a deliberate close or replace leaves the previous result in place.
    if (!m_exchangeAbandoned)
        m_lastResult = reply.result;
    m_busy = false;
    if (watched) {
        // Nanoseconds divided by 1000, e.g. 12 500 000 ns gives 12 500 us.
        const qint64 microseconds = timer.nsecsElapsed() / 1000;
        LogExchange(text, raw, reply.result, microseconds);
        if (traced)
            emit Exchanged(text, raw, reply.result, microseconds);
    }
    return reply;
}

TransactionReply DeviceLink::Exchange(const QByteArray &text, int skipCount, QByteArray *rawReply)
{
    if (!m_transport) {
        NoteUnusableLink();
        return {kNothingExchanged, {}};
    }
    // For TCP even a failed exchange counts as activity, and a dead connection starts a new
    // attempt before nothing-exchanged is returned.
    if (m_kind == LinkKind::Tcp) {
        m_lastTcpActivity = QDateTime::currentDateTimeUtc();
        if (!m_transport->IsUsable()) {
            NoteUnusableLink();
            EnsureLinkOpen();
            return {kNothingExchanged, {}};
        }
    } else if (!m_transport->IsUsable()) {
        NoteUnusableLink();
        return {kNothingExchanged, {}};
    }

    // A text that does not fit the frame buffer is refused here, never sent.
    const QByteArray frame = EncodeRequest(text);
    if (frame.isEmpty()) {
        NoteFault(LinkFault::Kind::RequestTooLong, {});
        return {kNothingExchanged, {}};
    }

    const EchoSpan request = EchoOf(text, skipCount);
    // When the guard asks for a fence it runs before the real request; any end other than Done
    // becomes this exchange's result and the request is never sent.
    if (m_guard.NeedsFence(text, request)) {
        const WaitEnd fenced = Fence(request);
        if (fenced != WaitEnd::Done)
            return {EndedWithoutReply(fenced), {}};
    }

    m_transport->PrepareForRequest();
    if (!m_transport->Send(frame))
        return {EndedWithoutReply(WaitEnd::SendFailed), {}};

    // A frame that does not repeat the request's echo answers an earlier
    // request (see LineGuard) and is passed over.
    ReplyScanner scanner;
    // The scanner is told how much reply text to skip, so ReplyData holds only what follows
    // address and echo.
    scanner.Reset(skipCount);
    TransactionResult result = kNoOutcome;
    QByteArray data;
    // Runs once per received chunk; returning true ends the wait. A checksum error stops at once,
    // while a good frame with a different echo goes to the guard and scanning continues, so a
    // stray late reply and the real one in the same chunk still yield the real one.
    const WaitEnd end = Wait(kReplyTimeout, [&](const QByteArray &bytes) {
        if (rawReply)
            rawReply->append(bytes);
        for (const char c : bytes) {
            const TransactionResult r = scanner.Feed(c);
            if (r == kChecksumError)
                return (result = r), true;
            if (r == kNoOutcome)
                continue;
            if (RepeatsEcho(scanner.ReplyText(), request)) {
                result = r;
                data = scanner.ReplyData();
            } else {
                m_guard.Stray(scanner.ReplyText());
            }
        }
        return result != kNoOutcome;
    });
    // Done and TimedOut fall through to the scanned result; any other end means the line failed or
    // changed.
    if (end != WaitEnd::Done && end != WaitEnd::TimedOut)
        return {EndedWithoutReply(end), {}};
    // No frame repeated the echo before the timeout; the guard records it because this request's
    // reply may still arrive later.
    if (result == kNoOutcome) {
        m_guard.NoReply(text, request);
        return {kNoReply, {}};
    }
    // A corrupted frame gives no data, and the guard is told since its echo could not be checked.
    if (result == kChecksumError) {
        m_guard.Corrupted();
        return {result, {}};
    }
    if (!m_guard.Answered(text, request)) {
        // After a silence the answer may be owed to an earlier request with
        // the same letters; the next exchange fences first.
        qCDebug(lcLink).noquote() << "answer not trusted after a silence:" << ReadableBytes(data);
        m_guard.NoReply(text, request);
        return {kNoReply, {}};
    }
    return {result, data};
}

DeviceLink::WaitEnd DeviceLink::Fence(const EchoSpan &next)
{
    // Same address as the pending request, with letters the guard chooses, so the fence's reply is
    // told apart from a late one.
    const EchoSpan fence{next.address, m_guard.FenceLettersFor(next)};
    const QByteArray text = fence.address + fence.echo;
    const bool traced = isSignalConnected(QMetaMethod::fromSignal(&DeviceLink::Exchanged));
    // E.g. a horizon of 3000 ms started at monotonic 10 000 ends at 13 000, however many fence
    // copies go out.
    const qint64 deadline = MonotonicMs() + Waits().lateReplyHorizon.count();
    int copies = 0;

    m_transport->PrepareForRequest();
    ReplyScanner scanner;
    // The skip covers the whole fence text, since the fence reply's data is never used.
    scanner.Reset(int(text.size()));
    // Without free letters there is nothing to fence with; waiting out the
    // horizon is all that is left.
    const QByteArray frame = fence.echo.isEmpty() ? QByteArray() : EncodeRequest(text);
    // The fence goes out again after every reply time-out, in case it was the
    // fence that got lost, until the horizon has passed.
    for (;;) {
        const qint64 left = deadline - MonotonicMs();
        if (left <= 0) {
            qCDebug(lcLink) << "no answer to the fence: the controller is taken as silent";
            m_guard.FenceExpired(text, fence, copies);
            return WaitEnd::Done;
        }
        if (!frame.isEmpty()) {
            qCDebug(lcLink).noquote() << "fence" << FrameDump(frame);
            if (!m_transport->Send(frame))
                return WaitEnd::SendFailed;
            // The count of copies sent goes to the guard with the outcome.
            ++copies;
        }
        QElapsedTimer timer;
        timer.start();
        QByteArray raw;
        bool answered = false;
        // Keeps the last pass inside the horizon, e.g. 200 ms left against a longer reply timeout
        // waits 200 ms.
        const auto limit = std::min(kReplyTimeout, std::chrono::milliseconds(left));
        const WaitEnd end = Wait(limit, [&](const QByteArray &bytes) {
            if (traced)
                raw.append(bytes);
            for (const char c : bytes) {
                const TransactionResult r = scanner.Feed(c);
                // Damaged frames are passed over rather than ending the fence; only a frame
                // repeating the fence's echo counts, and with no fence frame every good frame is a
                // stray.
                if (r == kNoOutcome || r == kChecksumError)
                    continue;
                if (!frame.isEmpty() && RepeatsEcho(scanner.ReplyText(), fence))
                    answered = true;
                else
                    m_guard.Stray(scanner.ReplyText());
            }
            return answered;
        });
        // One trace entry per fence copy, marked good only when that copy was answered.
        if (traced && !frame.isEmpty())
            emit Exchanged(text, raw, answered ? kGoodReply : kNoReply, timer.nsecsElapsed() / 1000);
        // A timed-out pass loops back and sends another copy; a lost or replaced line aborts the
        // fence.
        if (end != WaitEnd::Done && end != WaitEnd::TimedOut)
            return end;
        if (answered) {
            m_guard.FenceAnswered(text, fence, copies);
            return WaitEnd::Done;
        }
    }
}

TransactionResult DeviceLink::EndedWithoutReply(WaitEnd end)
{
    switch (end) {
    case WaitEnd::Lost:
    case WaitEnd::SendFailed:
        // A TCP connection that drops or refuses a frame is re-established;
        // a serial port or UDP endpoint that cannot send reports no reply.
        if (m_kind == LinkKind::Tcp) {
            NoteFault(LinkFault::Kind::ConnectionLost, TcpTarget());
            // The reconnect starts at once; this exchange still reports that nothing was
            // exchanged.
            EnsureLinkOpen();
            return kNothingExchanged;
        }
        if (end == WaitEnd::Lost)
            NoteFault(LinkFault::Kind::PortUnavailable, m_transport ? m_transport->Describe() : QString());
        // A lost serial or UDP port is a fault with nothing exchanged; a failed send alone counts
        // as no reply and records no fault.
        return end == WaitEnd::Lost ? kNothingExchanged : kNoReply;
    case WaitEnd::Replaced:
        // Someone closed or replaced the link on purpose: no finding about
        // the link, so what was found before stays the last word.
        m_exchangeAbandoned = true;
        return kNothingExchanged;
    // Exchange never passes these, since it handles Done and TimedOut itself; no reply is the
    // fallback.
    case WaitEnd::Done:
    case WaitEnd::TimedOut:
        break;
    }
    return kNoReply;
}

void DeviceLink::NoteUnusableLink()
{
    using Kind = LinkFault::Kind;
    // A failed open or a TCP error already names the cause; keep it.
    switch (m_fault.kind) {
    case Kind::NoPortSelected:
    case Kind::PortUnavailable:
    case Kind::ConnectionRefused:
    case Kind::HostNotFound:
    case Kind::ConnectionFailed:
    case Kind::ConnectionLost:
        return;
    case Kind::None:
    case Kind::Busy:
    case Kind::NoLink:
    case Kind::NotConnected:
    case Kind::RequestTooLong:
        // Kinds describing only the last attempt, such as Busy or a too-long request, are replaced
        // by the link's present state.
        break;
    }
    // A TCP transport that is present but unusable means the connection is not up; anything else
    // means there is no link.
    if (m_transport && m_kind == LinkKind::Tcp)
        NoteFault(Kind::NotConnected, TcpTarget());
    else
        NoteFault(Kind::NoLink, {});
}

void DeviceLink::NoteTcpError(const TcpTransport &tcp)
{
    // Refused and unknown-host errors get their own kinds; any other error depends on whether the
    // connection was ever up, e.g. a timeout after connecting is ConnectionLost, one before it
    // ConnectionFailed.
    switch (tcp.LastSocketError()) {
    case QAbstractSocket::ConnectionRefusedError:
        NoteFault(LinkFault::Kind::ConnectionRefused, tcp.Target());
        break;
    case QAbstractSocket::HostNotFoundError:
        NoteFault(LinkFault::Kind::HostNotFound, tcp.Host());
        break;
    default:
        NoteFault(tcp.WasConnected() ? LinkFault::Kind::ConnectionLost : LinkFault::Kind::ConnectionFailed, tcp.Target());
        break;
    }
}

QString DeviceLink::TcpTarget() const
{
    const auto *tcp = qobject_cast<const TcpTransport *>(m_transport.data());
    return tcp ? tcp->Target() : QString();
}

DeviceLink::WaitEnd DeviceLink::Wait(std::chrono::milliseconds timeout, const Feed &feed)
{
    return m_waitStrategy == WaitStrategy::EventDriven ? WaitEventDriven(timeout, feed) : WaitPolling(timeout, feed);
}

DeviceLink::WaitEnd DeviceLink::WaitEventDriven(std::chrono::milliseconds timeout, const Feed &feed)
{
    // A QPointer, so a transport deleted during the nested loop reads as null instead of dangling.
    const QPointer<Transport> transport = m_transport;
    const quint64 generation = m_generation;

    // Bytes that arrived before the wait began are fed first and may complete the reply without
    // entering the loop.
    if (feed(transport->TakeReceived()))
        return WaitEnd::Done;

    // Ended by BytesArrivedFrom, LostFrom, timerEvent or a replaced transport.
    QEventLoop loop;
    PendingWait wait{&loop, &feed, WaitEnd::TimedOut, {}, m_wait};
    // Pushed onto the chain; a wait started by a handler inside this loop becomes innermost, and
    // this one resumes when it pops.
    m_wait = &wait;
    // A QBasicTimer on the link: its expiry arrives in timerEvent, which leaves end at its initial
    // TimedOut.
    wait.limit.start(int(timeout.count()), Qt::PreciseTimer, this);
    loop.exec();
    wait.limit.stop();
    m_wait = wait.outer;

    // The generation check catches a close and reopen that leaves a new, live transport.
    if (generation != m_generation || !transport)
        return WaitEnd::Replaced;
    return wait.end;
}

void DeviceLink::BytesArrivedFrom(Transport *transport)
{
    // Only the innermost wait reads; what arrives between waits stays with
    // the transport until the next one takes it.
    if (m_wait && transport == m_transport && (*m_wait->feed)(transport->TakeReceived())) {
        m_wait->end = WaitEnd::Done;
        m_wait->loop->quit();
    }
}

void DeviceLink::LostFrom(Transport *transport)
{
    // Only the current transport's loss ends the wait; a dropped transport was already
    // disconnected.
    if (m_wait && transport == m_transport) {
        m_wait->end = WaitEnd::Lost;
        m_wait->loop->quit();
    }
}

void DeviceLink::timerEvent(QTimerEvent *event)
{
    // The timer may belong to an outer wait while a nested one runs; quitting that outer loop
    // takes effect once the inner one returns.
    for (PendingWait *wait = m_wait; wait; wait = wait->outer) {
        if (event->timerId() == wait->limit.timerId()) {
            wait->limit.stop();
            wait->loop->quit();
            return;
        }
    }
    // Timers that belong to no wait get QObject's default handling.
    QObject::timerEvent(event);
}

DeviceLink::WaitEnd DeviceLink::WaitPolling(std::chrono::milliseconds timeout, const Feed &feed)
{
    const QPointer<Transport> transport = m_transport;
    const quint64 generation = m_generation;
    const qint64 start = MonotonicMs();
    for (;;) {
        if (feed(transport->TakeReceived()))
            return WaitEnd::Done;
        // The thread sleeps between checks, so bytes are seen up to one interval late.
        QThread::msleep(kPollingWaitInterval.count());
        PumpEvents();
        if (generation != m_generation || !transport)
            return WaitEnd::Replaced;
        // Checked only after a full sleep, so with a 500 ms timeout and a 5 ms interval the wait
        // ends on the first pass past 500 ms.
        if (MonotonicMs() - start > timeout.count())
            return WaitEnd::TimedOut;
    }
}

} // namespace doralix
