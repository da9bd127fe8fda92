/*
 * Runs the probe of one address as a state machine driven entirely by signals: the connect timer,
 * the socket's connected, disconnected and error signals, and the exchange's Ended. Connected
 * starts the ID phase, Send picks the request letters from m_step and starts one exchange, and
 * ReplyEnded chooses the next step from the reply length. NextId and NextConfirmation advance the
 * ID and round counters until Finish. m_done is the shared guard: once it is set, Send sends
 * nothing and Finish emits nothing.
 */
#include "maintenance/search/host_probe.h"

#include "link/command_index.h"
#include "link/protocol_waits.h"
#include "maintenance/search/probe_replies.h"

namespace doralix::search {

HostProbe::HostProbe(const QString &address, quint16 port, int firstId, int lastId, QObject *parent)
    : QObject(parent), m_address(address), m_port(port), m_firstId(firstId), m_lastId(lastId), m_exchange(m_socket)
{
    m_connectLimit.setSingleShot(true);
    m_connectLimit.setInterval(kSearchConnectLimit);
    // The timer ends the probe only while no connection has been made; Connected stops it, so the
    // connect limit never cuts short the probing that follows.
    connect(&m_connectLimit, &QTimer::timeout, this, &HostProbe::Finish);
    connect(&m_socket, &QTcpSocket::connected, this, &HostProbe::Connected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &HostProbe::Finish);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &HostProbe::Finish);
    connect(&m_exchange, &SocketExchange::Ended, this, &HostProbe::ReplyEnded);
}

void HostProbe::Start()
{
    m_connectLimit.start();
    m_socket.connectToHost(m_address, m_port);
}

void HostProbe::Abort()
{
    m_done = true;
    m_connectLimit.stop();
    m_exchange.Stop();
    m_socket.abort();
}

void HostProbe::Connected()
{
    m_connectLimit.stop();
    // m_round counts the rounds of whichever phase is running; it is reset here for the ID phase
    // and again when the confirmation phase begins.
    m_round = 0;
    m_id = m_firstId;
    // An empty ID range (first above last) finishes the probe without sending anything.
    if (m_id > m_lastId)
        return Finish();
    Send(Step::SerialNumber);
}

void HostProbe::Send(Step step)
{
    // Guards against a reply or timer that arrives after Abort or Finish.
    if (m_done)
        return;
    m_step = step;
    const char *letters = step == Step::SerialNumber ? cmd::ReadSerialNumber
                          : step == Step::SearchProbe ? cmd::SearchProbe
                                                      : cmd::ReadVersion;
    const QByteArray id = ProbeId(m_id);
    emit Probing(m_address, id);
    m_exchange.Start(id + letters, kProbeSkip);
}

void HostProbe::ReplyEnded(int length, const QByteArray &data)
{
    switch (m_step) {
    case Step::SerialNumber:
        if (AnswersWithDetails(length)) {
            m_serialNumber = data;
            // m_id stays on the ID that answered, so every confirmation round asks that same ID;
            // the rounds are counted again from zero.
            m_round = 0;
            return Send(Step::SearchProbe);
        }
        return NextId();
    case Step::SearchProbe:
        if (AnswersSearchProbe(length))
            return Send(Step::Version);
        return NextConfirmation();
    case Step::Version:
        if (AnswersWithDetails(length)) {
            // The host is the address the socket is actually connected to, not the text the probe
            // was given.
            const NetworkFind found{m_socket.peerAddress().toString(), m_port, ProbeId(m_id), m_serialNumber};
            emit Found(found);
            return Finish();
        }
        return NextConfirmation();
    }
}

void HostProbe::NextId()
{
    // The range wraps and starts a new round. With IDs 1 to 3 the asks go 1, 2, 3, then 1 again
    // with m_round at 1, until kSearchIdRounds rounds have passed.
    if (++m_id > m_lastId) {
        m_id = m_firstId;
        if (++m_round >= kSearchIdRounds)
            return Finish();
    }
    Send(Step::SerialNumber);
}

void HostProbe::NextConfirmation()
{
    if (++m_round >= kSearchConfirmRounds)
        return Finish();
    Send(Step::SearchProbe);
}

void HostProbe::Finish()
{
    if (m_done)
        return;
    // Abort sets m_done before the socket is aborted, so a disconnected signal raised by that
    // abort re-enters Finish and returns at once; Done is emitted once only.
    Abort();
    emit Done(this);
}

} // namespace doralix::search
