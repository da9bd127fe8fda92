/*
 * Acts as a scripted controller over one of three transports. Whichever transport is open feeds
 * its bytes to Consume, whose scanner yields complete request texts. Each text is recorded and
 * handed to the responder, and SendPieces writes the returned pieces one at a time with a timer
 * between them. Write sends to the TCP client if there is one, else to the last UDP sender, else
 * to the pseudo-terminal. ConnectLink pairs a peer with the process-wide link.
 */
#include "support/test_peer.h"

#include "link/device_link.h"

#include <QTest>

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace doralix::test {

TestPeer::TestPeer(QObject *parent) : QObject(parent)
{
    // The default reply echoes the request's first six characters followed by "OK".
    m_responder = [](const QByteArray &request) { return QList<QByteArray>{Answer(request, 6, "OK")}; };
}

TestPeer::~TestPeer()
{
#ifdef Q_OS_UNIX
    // The notifier goes before the descriptor it watches is closed.
    delete m_ptyNotifier;
    if (m_ptyMaster >= 0)
        ::close(m_ptyMaster);
    if (m_ptySlave >= 0)
        ::close(m_ptySlave);
#endif
}

QByteArray TestPeer::Answer(const QByteArray &request, int echoLength, const QByteArray &data)
{
    return EncodeReply(request.left(echoLength) + data);
}

bool TestPeer::ListenTcp()
{
    m_tcpServer = new QTcpServer(this);
    // Port 0 lets the system choose a free port, which is read back into m_port.
    if (!m_tcpServer->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_tcpServer->serverPort();
    connect(m_tcpServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_tcpServer->nextPendingConnection()) {
            // Only the latest connection receives replies, though requests from earlier clients
            // are still consumed.
            m_tcpClient = client;
            connect(client, &QTcpSocket::readyRead, this, [this, client] { Consume(client->readAll()); });
        }
    });
    return true;
}

bool TestPeer::ListenUdp()
{
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_udp->localPort();
    connect(m_udp, &QUdpSocket::readyRead, this, [this] {
        while (m_udp->hasPendingDatagrams()) {
            const QNetworkDatagram d = m_udp->receiveDatagram();
            // Replies go to whoever sent the most recent datagram.
            m_udpPeer = d.senderAddress();
            m_udpPeerPort = quint16(d.senderPort());
            Consume(d.data());
        }
    });
    return true;
}

bool TestPeer::OpenPty()
{
#ifdef Q_OS_UNIX
    m_ptyMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_ptyMaster < 0 || ::grantpt(m_ptyMaster) != 0 || ::unlockpt(m_ptyMaster) != 0)
        return false;
    // This path names the serial side that the link opens.
    m_ptyPath = QString::fromLocal8Bit(::ptsname(m_ptyMaster));
    // Keep the serial side open and raw, so the line discipline passes every
    // byte unchanged and the master never sees a hang-up between clients.
    m_ptySlave = ::open(::ptsname(m_ptyMaster), O_RDWR | O_NOCTTY);
    if (m_ptySlave < 0)
        return false;
    termios tio{};
    ::tcgetattr(m_ptySlave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_ptySlave, TCSANOW, &tio);
    ::fcntl(m_ptyMaster, F_SETFL, ::fcntl(m_ptyMaster, F_GETFL) | O_NONBLOCK);
    m_ptyNotifier = new QSocketNotifier(m_ptyMaster, QSocketNotifier::Read);
    connect(m_ptyNotifier, &QSocketNotifier::activated, this, [this] {
        char buffer[4096];
        const ssize_t n = ::read(m_ptyMaster, buffer, sizeof buffer);
        if (n > 0)
            Consume(QByteArray(buffer, int(n)));
    });
    return true;
#else
    return false;
#endif
}

void TestPeer::Consume(const QByteArray &bytes)
{
    QByteArray text;
    for (char c : bytes) {
        // Feed returns true once a whole request has been collected into text; other bytes only
        // advance the scanner.
        if (!m_scanner.Feed(c, text))
            continue;
        m_requests << text;
        // A request completed in the middle of a buffer is answered before the rest of the buffer
        // is scanned.
        SendPieces(m_responder(text));
    }
}

void TestPeer::SendPieces(const QList<QByteArray> &pieces)
{
    if (pieces.isEmpty())
        return;
    Write(pieces.first());
    if (pieces.size() == 1)
        return;
    const QList<QByteArray> rest = pieces.mid(1);
    // The remaining pieces follow after m_pieceDelayMs each: with the default delay, three pieces
    // go out at about 0, 2 and 4 ms.
    QTimer::singleShot(m_pieceDelayMs, this, [this, rest] { SendPieces(rest); });
}

void TestPeer::SendRaw(const QByteArray &bytes)
{
    Write(bytes);
}

void TestPeer::Write(const QByteArray &bytes)
{
    if (m_tcpClient) {
        m_tcpClient->write(bytes);
        // flush pushes the bytes out at once instead of leaving them for the event loop.
        m_tcpClient->flush();
    } else if (m_udp && m_udpPeerPort != 0) {
        m_udp->writeDatagram(bytes, m_udpPeer, m_udpPeerPort);
    }
#ifdef Q_OS_UNIX
    else if (m_ptyMaster >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(m_ptyMaster, bytes.constData(), size_t(bytes.size()));
    }
#endif
}

void TestPeer::DropConnection()
{
    if (m_tcpClient)
        m_tcpClient->abort();
}

bool ConnectLink(TestPeer &peer, Via via)
{
    DeviceLink &link = Link();
    switch (via) {
    case Via::Tcp:
        if (!peer.ListenTcp() || !link.OpenTcpLink(QStringLiteral("127.0.0.1"), peer.Port()))
            return false;
        // Only TCP needs this wait, because its connection completes asynchronously; it gives up
        // after 2000 ms.
        return QTest::qWaitFor([&] { return link.IsTcpConnected(); }, 2000);
    case Via::Udp:
        return peer.ListenUdp() && link.OpenUdpLink(QStringLiteral("127.0.0.1"), peer.Port(), 0);
    case Via::Pty:
        return peer.OpenPty() && link.OpenSerialDevice(peer.PtyPath(), QStringLiteral("19200,e,8,1"));
    }
    // Reached only for a Via value outside the enum's three.
    return false;
}

} // namespace doralix::test
