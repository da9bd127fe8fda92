/*
 * Measures round trips on the one link that Link() returns. MeasureRoundTrips times a fixed
 * request per exchange and over the whole run, and BareTcpRoundTrips connects to a loopback peer
 * that answers at once and keeps the fastest run. ExchangeMeter follows the link's Exchanged
 * signal for as long as it lives.
 */
#include "bench_support.h"

#include "link/device_link.h"
#include "link/frame_codec.h"
#include "sim/fault_options.h"
#include "support/test_peer.h"

#include <QTest>
#include <vector>

namespace doralix::bench {

namespace {
constexpr int kWarmUpExchanges = 50;
constexpr int kConnectMs = 5000;
} // namespace

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: {1, 2, 3, 4} gives index 2, so
    // 3.
    return values[values.size() / 2];
}

RoundTrips MeasureRoundTrips(int count)
{
    std::vector<qint64> samples;
    samples.reserve(size_t(count));
    QElapsedTimer total;
    total.start();
    RoundTrips f;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
        // A failed exchange still adds its time to the samples and to the rate.
        if (!Link().Transact("0001AB", 6).Good())
            ++f.failures;
        samples.push_back(one.nsecsElapsed());
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    std::nth_element(samples.begin(), samples.begin() + count / 2, samples.end());
    f.perSecond = count / seconds;
    f.medianUs = double(samples[size_t(count / 2)]) / 1000.0;
    return f;
}

std::optional<RoundTrips> BareTcpRoundTrips(int count, int repeats)
{
    test::TestPeer peer;
    peer.SetResponder([](const QByteArray &r) { return QList<QByteArray>{test::TestPeer::Answer(r, 6, "20261211190000")}; });
    if (!peer.ListenTcp() || !ConnectTcp(peer.Port()))
        return std::nullopt;
    // Measured as the runs it is set against are: with a meter attached.
    const ExchangeMeter meter;
    MeasureRoundTrips(kWarmUpExchanges);
    RoundTrips figures = MeasureRoundTrips(count);
    // Runs are compared by rate alone, and the median and failures returned come from that same
    // fastest run. With repeats of one or less, only the first run is kept.
    for (int run = 1; run < repeats; ++run) {
        const RoundTrips again = MeasureRoundTrips(count);
        if (again.perSecond > figures.perSecond)
            figures = again;
    }
    Link().CloseLink();
    return figures;
}

bool ConnectTcp(quint16 port)
{
    Link().OpenTcpLink(QStringLiteral("127.0.0.1"), port);
    if (!QTest::qWaitFor([] { return Link().IsTcpConnected(); }, kConnectMs))
        return false;
    Link().SetDeviceIdentified(true);
    return true;
}

ExchangeMeter::ExchangeMeter()
{
    m_timer.start();
    m_connection = QObject::connect(&Link(), &DeviceLink::Exchanged, [this](const QByteArray &request, const QByteArray &reply) {
        // The signal carries the request as text but the reply as received, so only the request is
        // framed again to count its wire bytes.
        m_wireBytes += EncodeRequest(request).size() + reply.size();
        ++m_exchanges;
        const qint64 now = m_timer.nsecsElapsed();
        // The first exchange only sets the reference time, so n exchanges give n - 1 cycles.
        if (m_lastEndNs >= 0)
            m_cyclesMs << double(now - m_lastEndNs) / 1e6;
        m_lastEndNs = now;
    });
}

ExchangeMeter::~ExchangeMeter() { QObject::disconnect(m_connection); }

double WireSeconds(qint64 bytes, int baud) { return double(bytes) * sim::FaultOptions::kBitsPerByte / baud; }

} // namespace doralix::bench
