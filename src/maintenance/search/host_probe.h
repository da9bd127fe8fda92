#pragma once
// One address of a network search: a TCP connection attempt and, once it is
// accepted, the probe of the device ID range over it. Each ID is asked for
// its serial number (AS), in up to two rounds over the range; the first ID
// that answers is confirmed with the search probe (AU) and the version (DB),
// in up to three rounds. Everything completes from the event loop; the probe
// announces Done exactly once, found or not, and never waits longer for a
// connection than the search's connect limit.

#include "maintenance/search/found_controller.h"
#include "maintenance/search/socket_exchange.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace doralix::search {

class HostProbe : public QObject
{
    Q_OBJECT
public:
    HostProbe(const QString &address, quint16 port, int firstId, int lastId, QObject *parent = nullptr);

    // Starts the connection attempt.
    void Start();
    // Closes the connection at once; Done does not follow.
    void Abort();

    const QString &Address() const { return m_address; }

signals:
    // An exchange is about to go out for device ID `id` (two digits).
    void Probing(const QString &address, const QByteArray &id);
    void Found(const NetworkFind &found);
    void Done(HostProbe *probe);

private:
    enum class Step { SerialNumber, SearchProbe, Version };
    void Connected();
    void Send(Step step);
    void ReplyEnded(int length, const QByteArray &data);
    // The next ID of the ID phase, or the end of the probe after the last round.
    void NextId();
    // The next confirmation round, or the end of the probe after the last one.
    void NextConfirmation();
    void Finish();

    QString m_address;
    quint16 m_port;
    int m_firstId;
    int m_lastId;
    QTcpSocket m_socket;
    SocketExchange m_exchange;
    QTimer m_connectLimit;
    Step m_step = Step::SerialNumber;
    int m_id = 0;
    int m_round = 0;
    QByteArray m_serialNumber;
    bool m_done = false;
};

} // namespace doralix::search
