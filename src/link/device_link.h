#pragma once
// The one process-wide connection to the current controller and the single
// request/reply exchange every window uses (Transact).

#include "link/transaction_result.h"
#include "link/link_fault.h"
#include "link/frame_codec.h"
#include "link/protocol_waits.h"
#include "link/reply_guard.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QEventLoop;
class QSerialPort;

namespace doralix {

class Transport;
class TcpTransport;
class UdpTransport;

enum class LinkKind { Serial = 0, Tcp = 1, Udp = 2 };

// How Transact waits for a reply. Only the benchmark uses the poll, as a
// baseline for the event-driven wait.
enum class WaitStrategy { EventDriven, Poll5ms };

inline constexpr int kDefaultNetworkPort = 5001;

class DeviceLink : public QObject
{
    Q_OBJECT
public:
    // The process-wide link.
    static DeviceLink &Instance();

    bool OpenSerialLink(int portNumber, const QString &modeString);
    // Same, for a device given by path (e.g. a pseudo-terminal).
    bool OpenSerialDevice(const QString &device, const QString &modeString);
    // Starts a connection attempt; completion is announced by TcpConnected().
    bool OpenTcpLink(const QString &host, quint16 port);
    bool OpenUdpLink(const QString &host, quint16 destinationPort, quint16 localPort);
    void CloseLink();
    bool EnsureLinkOpen();

    // Sends `text` framed and waits up to kReplyTimeout for the reply. Returns the
    // outcome with, on a good reply or a refusal, the reply text after
    // `skipCount` characters.
    TransactionReply Transact(const QByteArray &text, int skipCount);

    // Hands one datagram received on the UDP endpoint to the link and wakes a
    // waiting exchange; safe to call from a listener's own thread.
    void DatagramReceived(const QByteArray &bytes);

    // The data of the last reply Transact handed back (empty after any other
    // outcome). Read-only: nothing but Transact sets it.
    const QByteArray &ReplyData() const { return m_replyData; }
    int ReplyLength() const { return int(m_replyData.size()); }

    const QByteArray &CurrentDeviceId() const { return m_currentDeviceId; }
    void SetCurrentDeviceId(const QByteArray &id) { m_currentDeviceId = id; }

    bool DeviceIdentified() const { return m_deviceIdentified; }
    void SetDeviceIdentified(bool identified) { m_deviceIdentified = identified; }

    // The serial number of the controller the program identified on this
    // link, so that every window can name it; forgotten when the link closes.
    const QByteArray &ControllerSerialNumber() const { return m_controllerSerialNumber; }
    void SetControllerSerialNumber(const QByteArray &serialNumber) { m_controllerSerialNumber = serialNumber; }

    QDateTime LastTcpActivity() const { return m_lastTcpActivity; }
    LinkKind Kind() const { return m_kind; }
    bool IsBusy() const { return m_busy; }
    bool IsOpen() const;
    // TCP: a connection attempt is running or the connection is up.
    bool IsTcpActive() const;
    bool IsTcpConnected() const;

    // Why the latest exchange exchanged nothing (result 0), the latest
    // EnsureLinkOpen failed or the latest open failed; kept through CloseLink
    // and cleared by the next successful open.
    const LinkFault &LastFault() const { return m_fault; }
    // The result of the latest exchange; 0 as well after a failed open or
    // EnsureLinkOpen (LastFault says why).
    TransactionResult LastResult() const { return m_lastResult; }

    void SetWaitStrategy(WaitStrategy strategy) { m_waitStrategy = strategy; }
    // The requests whose late replies are still kept apart (see LineGuard).
    const LineGuard &Guard() const { return m_guard; }

signals:
    void TcpConnected();
    void TcpDisconnected();
    void TcpError(const QString &text);
    // One exchange has ended (for the trace of the test area). Emitted only
    // when something is connected to it.
    void Exchanged(const QByteArray &request, const QByteArray &reply, int result, qint64 microseconds);
    // The transport was opened, closed or replaced.
    void TransportReplaced();

private:
    DeviceLink();
    void Adopt(Transport *transport, LinkKind kind);
    void DropTransport();
    // How a wait for a frame ended.
    enum class WaitEnd { Done, TimedOut, Lost, Replaced, SendFailed };
    // Runs the event loop until `feed`, given every received chunk in order,
    // says it is done, or `timeout` passes, or the link drops or changes.
    using Feed = std::function<bool(const QByteArray &)>;
    WaitEnd Wait(std::chrono::milliseconds timeout, const Feed &feed);
    WaitEnd WaitEventDriven(std::chrono::milliseconds timeout, const Feed &feed);
    // The event-driven wait running now, reached through connections made
    // once per transport instead of once per wait (an exchange is frequent).
    struct PendingWait
    {
        QEventLoop *loop;
        const Feed *feed;
        WaitEnd end;
        QBasicTimer limit;
        PendingWait *outer;   // a wait further out, should one ever be running
    };
    void BytesArrivedFrom(Transport *transport);
    void LostFrom(Transport *transport);
    void timerEvent(QTimerEvent *event) override;
    WaitEnd WaitPolling(std::chrono::milliseconds timeout, const Feed &feed);
    // Sends fences until one is answered or the late-reply horizon passes, so
    // that no reply owed to an earlier request can be taken for `next`'s.
    WaitEnd Fence(const EchoSpan &next);
    TransactionResult EndedWithoutReply(WaitEnd end);
    // Records why nothing could be exchanged on the link as it is now.
    void NoteUnusableLink();
    void NoteFault(LinkFault::Kind kind, const QString &where)
    {
        m_fault = {kind, where};
        m_lastResult = kNothingExchanged;
    }
    // Where the TCP link leads: "host:port".
    QString TcpTarget() const;
    // Records why the TCP connection failed or went away.
    void NoteTcpError(const TcpTransport &tcp);
    TransactionReply Exchange(const QByteArray &text, int skipCount, QByteArray *rawReply);

    QPointer<Transport> m_transport;
    LineGuard m_guard;
    LinkKind m_kind = LinkKind::Serial;
    bool m_busy = false;
    bool m_deviceIdentified = false;
    QByteArray m_controllerSerialNumber;
    QByteArray m_replyData;
    QByteArray m_currentDeviceId = "0001";
    QDateTime m_lastTcpActivity;
    LinkFault m_fault;
    TransactionResult m_lastResult = kNothingExchanged;
    // The exchange running now ended because the link was closed or replaced.
    bool m_exchangeAbandoned = false;
    WaitStrategy m_waitStrategy = WaitStrategy::EventDriven;
    // Bumped by every open and close, so a wait notices the link changing under it.
    quint64 m_generation = 0;
    PendingWait *m_wait = nullptr;
    // The UDP endpoint as DatagramReceived sees it from other threads; set and
    // cleared under the lock, so a datagram never reaches a transport being dropped.
    QMutex m_datagramLock;
    UdpTransport *m_datagramTarget = nullptr;
};

// Shorthand for the process-wide link.
inline DeviceLink &Link() { return DeviceLink::Instance(); }

} // namespace doralix
