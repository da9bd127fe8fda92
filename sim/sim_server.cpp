/*
 * Ties each transport to ReplyChannel objects and answers their requests in Serve. A TCP
 * connection gets one channel, owned by its socket. A UDP sender, keyed by address and port, gets
 * one channel owned by the UDP socket and listed in m_udpPeers, and the pseudo-terminal gets a
 * single channel. Serve asks the controller for a reply and then applies m_faults in this order:
 * drop, bad checksum, disconnect count, delay, split. SetFaults reseeds the generator, so the same
 * seed and the same requests pick the same faults.
 */
#include "sim/sim_server.h"

#include "sim/pty/pseudo_terminal.h"
#include "sim/reply_channel.h"
#include "sim/virtual_controller.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>

namespace doralix::sim {

namespace {

// When a new UDP sender arrives and this many peers exist, ReadUdp deletes all peer channels and
// starts again.
constexpr int kMaxUdpPeers = 256;

// The time `bytes` bytes take on a serial line at `baudRate`.
std::chrono::microseconds LineTime(qsizetype bytes, int baudRate)
{
    if (baudRate <= 0)
        return {};
    const qint64 bits = qint64(bytes) * FaultOptions::kBitsPerByte;
    // Rounded to the nearest microsecond: 100 bits at 9600 baud give (100000000 + 4800) / 9600 =
    // 10417 µs.
    return std::chrono::microseconds((bits * 1000000 + baudRate / 2) / baudRate);
}

// The frame with a checksum that cannot match: its last checksum character changed.
QByteArray WithBadChecksum(QByteArray frame)
{
    // With the frame ending in its checksum and then 0x0D, this index is the last checksum
    // character; switching between '0' and '1' always changes it.
    const qsizetype last = frame.size() - 2;   // the character before 0x0D
    frame[last] = frame[last] == '0' ? '1' : '0';
    return frame;
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

SimServer::SimServer(VirtualController &controller, QObject *parent)
    : QObject(parent), m_controller(controller), m_random(m_faults.seed)
{
}

SimServer::~SimServer() = default;

void SimServer::SetFaults(const FaultOptions &faults)
{
    m_faults = faults;
    // Reseeding makes a run with a given seed repeatable from this call on.
    m_random.seed(faults.seed);
    m_controller.SetSilentCommands(faults.silentCommands);
    m_controller.SetForcedRefusals(faults.refusals);
    m_controller.SetFixedReplies(faults.replies);
}

namespace {

// The command of a request: what follows the address digits.
QByteArray CommandOf(const QByteArray &requestText)
{
    qsizetype at = 0;
    // For "0001AB12" the digits "0001" are skipped and "AB12" is returned.
    while (at < requestText.size() && requestText[at] >= '0' && requestText[at] <= '9')
        ++at;
    return requestText.mid(at);
}

} // namespace

bool SimServer::InScope(const QByteArray &requestText) const
{
    // No scoped commands means every request is in scope.
    if (m_faults.scopedCommands.isEmpty())
        return true;
    const QByteArray command = CommandOf(requestText);
    return std::any_of(m_faults.scopedCommands.cbegin(), m_faults.scopedCommands.cend(),
                       [&command](const QByteArray &prefix) { return command.startsWith(prefix); });
}

int SimServer::LateBy(const QByteArray &requestText) const
{
    if (m_faults.lateCommands.isEmpty())
        return 0;
    const QByteArray command = CommandOf(requestText);
    // The first key in hash order that matches wins, not the longest one.
    for (auto it = m_faults.lateCommands.constBegin(); it != m_faults.lateCommands.constEnd(); ++it) {
        if (command.startsWith(it.key()))
            return it.value();
    }
    return 0;
}

bool SimServer::Chance(double probability)
{
    if (probability <= 0.0)
        return false;
    // With probability 0.25, a quarter of the draws from [0, 1) fall below it.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

void SimServer::Serve(ReplyChannel &channel, const QByteArray &requestText)
{
    const std::optional<QByteArray> reply = m_controller.HandleRequest(requestText, channel.Transport());
    // A silent controller leaves nothing to send, and no fault is logged.
    if (!reply)
        return;
    RequestLog &log = m_controller.Logger();
    const bool scoped = InScope(requestText);
    // The controller has already handled the request, so any state it changed stays changed; only
    // the reply is lost, and it is not counted.
    if (scoped && Chance(m_faults.dropProbability)) {
        log.Record("fault", channel.Transport(), "drop");
        return;
    }
    QByteArray frame = EncodeReply(*reply);
    if (scoped && Chance(m_faults.badCrcProbability)) {
        frame = WithBadChecksum(frame);
        log.Record("fault", channel.Transport(), "badcrc");
    }
    // Counted before the check, so disconnectAfter 3 closes right after the third reply. Dropped
    // replies do not count, bad-checksum ones do.
    channel.CountReply();
    // Only TCP channels get a closer, so CanClose is false for UDP and the pseudo-terminal and the
    // disconnect fault never applies there.
    const bool close = m_faults.disconnectAfter > 0 && channel.CanClose() && channel.RepliesSent() >= m_faults.disconnectAfter;
    if (close)
        log.Record("fault", channel.Transport(), "disconnect");
    // The line time covers the request, the framing overhead and the reply, so both directions of
    // the emulated serial line are charged.
    const auto delay = std::chrono::milliseconds(m_faults.latencyMs + LateBy(requestText))
                       + LineTime(requestText.size() + kFrameOverhead + frame.size(), m_faults.baudRate);
    // Splitting applies only to in-scope requests; pieces go out kSplitGapMs apart.
    channel.Send(frame, delay, scoped ? m_faults.splitBytes : 0, std::chrono::milliseconds(FaultOptions::kSplitGapMs), close);
}

bool SimServer::ListenTcp(const QHostAddress &address, quint16 port, QString *error)
{
    delete m_tcp;
    m_tcp = new QTcpServer(this);
    if (!m_tcp->listen(address, port)) {
        SetError(error, QStringLiteral("tcp %1:%2: %3").arg(address.toString()).arg(port).arg(m_tcp->errorString()));
        delete m_tcp;
        m_tcp = nullptr;
        return false;
    }
    connect(m_tcp, &QTcpServer::newConnection, this, &SimServer::AcceptTcp);
    return true;
}

void SimServer::AcceptTcp()
{
    // Drains every pending connection. The socket is the channel's parent, so the channel goes
    // with the socket when deleteLater runs after a disconnect.
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto *channel = new ReplyChannel(
            "tcp",
            [socket](const QByteArray &bytes) {
                socket->write(bytes);
                socket->flush();   // now, not on the next pass of the event loop
            },
            [socket] { socket->disconnectFromHost(); },
            [this](ReplyChannel &c, const QByteArray &text) { Serve(c, text); }, socket);
        // With the channel as context, the connection ends when the channel is destroyed.
        connect(socket, &QTcpSocket::readyRead, channel, [socket, channel] { channel->Feed(socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

bool SimServer::ListenUdp(const QHostAddress &address, quint16 port, QString *error)
{
    delete m_udp;
    // Deleting the old socket also deletes its child peer channels, so the map must not keep their
    // pointers.
    m_udpPeers.clear();
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(address, port)) {
        SetError(error, QStringLiteral("udp %1:%2: %3").arg(address.toString()).arg(port).arg(m_udp->errorString()));
        delete m_udp;
        m_udp = nullptr;
        return false;
    }
    connect(m_udp, &QUdpSocket::readyRead, this, &SimServer::ReadUdp);
    return true;
}

void SimServer::ReadUdp()
{
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram();
        const QHostAddress host = datagram.senderAddress();
        const quint16 port = quint16(datagram.senderPort());
        // One channel per sender address and port, so each UDP peer has its own scanner and reply
        // queue.
        const QString key = host.toString() + QLatin1Char('/') + QString::number(port);
        ReplyChannel *channel = m_udpPeers.value(key);
        if (!channel) {
            if (m_udpPeers.size() >= kMaxUdpPeers) {
                // Starting again drops every peer's queued replies and partly scanned requests.
                qDeleteAll(m_udpPeers);
                m_udpPeers.clear();
            }
            QUdpSocket *udp = m_udp;
            channel = new ReplyChannel(
                "udp", [udp, host, port](const QByteArray &bytes) { udp->writeDatagram(bytes, host, port); }, {},
                [this](ReplyChannel &c, const QByteArray &text) { Serve(c, text); }, m_udp);
            m_udpPeers.insert(key, channel);
        }
        channel->Feed(datagram.data());
    }
}

bool SimServer::OpenPty(const QString &linkPath, QString *error)
{
    delete m_pty;
    m_pty = new PseudoTerminal(this);
    if (!m_pty->Open(linkPath, error)) {
        delete m_pty;
        m_pty = nullptr;
        return false;
    }
    PseudoTerminal *pty = m_pty;
    // The channel is a child of m_pty, so deleting m_pty in Close deletes it and only the pointer
    // has to be cleared there.
    m_ptyChannel = new ReplyChannel(
        "pty", [pty](const QByteArray &bytes) { pty->Write(bytes); }, {},
        [this](ReplyChannel &c, const QByteArray &text) { Serve(c, text); }, m_pty);
    connect(m_pty, &PseudoTerminal::BytesReceived, m_ptyChannel, &ReplyChannel::Feed);
    return true;
}

void SimServer::Close()
{
    // Deleting each transport also deletes the channels parented to it, which is why the peer map
    // and the channel pointer are only cleared.
    delete m_tcp;
    m_tcp = nullptr;
    delete m_udp;
    m_udp = nullptr;
    m_udpPeers.clear();
    delete m_pty;
    m_pty = nullptr;
    m_ptyChannel = nullptr;
}

// A transport that is not open reports port 0, or a null address or empty path in the getters
// below.
quint16 SimServer::TcpPort() const { return m_tcp ? m_tcp->serverPort() : 0; }
quint16 SimServer::UdpPort() const { return m_udp ? m_udp->localPort() : 0; }
QHostAddress SimServer::TcpAddress() const { return m_tcp ? m_tcp->serverAddress() : QHostAddress(); }
QHostAddress SimServer::UdpAddress() const { return m_udp ? m_udp->localAddress() : QHostAddress(); }
QString SimServer::PtyLink() const { return m_pty ? m_pty->LinkPath() : QString(); }
QString SimServer::PtyDevice() const { return m_pty ? m_pty->DevicePath() : QString(); }

} // namespace doralix::sim
