// Exchanges per second and median round trip of the link's reply wait, over
// TCP, UDP and a pseudo-terminal, against a peer that answers at once. The
// event-driven wait is measured side by side with a baseline that polls every
// 5 ms. Prints figures only; it judges nothing.

#include "link/device_link.h"
#include "support/bench_support.h"
#include "support/test_peer.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace doralix;
using doralix::bench::MeasureRoundTrips;
using doralix::test::TestPeer;

namespace {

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
        MeasureRoundTrips(50); // warm-up
        const bench::RoundTrips fast = MeasureRoundTrips(fastCount);
        Link().SetWaitStrategy(WaitStrategy::Poll5ms);
        const bench::RoundTrips poll = MeasureRoundTrips(pollCount);
        Link().SetWaitStrategy(WaitStrategy::EventDriven);
        Link().CloseLink();
        std::printf("%-6s %-14s %12.0f %14.1f %9d\n", transport, "event-driven", fast.perSecond, fast.medianUs, fast.failures);
        std::printf("%-6s %-14s %12.0f %14.1f %9d\n", transport, "5 ms poll", poll.perSecond, poll.medianUs, poll.failures);
        std::printf("%-6s %-14s %11.1fx %13.1fx\n", transport, "ratio", fast.perSecond / poll.perSecond, poll.medianUs / fast.medianUs);
    }
    return 0;
}
