#pragma once
// A minimal controller stand-in for link tests: it finds request frames on a
// TCP connection, UDP socket or pseudo-terminal and answers through a
// function the test supplies, so each test decides exactly which bytes come
// back and how they are split.

#include "link/frame_codec.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class QSocketNotifier;

namespace doralix::test {

class TestPeer : public QObject
{
    Q_OBJECT
public:
    // Given a request text, the pieces to send back (each piece is written
    // separately, `pieceDelayMs` apart). An empty list means silence.
    using Responder = std::function<QList<QByteArray>(const QByteArray &requestText)>;

    explicit TestPeer(QObject *parent = nullptr);
    ~TestPeer() override;

    bool ListenTcp();
    bool ListenUdp();
    // Opens a pseudo-terminal; returns false where there are none.
    bool OpenPty();

    quint16 Port() const { return m_port; }
    QString PtyPath() const { return m_ptyPath; }

    void SetResponder(Responder responder) { m_responder = std::move(responder); }
    void SetPieceDelay(int ms) { m_pieceDelayMs = ms; }

    // Sends bytes unasked (stale data, a late reply).
    void SendRaw(const QByteArray &bytes);
    // Drops the TCP connection.
    void DropConnection();

    const QList<QByteArray> &Requests() const { return m_requests; }

    // A reply frame that echoes the request's first `echoLength` characters and appends `data`.
    static QByteArray Answer(const QByteArray &request, int echoLength, const QByteArray &data);

private:
    void Consume(const QByteArray &bytes);
    void Write(const QByteArray &bytes);
    void SendPieces(const QList<QByteArray> &pieces);

    Responder m_responder;
    int m_pieceDelayMs = 2;
    RequestScanner m_scanner;
    QList<QByteArray> m_requests;
    quint16 m_port = 0;

    QTcpServer *m_tcpServer = nullptr;
    QPointer<QTcpSocket> m_tcpClient;
    QUdpSocket *m_udp = nullptr;
    QHostAddress m_udpPeer;
    quint16 m_udpPeerPort = 0;
    int m_ptyMaster = -1;
    int m_ptySlave = -1;
    QString m_ptyPath;
    QSocketNotifier *m_ptyNotifier = nullptr;
};

// The link's three kinds of transport, as tests run a case over each.
enum class Via { Tcp, Udp, Pty };

// Opens the process-wide link to `peer` over `via` (the peer starts
// listening) and waits until it can carry a request.
bool ConnectLink(TestPeer &peer, Via via);

} // namespace doralix::test
