// How many request/reply exchanges per second the virtual controller serves
// over TCP loopback: a client sends AB (clock read) requests back to back,
// each after the previous reply, and prints the rate. Asserts nothing.
//
//   bench_sim_throughput [--port PORT] [--count N]
// Without --port it starts doralix-sim (no faults) on a free port itself.
// It also prints what one exchange costs the controller itself, in process
// (request scanning, answering, logging and reply encoding, no sockets).

#include "link/frame_codec.h"
#include "sim/virtual_controller.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cstdio>

using namespace doralix;

namespace {

constexpr int kWaitMs = 2000;

// One exchange: false when no good reply came.
bool Exchange(QTcpSocket &socket, const QByteArray &frame, ReplyScanner &scanner)
{
    scanner.Reset(6);
    socket.write(frame);
    for (;;) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kWaitMs))
            return false;
        const TransactionResult result = scanner.FeedAll(socket.readAll());
        if (result != kNoOutcome)
            return result == kGoodReply;
    }
}

// Exchanges per second of the controller alone, on this thread.
double InProcessRate(int count)
{
    sim::VirtualController controller;
    controller.Logger().SetMemoryLimit(1000);
    RequestScanner scanner;
    const QByteArray frame = EncodeRequest("0001AB");
    QByteArray text;
    qsizetype replyBytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        for (char c : frame) {
            if (scanner.Feed(c, text))
                replyBytes += EncodeReply(controller.HandleRequest(text, "tcp").value_or(QByteArray())).size();
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return replyBytes > 0 ? count / seconds : 0.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"port", "TCP port of a running doralix-sim on 127.0.0.1.", "PORT"},
                       {"count", "Number of exchanges (default 100000).", "N", "100000"}});
    parser.process(app);
    const int count = parser.value("count").toInt();

    QProcess sim;
    quint16 port = quint16(parser.value("port").toUInt());
    if (port == 0) {
        const QString program = qEnvironmentVariable("DORALIX_SIM", QStringLiteral(DORALIX_SIM_PATH));
        sim.start(program, {"--tcp", "0"});
        if (!sim.waitForReadyRead(5000)) {
            std::fprintf(stderr, "doralix-sim did not start: %s\n", qPrintable(program));
            return 1;
        }
        const auto match = QRegularExpression(R"(tcp 127\.0\.0\.1:(\d+))").match(QString::fromLatin1(sim.readLine()));
        port = quint16(match.captured(1).toUInt());
    }

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs)) {
        std::fprintf(stderr, "cannot connect to 127.0.0.1:%u\n", port);
        return 1;
    }
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray frame = EncodeRequest("0001AB");
    ReplyScanner scanner;
    for (int i = 0; i < 1000; ++i)   // warm up
        Exchange(socket, frame, scanner);

    int failures = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        if (!Exchange(socket, frame, scanner))
            ++failures;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("sim_throughput: %d AB exchanges over TCP loopback in %.3f s: %.0f exchanges/s, %.1f us each, %d failed\n",
                count, seconds, count / seconds, seconds * 1e6 / count, failures);

    const double inProcess = InProcessRate(count);
    std::printf("sim_throughput: in process, the controller alone: %.0f exchanges/s, %.2f us each\n", inProcess,
                1e6 / inProcess);

    socket.disconnectFromHost();
    if (sim.state() != QProcess::NotRunning) {
        sim.terminate();
        sim.waitForFinished(kWaitMs);
    }
    return failures == 0 ? 0 : 1;
}
