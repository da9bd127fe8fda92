/*
 * Runs the desk reader search as a chain of steps, each started from the event loop or from an
 * exchange's reply. TryPort opens the next port and Probe sends the current family's probe.
 * ProbeAnswered then either ends the search or moves on to the next attempt, family or port. Every
 * queued step and reply callback keeps the m_run value it was made under and does nothing once
 * Start, Cancel or End has bumped it, so a late reply cannot act on a later search.
 */
#include "cards/core/desk_reader_search.h"

#include "cards/core/desk_reader_ports.h"
#include "cards/core/desk_reader_protocol.h"
#include "link/aux_channel.h"
#include "platform/log_categories.h"

#include <QTimer>

namespace doralix::cards {

DeskReaderSearch::DeskReaderSearch(AuxChannel &channel, QObject *parent) : QObject(parent), m_channel(channel) {}

void DeskReaderSearch::Start(const QStringList &ports)
{
    ++m_run;
    m_ports = ports;
    m_port = 0;
    m_running = true;
    m_foundPort.clear();
    m_pollCommand.clear();
    // From the event loop, like every later step.
    QueueTryPort();
}

void DeskReaderSearch::Cancel()
{
    if (!m_running)
        return;
    ++m_run;
    m_running = false;
    m_channel.CloseAuxPort();
}

void DeskReaderSearch::TryPort()
{
    if (m_port >= m_ports.size()) {
        m_channel.CloseAuxPort();
        End(false);
        return;
    }
    const QString port = m_ports[m_port];
    emit PortStarted(port);
    if (!m_running)
        return; // the receiver cancelled
    // Closes whatever the previous port or search left open before the next port is opened.
    m_channel.CloseAuxPort();
    if (!OpenDeskReaderPort(m_channel, port)) {
        qCDebug(lcCards) << port << "cannot be opened";
        NextPort();
        return;
    }
    m_family = 0;
    m_attempt = 0;
    Probe();
}

void DeskReaderSearch::Probe()
{
    const QByteArray probe(kDeskReaderFamilies[std::size_t(m_family)].probe);
    m_channel.AuxExchange(probe, kDeskReaderSkip, [this, run = m_run](const TransactionReply &reply) {
        if (run == m_run)
            ProbeAnswered(reply);
    });
}

void DeskReaderSearch::ProbeAnswered(const TransactionReply &reply)
{
    const DeskReaderFamily &family = kDeskReaderFamilies[std::size_t(m_family)];
    if (AnswersProbe(reply)) {
        m_foundPort = m_ports[m_port];
        m_pollCommand = family.poll;
        qCDebug(lcCards) << "reader found on" << m_foundPort << "answering" << family.probe;
        End(true);
        return;
    }
    // Each family gets three probes before the next one is tried, so a port is given up after nine
    // unanswered probes across its three families.
    if (++m_attempt >= kProbesPerFamily) {
        m_attempt = 0;
        if (++m_family >= int(kDeskReaderFamilies.size())) {
            NextPort();
            return;
        }
    }
    Probe();
}

void DeskReaderSearch::NextPort()
{
    ++m_port;
    // Through the event loop: a long list of ports that cannot be opened
    // neither deepens the stack nor holds the window.
    QueueTryPort();
}

void DeskReaderSearch::QueueTryPort()
{
    QTimer::singleShot(0, this, [this, run = m_run] {
        if (run == m_run)
            TryPort();
    });
}

void DeskReaderSearch::End(bool found)
{
    m_running = false;
    // The counter is bumped before Finished is emitted, so any callback still pending from this
    // search is dropped even if a slot starts a new one.
    ++m_run;
    emit Finished(found);
}

} // namespace doralix::cards
