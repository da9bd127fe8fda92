// The network search over 254 loopback addresses (127.0.0.1 to 127.0.0.254,
// one port): controllers on two of them, one address that accepts
// connections but never answers, nothing on the others. The event-driven
// search runs over the whole range; beside it, in the same run, the pacing
// design it replaces (a 500 ms sleep after each connection attempt, each
// accepted connection probed with exchanges that busy-wait up to 400 ms)
// runs over a small range holding the same three addresses, and its time
// for the whole range is extrapolated from what each silent address cost
// it. Prints figures only; it judges nothing. Loopback addresses only.

#include "link/command_index.h"
#include "link/frame_codec.h"
#include "link/reply_guard.h"
#include "maintenance/search/network_search.h"
#include "maintenance/search/probe_replies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace doralix;
using namespace doralix::search;

namespace {

constexpr int kFirstHost = 1, kLastHost = 254;
constexpr int kControllerA = 3, kControllerB = 9, kSilentHost = 6;
constexpr int kBaselineLast = 12;

QString Address(int host) { return QStringLiteral("127.0.0.%1").arg(host); }

// A doralix-sim program at 127.0.0.`host`:`port`.
struct SimProcess
{
    QProcess process;

    bool Start(int host, quint16 port, const QByteArray &address)
    {
        const QString program = qEnvironmentVariable("DORALIX_SIM", QStringLiteral(DORALIX_SIM_PATH));
        process.start(program, {"--bind", Address(host), "--tcp", QString::number(port), "--address",
                                QString::fromLatin1(address)});
        return process.waitForReadyRead(10000) && process.readLine().startsWith("doralix-sim ready");
    }
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

// The pacing design, reproduced for comparison: one address at a time, a
// connection attempt followed by a 500 ms sleep, and on an accepted
// connection the probe of the ID range with exchanges that wait for their
// reply in a busy loop, letting no events run.
class PacedSearch
{
public:
    explicit PacedSearch(const NetworkSearchRange &range) : m_range(range) {}

    // Returns what was found; `silentCosts` receives what each address that
    // refused the connection cost.
    QList<NetworkFind> Run(QList<double> &silentCosts)
    {
        QList<NetworkFind> found;
        for (int h = m_range.first; h <= m_range.last; ++h) {
            QElapsedTimer timer;
            timer.start();
            QTcpSocket socket;
            socket.connectToHost(m_range.Address(h), m_range.port);
            QThread::msleep(500);
            QCoreApplication::processEvents();
            if (socket.state() == QAbstractSocket::ConnectedState) {
                if (const auto f = Probe(socket))
                    found << *f;
            } else {
                silentCosts << double(timer.nsecsElapsed()) / 1e9;
            }
            socket.abort();
        }
        return found;
    }

private:
    std::optional<NetworkFind> Probe(QTcpSocket &socket)
    {
        QByteArray serialNumber;
        QByteArray id;
        for (int round = 0; round < 2 && id.isEmpty(); ++round) {
            for (int i = m_range.firstId; i <= m_range.lastId && id.isEmpty(); ++i) {
                const QByteArray candidate = ProbeId(i);
                if (AnswersWithDetails(Exchange(socket, candidate + cmd::ReadSerialNumber, serialNumber)))
                    id = candidate;
            }
        }
        if (id.isEmpty())
            return std::nullopt;
        QByteArray data;
        for (int round = 0; round < 3; ++round) {
            if (AnswersSearchProbe(Exchange(socket, id + cmd::SearchProbe, data))
                && AnswersWithDetails(Exchange(socket, id + cmd::ReadVersion, data)))
                return NetworkFind{socket.peerAddress().toString(), m_range.port, id, serialNumber};
        }
        return std::nullopt;
    }

    static int Exchange(QTcpSocket &socket, const QByteArray &text, QByteArray &data)
    {
        socket.readAll();
        socket.write(EncodeRequest(text));
        socket.flush();
        ReplyScanner scanner;
        scanner.Reset(kProbeSkip);
        const EchoSpan echo = EchoOf(text, kProbeSkip);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 400) {
            socket.waitForReadyRead(0);
            for (const char c : socket.readAll()) {
                const TransactionResult r = scanner.Feed(c);
                if (r == kChecksumError)
                    return 0;
                if (r != kNoOutcome && RepeatsEcho(scanner.ReplyText(), echo)) {
                    data = scanner.ReplyData();
                    return scanner.ReplyLength();
                }
            }
        }
        return 0;
    }

    NetworkSearchRange m_range;
};

QString Describe(QList<NetworkFind> found)
{
    std::sort(found.begin(), found.end(), [](const NetworkFind &a, const NetworkFind &b) { return a.host < b.host; });
    QStringList parts;
    for (const NetworkFind &f : found)
        parts << f.host + u' ' + QString::fromLatin1(f.deviceId);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    // One free port for every address; the controllers run as programs of
    // their own, so that the baseline's busy waits cannot stall them.
    QTcpServer silent;
    if (!silent.listen(QHostAddress(Address(kSilentHost)), 0)) {
        std::printf("cannot listen on %s\n", qPrintable(Address(kSilentHost)));
        return 1;
    }
    const quint16 port = silent.serverPort();
    SimProcess a, b;
    if (!a.Start(kControllerA, port, "0001") || !b.Start(kControllerB, port, "0002")) {
        std::printf("cannot start doralix-sim on port %u\n", unsigned(port));
        return 1;
    }

    NetworkSearchRange range{QStringLiteral("127.0.0"), kFirstHost, kLastHost, port, 1, 2};
    NetworkSearch search;
    QSignalSpy finished(&search, &NetworkSearch::Finished);
    QElapsedTimer timer;
    timer.start();
    search.Start(range);
    finished.wait(60000);
    const double fastSeconds = double(timer.nsecsElapsed()) / 1e9;
    const QString fastFound = Describe(search.Found());

    range.last = kBaselineLast;
    QList<double> silentCosts;
    timer.restart();
    const QList<NetworkFind> pacedFound = PacedSearch(range).Run(silentCosts);
    const double pacedSeconds = double(timer.nsecsElapsed()) / 1e9;
    double perSilent = 0;
    for (double cost : silentCosts)
        perSilent += cost;
    perSilent /= std::max<qsizetype>(1, silentCosts.size());
    const double pacedWhole = pacedSeconds + (kLastHost - kBaselineLast) * perSilent;

    std::printf("network search, port %u, IDs 01-02: controllers at %s (0001) and %s (0002), %s silent\n",
                unsigned(port), qPrintable(Address(kControllerA)), qPrintable(Address(kControllerB)),
                qPrintable(Address(kSilentHost)));
    std::printf("%-34s %9s %9s  %s\n", "", "addresses", "seconds", "found");
    std::printf("%-34s %9d %9.2f  %s\n", "event-driven, 64 in flight", kLastHost - kFirstHost + 1, fastSeconds,
                qPrintable(fastFound));
    std::printf("%-34s %9d %9.2f  %s\n", "pacing design, measured", kBaselineLast - kFirstHost + 1, pacedSeconds,
                qPrintable(Describe(pacedFound)));
    std::printf("%-34s %9d %9.2f  (%.3f s per silent address)\n", "pacing design, extrapolated",
                kLastHost - kFirstHost + 1, pacedWhole, perSilent);
    std::printf("speed-up: %.0fx; same controllers found: %s\n", pacedWhole / fastSeconds,
                fastFound == Describe(pacedFound) ? "yes" : "no");
    return 0;
}
