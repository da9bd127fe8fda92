// Exchanges per second and median round trip of the link's reply wait, over
// TCP, UDP and a pseudo-terminal, against a peer that answers at once. The
// event-driven wait is measured side by side with a baseline that polls every
// 5 ms. Prints figures only; it judges nothing.

#include "link/device_link.h"
#include "support/test_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace doralix;
using doralix::test::TestPeer;

namespace {

struct Figures
{
    double perSecond = 0;
    double medianUs = 0;
    int failures = 0;
};

Figures Measure(int count)
{
    std::vector<qint64> samples;
    samples.reserve(size_t(count));
    QElapsedTimer total;
    total.start();
    Figures f;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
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

bool Open(TestPeer &peer, const char *transport)
{
    const QString t = QString::fromLatin1(transport);
    if (t == u"tcp") {
        if (!peer.ListenTcp() || !Link().OpenTcpLink(QStringLiteral("127.0.0.1"), peer.Port()))
            return false;
        return QTest::qWaitFor([] { return Link().IsTcpConnected(); }, 3000);
    }
    if (t == u"udp")
        return peer.ListenUdp() && Link().OpenUdpLink(QStringLiteral("127.0.0.1"), peer.Port(), 0);
    return peer.OpenPty() && Link().OpenSerialDevice(peer.PtyPath(), QStringLiteral("19200,e,8,1"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int fastCount = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const int pollCount = std::max(10, fastCount / 25);

    std::printf("%-6s %-14s %12s %14s %9s\n", "link", "wait", "exchanges/s", "median (us)", "failures");
    for (const char *transport : {"tcp", "udp", "pty"}) {
        TestPeer peer;
        peer.SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 6, "20261211190000")}; });
        if (!Open(peer, transport)) {
            std::printf("%-6s (not available here)\n", transport);
            continue;
        }
        Link().SetWaitStrategy(WaitStrategy::EventDriven);
        Measure(50); // warm-up
        const Figures fast = Measure(fastCount);
        Link().SetWaitStrategy(WaitStrategy::Poll5ms);
        const Figures poll = Measure(pollCount);
        Link().SetWaitStrategy(WaitStrategy::EventDriven);
        Link().CloseLink();
        std::printf("%-6s %-14s %12.0f %14.1f %9d\n", transport, "event-driven", fast.perSecond, fast.medianUs, fast.failures);
        std::printf("%-6s %-14s %12.0f %14.1f %9d\n", transport, "5 ms poll", poll.perSecond, poll.medianUs, poll.failures);
        std::printf("%-6s %-14s %11.1fx %13.1fx\n", transport, "ratio", fast.perSecond / poll.perSecond, poll.medianUs / fast.medianUs);
    }
    return 0;
}
