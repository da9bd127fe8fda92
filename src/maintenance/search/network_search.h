#pragma once
// The network search: TCP connections to a range of IPv4 addresses that
// differ only in the last number, all on one port, each probed for a
// controller (HostProbe). A bounded number of connection attempts is in
// flight at once; an address that refuses or fails is freed at once and the
// next one takes its place. Every controller found is collected. The search
// ends when every address has been tried, on Cancel (at once), or after a
// long time without any activity. Nothing waits: it all runs from the event
// loop of whoever started it.

#include "maintenance/search/found_controller.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

namespace doralix::search {

class HostProbe;

// What a network search scans.
struct NetworkSearchRange
{
    QString prefix;        // the first three numbers of the address, "192.168.1"
    int first = 101;       // the range of the fourth number
    int last = 101;
    quint16 port = 5001;
    int firstId = 1;       // the device IDs each connection asks
    int lastId = 1;

    // The address of host number `h`.
    QString Address(int h) const { return prefix + u'.' + QString::number(h); }
};

class NetworkSearch : public QObject
{
    Q_OBJECT
public:
    explicit NetworkSearch(QObject *parent = nullptr);
    ~NetworkSearch() override;

    // Starts a search; one that is running is cancelled first.
    void Start(const NetworkSearchRange &range);
    // Ends the search at once: every connection is closed and Finished follows.
    void Cancel();
    bool IsRunning() const { return m_running; }
    bool WasCancelled() const { return m_cancelled; }

    // The controllers found so far, in the order they were found.
    const QList<NetworkFind> &Found() const { return m_found; }
    // Whole seconds since the last activity (a connection attempt started or
    // an exchange sent).
    int IdleSeconds() const { return int(m_activity.elapsed() / 1000); }

    // Connection attempts in flight at once (kSearchConnectionsInFlight
    // unless changed).
    void SetConnectionsInFlight(int count) { m_inFlight = qMax(1, count); }

signals:
    void Connecting(const QString &address);
    void Probing(const QString &address, const QByteArray &id);
    void ControllerFound(const NetworkFind &found);
    void Finished();

private:
    void StartMore();
    void ProbeDone(HostProbe *probe);
    void Activity();
    void Stop();

    NetworkSearchRange m_range;
    int m_next = 0;
    int m_inFlight;
    QList<HostProbe *> m_probes;
    QList<NetworkFind> m_found;
    QElapsedTimer m_activity;
    QTimer m_idleLimit;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_starting = false;
};

} // namespace doralix::search
