#pragma once
// What the benchmarks share: the best of repeated runs and medians, the
// link's round-trip rate against a peer that answers at once (the bare rate
// other figures are set against), a TCP link to a controller on loopback,
// and a meter of the exchanges and wire bytes of a run with the time they
// take on an emulated serial line.

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <algorithm>
#include <optional>

namespace doralix::bench {

// The shortest of `repeats` runs of `run` (seconds).
template <typename Run>
double Best(int repeats, Run run)
{
    double best = run();
    for (int i = 1; i < repeats; ++i)
        best = std::min(best, run());
    return best;
}

double Median(QList<double> values);

struct RoundTrips
{
    double perSecond = 0;
    double medianUs = 0;
    int failures = 0;
};

// `count` exchanges of a short request over the link as it is open now.
RoundTrips MeasureRoundTrips(int count);
// The same against a peer on TCP loopback that answers every request at
// once, after a short warm-up: the fastest of `repeats` runs of `count`
// exchanges; nothing when the peer cannot be reached. The link is closed
// afterwards.
std::optional<RoundTrips> BareTcpRoundTrips(int count, int repeats);

// Opens the link to a controller listening on loopback TCP `port` and marks
// it identified; false when it cannot connect.
bool ConnectTcp(quint16 port);

// Counts the link's exchanges from its construction on: how many, their
// bytes on the wire (request frame and reply frame) and the time from each
// exchange's end to the next one's.
class ExchangeMeter
{
public:
    ExchangeMeter();
    ~ExchangeMeter();
    ExchangeMeter(const ExchangeMeter &) = delete;
    ExchangeMeter &operator=(const ExchangeMeter &) = delete;

    int Exchanges() const { return m_exchanges; }
    qint64 WireBytes() const { return m_wireBytes; }
    const QList<double> &CyclesMs() const { return m_cyclesMs; }
    // Seconds since construction.
    double Seconds() const { return double(m_timer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer m_timer;
    QMetaObject::Connection m_connection;
    int m_exchanges = 0;
    qint64 m_wireBytes = 0;
    qint64 m_lastEndNs = -1;
    QList<double> m_cyclesMs;
};

// How long `bytes` take on a serial line at `baud` with the virtual
// controller's bits per byte: the least time any exchange of them can take.
double WireSeconds(qint64 bytes, int baud);

} // namespace doralix::bench
