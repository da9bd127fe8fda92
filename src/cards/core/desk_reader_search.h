#pragma once
// Looks for a desk card reader on a list of serial ports, one port after
// another: each is opened with the reader's settings (a port that cannot be
// opened is passed over at once) and probed for each reader family in turn,
// a few times each. The first answered probe fixes the poll and ends the
// search with that port left open; when no port answers, the port is closed.
//
// Driven by the channel's exchanges completing: Start returns at once and the
// search goes on from the event loop, so the caller's window stays live.

#include <QObject>
#include <QStringList>

namespace doralix {
class AuxChannel;
struct TransactionReply;
}

namespace doralix::cards {

class DeskReaderSearch : public QObject
{
    Q_OBJECT
public:
    explicit DeskReaderSearch(AuxChannel &channel, QObject *parent = nullptr);

    // Tries `ports` (COM names or device paths) in the order given.
    void Start(const QStringList &ports);
    // Ends a running search without a result and closes the port.
    void Cancel();
    bool IsRunning() const { return m_running; }

    // After a search that found a reader: its port and poll command.
    QString FoundPort() const { return m_foundPort; }
    QByteArray PollCommand() const { return m_pollCommand; }

signals:
    // The search moved on to `port`.
    void PortStarted(const QString &port);
    void Finished(bool found);

private:
    void TryPort();
    void Probe();
    void ProbeAnswered(const TransactionReply &reply);
    void NextPort();
    // TryPort from the event loop, unless the search was started again or ended first.
    void QueueTryPort();
    void End(bool found);

    AuxChannel &m_channel;
    QStringList m_ports;
    int m_port = 0;
    int m_family = 0;
    int m_attempt = 0;
    bool m_running = false;
    // Bumped by every start and cancel, so a step queued for an earlier search is dropped.
    quint64 m_run = 0;
    QString m_foundPort;
    QByteArray m_pollCommand;
};

} // namespace doralix::cards
