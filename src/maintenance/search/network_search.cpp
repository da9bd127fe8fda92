/*
 * Runs a network search as a pool of HostProbe objects kept in m_probes. StartMore fills the pool
 * up to m_inFlight, and each probe's Done frees a slot through ProbeDone, which calls StartMore
 * again. Every probe signal counts as activity and restarts the idle timer, whose timeout calls
 * Stop. Stop is the single end point: it is reached when the range is exhausted, on Cancel, or on
 * idle timeout, and it aborts every probe and emits Finished once.
 */
#include "maintenance/search/network_search.h"

#include "link/protocol_waits.h"
#include "maintenance/search/host_probe.h"
#include "platform/log_categories.h"

namespace doralix::search {

NetworkSearch::NetworkSearch(QObject *parent) : QObject(parent), m_inFlight(kSearchConnectionsInFlight)
{
    // Started here so IdleSeconds has a valid clock even before the first Start.
    m_activity.start();
    m_idleLimit.setSingleShot(true);
    m_idleLimit.setInterval(kSearchIdleLimit);
    // The idle timeout calls Stop, not Cancel, so WasCancelled stays false for a search that ended
    // by going quiet.
    connect(&m_idleLimit, &QTimer::timeout, this, &NetworkSearch::Stop);
}

NetworkSearch::~NetworkSearch()
{
    // Deletes the probes immediately instead of with deleteLater, because the search that owns
    // their slots is going away.
    for (HostProbe *probe : std::as_const(m_probes)) {
        probe->Abort();
        delete probe;
    }
}

void NetworkSearch::Start(const NetworkSearchRange &range)
{
    // Cancelling first emits Finished for the earlier search before the new one's state is set.
    if (m_running)
        Cancel();
    m_range = range;
    m_next = range.first;
    m_found.clear();
    m_cancelled = false;
    m_running = true;
    qCDebug(lcMaintenance) << "network search of" << range.Address(range.first) << "to" << range.Address(range.last)
                           << "port" << range.port << "IDs" << range.firstId << "to" << range.lastId;
    Activity();
    // Finished is announced from the event loop even when nothing is to be
    // tried, never from inside Start.
    QTimer::singleShot(0, this, &NetworkSearch::StartMore);
}

void NetworkSearch::Cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    Stop();
}

void NetworkSearch::StartMore()
{
    // A probe that fails inside Start comes back here through ProbeDone.
    if (!m_running || m_starting)
        return;
    // m_starting stops a nested StartMore, reached through ProbeDone when a probe finishes during
    // its own Start, from adding probes to the loop below as it runs.
    m_starting = true;
    // The pool is filled up to the limit. With 4 in flight and hosts 101 to 110, hosts 101 to 104
    // start here, and each finished probe lets the next host start.
    while (m_running && m_probes.size() < m_inFlight && m_next <= m_range.last) {
        const QString address = m_range.Address(m_next++);
        auto *probe = new HostProbe(address, m_range.port, m_range.firstId, m_range.lastId, this);
        connect(probe, &HostProbe::Probing, this, [this](const QString &a, const QByteArray &id) {
            Activity();
            emit Probing(a, id);
        });
        connect(probe, &HostProbe::Found, this, [this](const NetworkFind &found) {
            m_found << found;
            qCDebug(lcMaintenance) << "network search found controller" << found.deviceId << "at" << found.host
                                   << found.port << "serial number" << found.serialNumber;
            emit ControllerFound(found);
        });
        connect(probe, &HostProbe::Done, this, &NetworkSearch::ProbeDone);
        m_probes << probe;
        Activity();
        emit Connecting(address);
        probe->Start();
    }
    m_starting = false;
    // The search ends once no probe is left and no address remains to try; the same check covers a
    // range with no addresses at all.
    if (m_running && m_probes.isEmpty() && m_next > m_range.last)
        Stop();
}

void NetworkSearch::ProbeDone(HostProbe *probe)
{
    // A probe that is no longer listed, such as one already dropped by Stop, is ignored.
    if (!m_probes.removeOne(probe))
        return;
    // deleteLater is needed because ProbeDone runs inside the probe's own Done emission.
    probe->deleteLater();
    StartMore();
}

void NetworkSearch::Activity()
{
    m_activity.restart();
    m_idleLimit.start();
}

void NetworkSearch::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    qCDebug(lcMaintenance) << "network search ended with" << m_found.size() << "found" << (m_cancelled ? "(cancelled)" : "");
    m_idleLimit.stop();
    // The list is emptied before the probes are aborted, so the search holds no probes by the time
    // Finished is emitted.
    const QList<HostProbe *> probes = std::exchange(m_probes, {});
    for (HostProbe *probe : probes) {
        probe->Abort();
        probe->deleteLater();
    }
    emit Finished();
}

} // namespace doralix::search
