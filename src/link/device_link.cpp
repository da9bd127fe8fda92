#include "link/device_link.h"

#include "link/transports/serial_transport.h"
#include "link/transports/tcp_transport.h"
#include "link/transports/udp_transport.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLink, "doralix.link", QtInfoMsg)

namespace doralix {

namespace {
constexpr int kPollIntervalMs = 5;
}

DeviceLink &DeviceLink::Instance()
{
    static DeviceLink link;
    return link;
}

DeviceLink::DeviceLink() = default;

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
        QMutexLocker lock(&m_datagramLock);
        m_datagramTarget = qobject_cast<UdpTransport *>(transport);
    }
    m_transport = transport;
    m_kind = kind;
    m_busy = false;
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
        old->disconnect(this);
        old->Close();
        // A wait further up the stack may still hold it; it goes once control returns.
        old->deleteLater();
    }
    m_transport = nullptr;
    ++m_generation;
    emit TransportReplaced();
}

void DeviceLink::CloseLink()
{
    m_deviceIdentified = false;
    DropTransport();
    m_deviceIdentified = false;
    m_busy = false;
}

bool DeviceLink::OpenSerialLink(int portNumber, const QString &modeString)
{
    CloseLink();
    if (portNumber < 1)
        return false;
    QString error;
    auto port = OpenComPort(portNumber, modeString, &error);
    if (!port) {
        qCDebug(lcLink) << "COM" << portNumber << "cannot be opened:" << error;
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
        qCDebug(lcLink) << device << "cannot be opened:" << error;
        return false;
    }
    Adopt(new SerialTransport(std::move(port), this), LinkKind::Serial);
    return true;
}

bool DeviceLink::OpenTcpLink(const QString &host, quint16 port)
{
    CloseLink();
    auto *tcp = new TcpTransport(host, port, this);
    connect(tcp, &TcpTransport::Connected, this, &DeviceLink::TcpConnected);
    connect(tcp, &TcpTransport::Disconnected, this, &DeviceLink::TcpDisconnected);
    connect(tcp, &TcpTransport::ErrorOccurred, this, &DeviceLink::TcpError);
    Adopt(tcp, LinkKind::Tcp);
    m_lastTcpActivity = QDateTime::currentDateTimeUtc();
    tcp->Connect();
    return true;
}

bool DeviceLink::OpenUdpLink(const QString &host, quint16 destinationPort, quint16 localPort)
{
    CloseLink();
    auto *udp = new UdpTransport(host, destinationPort, localPort, this);
    if (!udp->Activate()) {
        qCDebug(lcLink) << "UDP port" << localPort << "cannot be bound";
        delete udp;
        return false;
    }
    Adopt(udp, LinkKind::Udp);
    return true;
}

bool DeviceLink::EnsureLinkOpen()
{
    if (!m_transport)
        return false;
    switch (m_kind) {
    case LinkKind::Serial:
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
        tcp->Connect();
        m_busy = false;
        PumpEvents();
        return true;
    }
    case LinkKind::Udp: {
        auto *udp = qobject_cast<UdpTransport *>(m_transport.data());
        if (!udp)
            return false;
        if (!udp->IsActive()) {
            if (!udp->Activate()) {
                DropTransport();
                return false;
            }
            m_busy = false;
        }
        return true;
    }
    }
    return false;
}

void DeviceLink::DatagramReceived(const QByteArray &bytes)
{
    QMutexLocker lock(&m_datagramLock);
    if (m_datagramTarget)
        m_datagramTarget->DatagramReceived(bytes);
}

TransactionResult DeviceLink::Transact(const QByteArray &text, int skipCount)
{
    if (m_busy)
        return kNothingExchanged;
    m_busy = true;
    const bool traced = isSignalConnected(QMetaMethod::fromSignal(&DeviceLink::Exchanged));
    QElapsedTimer timer;
    if (traced)
        timer.start();
    QByteArray raw;
    const TransactionResult result = Exchange(text, skipCount, traced ? &raw : nullptr);
    m_busy = false;
    if (traced)
        emit Exchanged(text, raw, result, timer.nsecsElapsed() / 1000);
    return result;
}

TransactionResult DeviceLink::Exchange(const QByteArray &text, int skipCount, QByteArray *rawReply)
{
    m_replyData.clear();
    ReplyScanner scanner;
    scanner.Reset(skipCount);

    if (!m_transport)
        return kNothingExchanged;
    if (m_kind == LinkKind::Tcp) {
        m_lastTcpActivity = QDateTime::currentDateTimeUtc();
        if (!m_transport->IsUsable()) {
            EnsureLinkOpen();
            return kNothingExchanged;
        }
    } else if (!m_transport->IsUsable()) {
        return kNothingExchanged;
    }

    // A text that does not fit the frame buffer is refused here, never sent.
    const QByteArray frame = EncodeRequest(text);
    if (frame.isEmpty())
        return kNothingExchanged;

    m_transport->PrepareForRequest();
    qCDebug(lcLink) << "send" << frame.toHex(' ');
    if (!m_transport->Send(frame)) {
        if (m_kind == LinkKind::Tcp) {
            EnsureLinkOpen();
            return kNothingExchanged;
        }
        return kNoReply;
    }

    ReplyCollector collector{scanner, rawReply};
    const TransactionResult result = m_waitStrategy == WaitStrategy::EventDriven
        ? WaitEventDriven(collector)
        : WaitPolling(collector);
    if (result == kGoodReply || IsRefusal(result))
        m_replyData = scanner.ReplyData();
    return result;
}

TransactionResult DeviceLink::ReplyCollector::Feed(const QByteArray &bytes)
{
    if (raw)
        raw->append(bytes);
    return scanner.FeedAll(bytes);
}

TransactionResult DeviceLink::WaitEventDriven(ReplyCollector &collector)
{
    const QPointer<Transport> transport = m_transport;
    const quint64 generation = m_generation;

    TransactionResult result = collector.Feed(transport->TakeReceived());
    if (result != kNoOutcome)
        return result;

    bool lost = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, [&] {
        result = kNoReply;
        loop.quit();
    });
    connect(transport, &Transport::BytesArrived, &loop, [&] {
        if (!transport)
            return;
        const TransactionResult r = collector.Feed(transport->TakeReceived());
        if (r != kNoOutcome) {
            result = r;
            loop.quit();
        }
    });
    connect(transport, &Transport::Lost, &loop, [&] {
        lost = true;
        loop.quit();
    });
    // A close or reopen of the link from a handler that runs during the wait
    // ends the wait: the reply can no longer be ours.
    connect(this, &DeviceLink::TransportReplaced, &loop, &QEventLoop::quit);
    limit.start(kReplyTimeoutMs);
    loop.exec();

    if (generation != m_generation || !transport)
        return kNothingExchanged;
    if (result == kNoOutcome && lost) {
        if (m_kind == LinkKind::Tcp)
            EnsureLinkOpen();
        return kNothingExchanged;
    }
    return result == kNoOutcome ? kNoReply : result;
}

TransactionResult DeviceLink::WaitPolling(ReplyCollector &collector)
{
    const QPointer<Transport> transport = m_transport;
    const quint64 generation = m_generation;
    const qint64 start = MonotonicMs();
    for (;;) {
        const TransactionResult r = collector.Feed(transport->TakeReceived());
        if (r != kNoOutcome)
            return r;
        QThread::msleep(kPollIntervalMs);
        PumpEvents();
        if (generation != m_generation || !transport)
            return kNothingExchanged;
        if (MonotonicMs() - start > kReplyTimeoutMs)
            return kNoReply;
    }
}

} // namespace doralix
