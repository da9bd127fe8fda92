// How many request/reply exchanges per second the virtual controller serves
// over TCP loopback: a client sends AB (clock read) requests back to back,
// each after the previous reply, and prints the rate. Asserts nothing.
//
//   bench_sim_throughput [--port PORT] [--count N]
// Without --port it starts doralix-sim (no faults) on a free port itself.
// It also prints what one exchange costs the controller itself, in process
// (request scanning, answering, logging and reply encoding, no sockets), and,
// as the baseline, the same client against a bare peer in another process
// that answers every request with a fixed reply frame: what a round trip
// between two processes costs on this machine whatever the peer does.

#include "link/frame_codec.h"
#include "sim/virtual_controller.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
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

constexpr char kEchoPeerArgument[] = "--bare-peer";

// The baseline peer: answers each request frame (up to its CR) with one fixed
// reply frame at once, and prints its port.
int RunBarePeer(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    const QByteArray reply = EncodeReply("0001AB20261212120000");
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, &reply] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &reply] {
                const qsizetype requests = socket->readAll().count('\r');
                for (qsizetype i = 0; i < requests; ++i)
                    socket->write(reply);
                socket->flush();
            });
        }
    });
    std::printf("tcp 127.0.0.1:%u\n", server.serverPort());
    std::fflush(stdout);
    return app.exec();
}

// Starts `program` with `arguments` and returns the TCP port from its first
// line ("... tcp 127.0.0.1:PORT ..."), or 0.
quint16 StartPeer(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(program, arguments);
    if (!process.waitForReadyRead(5000))
        return 0;
    const auto match = QRegularExpression(R"(tcp 127\.0\.0\.1:(\d+))").match(QString::fromLatin1(process.readLine()));
    return quint16(match.captured(1).toUInt());
}

// Exchanges per second against the peer on `port`; counts failures.
double TcpRate(quint16 port, int count, int *failures)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return 0.0;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray frame = EncodeRequest("0001AB");
    ReplyScanner scanner;
    for (int i = 0; i < 1000; ++i)   // warm up
        Exchange(socket, frame, scanner);
    *failures = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        if (!Exchange(socket, frame, scanner))
            ++*failures;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    socket.disconnectFromHost();
    return count / seconds;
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
    if (argc > 1 && qstrcmp(argv[1], kEchoPeerArgument) == 0)
        return RunBarePeer(argc, argv);
    // The same event dispatcher as doralix-sim's, in the baseline peer too.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"port", "TCP port of a running doralix-sim on 127.0.0.1.", "PORT"},
                       {"count", "Number of exchanges (default 100000).", "N", "100000"}});
    parser.process(app);
    const int count = parser.value("count").toInt();

    QProcess sim;
    quint16 port = quint16(parser.value("port").toUInt());
    if (port == 0)
        port = StartPeer(sim, qEnvironmentVariable("DORALIX_SIM", QStringLiteral(DORALIX_SIM_PATH)), {"--tcp", "0"});
    if (port == 0) {
        std::fprintf(stderr, "doralix-sim did not start\n");
        return 1;
    }
    QProcess bare;
    const quint16 barePort = StartPeer(bare, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kEchoPeerArgument)});

    int failures = 0;
    const double simRate = TcpRate(port, count, &failures);
    std::printf("sim_throughput: %d AB exchanges with doralix-sim over TCP loopback: %.0f exchanges/s, %.1f us each, %d failed\n",
                count, simRate, 1e6 / simRate, failures);
    int bareFailures = 0;
    const double bareRate = barePort ? TcpRate(barePort, count, &bareFailures) : 0.0;
    std::printf("sim_throughput: baseline, a bare peer answering at once:      %.0f exchanges/s, %.1f us each, %d failed\n",
                bareRate, 1e6 / bareRate, bareFailures);
    std::printf("sim_throughput: doralix-sim reaches %.0f%% of the bare peer's rate\n", 100.0 * simRate / bareRate);

    const double inProcess = InProcessRate(count);
    std::printf("sim_throughput: in process, the controller alone: %.0f exchanges/s, %.2f us each\n", inProcess,
                1e6 / inProcess);

    for (QProcess *process : {&sim, &bare}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            process->waitForFinished(kWaitMs);
        }
    }
    return failures == 0 ? 0 : 1;
}
