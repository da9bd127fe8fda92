// The virtual controller's transports: golden frames over TCP, stream
// handling (garbage, pieces, several frames, bad checksums), UDP and the
// pseudo-terminal, every fault option, and the log file.

#include "link/frame_codec.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

using namespace doralix;
using namespace doralix::sim;

namespace {

constexpr int kReplyWaitMs = 2000;   // generous: only reached when a test fails
constexpr int kSilenceWaitMs = 150;  // how long a test listens for a reply that must not come

// Spaces are removed before QByteArray::fromHex, so golden frames can be written as readable byte
// groups.
QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// The result of one exchange. result stays kNoOutcome when no frame was accepted in time, and
// reads counts the calls to Feed, which splitReplies uses to see that a reply came in several
// pieces.
struct Outcome
{
    TransactionResult result = kNoOutcome;
    QByteArray data;
    int reads = 0;
};

// Feeds arriving bytes to a reply scanner and waits until it accepts a frame.
class ReplyWaiter
{
public:
    // skip is the number of leading reply characters left out of the data. With 6, the reply
    // 0001AS44000001 yields 44000001, while Ask in the program tests uses 0 and keeps the echo.
    explicit ReplyWaiter(int skip) { m_scanner.Reset(skip); }
    void Feed(const QByteArray &bytes)
    {
        ++m_outcome.reads;
        const TransactionResult result = m_scanner.FeedAll(bytes);
        // Only the first accepted frame is kept. Later bytes still go to the scanner and count as
        // reads, but they leave the outcome alone.
        if (result != kNoOutcome && m_outcome.result == kNoOutcome) {
            m_outcome.result = result;
            m_outcome.data = m_scanner.ReplyData();
            m_loop.quit();
        }
    }
    // Returns at once if an outcome already exists. Otherwise it runs the local loop until Feed
    // quits it or the timer fires after ms. A second call keeps listening, which the latency test
    // uses after a short first wait.
    const Outcome &Wait(int ms)
    {
        if (m_outcome.result == kNoOutcome) {
            QTimer::singleShot(ms, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return m_outcome;
    }

private:
    ReplyScanner m_scanner;
    QEventLoop m_loop;
    Outcome m_outcome;
};

// Collects raw bytes until `count` have arrived or the time is up.
QByteArray ReadBytes(QTcpSocket &socket, int count, int ms)
{
    // Polls in 10 ms steps and processes events between them so the in-process server gets to run.
    // It may return fewer than count bytes on timeout, or more if extra bytes arrived in one read.
    QByteArray bytes = socket.readAll();
    QElapsedTimer timer;
    timer.start();
    while (bytes.size() < count && timer.elapsed() < ms) {
        socket.waitForReadyRead(10);
        QCoreApplication::processEvents();
        bytes += socket.readAll();
    }
    return bytes;
}

} // namespace

class TestSimTransport : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualController> m_controller;
    // These are rebuilt for every test in init. cleanup resets the server before the controller it
    // was given by reference.
    std::unique_ptr<SimServer> m_server;
    std::unique_ptr<QTcpSocket> m_socket;

    void Connect()
    {
        // Replacing the socket closes any earlier connection; disconnectAfterReplies relies on
        // this to start a fresh one.
        m_socket = std::make_unique<QTcpSocket>();
        m_socket->connectToHost(QHostAddress::LocalHost, m_server->TcpPort());
        QVERIFY(m_socket->waitForConnected(kReplyWaitMs));
    }

    Outcome Exchange(const QByteArray &text, int skip = 6, int waitMs = kReplyWaitMs)
    {
        ReplyWaiter waiter(skip);
        // The handler is connected only for this exchange and removed afterwards, so each waiter
        // sees only the bytes that arrive while it waits. Callers pass kSilenceWaitMs as waitMs
        // where no reply may come.
        const auto connection = connect(m_socket.get(), &QTcpSocket::readyRead, this, [&] { waiter.Feed(m_socket->readAll()); });
        m_socket->write(EncodeRequest(text));
        const Outcome outcome = waiter.Wait(waitMs);
        disconnect(connection);
        return outcome;
    }

    void StartWithFaults(const FaultOptions &faults)
    {
        // Faults are set before connecting. Several tests later call SetFaults on the live server,
        // and the new options apply to the following requests.
        m_server->SetFaults(faults);
        Connect();
    }

private slots:
    void init()
    {
        m_controller = std::make_unique<VirtualController>();
        m_server = std::make_unique<SimServer>(*m_controller);
        // Port 0 lets the system pick a free TCP port, which TcpPort must then report as nonzero.
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(m_server->TcpPort() != 0);
    }
    void cleanup()
    {
        m_socket.reset();
        m_server.reset();
        m_controller.reset();
    }

    void goldenFrameOverTcp()
    {
        Connect();
        // Byte-exact request and reply frames pin the wire format without going through
        // EncodeRequest or EncodeReply.
        m_socket->write(Hex("01 30 30 30 31 41 56 02 42 32 35 34 0D"));
        QCOMPARE(ReadBytes(*m_socket, 13, kReplyWaitMs), Hex("03 30 30 30 31 41 56 04 36 39 35 35 0D"));
        QCOMPARE(m_controller->Log().first().Line(), QByteArray("request tcp 0001AV"));
    }

    void streamHandling()
    {
        Connect();
        const QByteArray as = EncodeRequest("0001AS");
        const QByteArray db = EncodeRequest("0001DB");
        QByteArray badChecksum = EncodeRequest("0001AB");
        // Swapping the second-to-last byte between '0' and '1' always changes it, whatever value
        // it had.
        badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
        // Garbage, a frame cut short by a fresh start, a bad checksum, then two frames in one write.
        m_socket->write("garbage\r\x02" + as.left(5) + badChecksum + as + db);
        m_socket->flush();
        // Then a frame one byte at a time.
        for (char c : EncodeRequest("0001AU")) {
            m_socket->write(QByteArray(1, c));
            m_socket->flush();
            // Processing events after each byte gives the in-process server a chance to read every
            // byte as its own piece.
            QCoreApplication::processEvents();
        }
        // Only three replies may come back, in request order. The garbage, the frame cut short by
        // a new start and the frame with a bad checksum produce none.
        const QByteArray expected = EncodeReply("0001AS44000001") + EncodeReply("0001DB05.20-01") + EncodeReply("0001AU01");
        QCOMPARE(ReadBytes(*m_socket, int(expected.size()), kReplyWaitMs), expected);
    }

    void udpRepliesToTheSender()
    {
        // The reply must reach the client's own bound port, and the log must name the transport
        // udp.
        QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
        QUdpSocket client;
        QVERIFY(client.bind(QHostAddress::LocalHost, 0));
        ReplyWaiter waiter(6);
        connect(&client, &QUdpSocket::readyRead, this, [&] {
            while (client.hasPendingDatagrams())
                waiter.Feed(client.receiveDatagram().data());
        });
        client.writeDatagram(EncodeRequest("0001AS"), QHostAddress::LocalHost, m_server->UdpPort());
        const Outcome outcome = waiter.Wait(kReplyWaitMs);
        QCOMPARE(outcome.result, kGoodReply);
        QCOMPARE(outcome.data, QByteArray("44000001"));
        QCOMPARE(m_controller->Log().first().transport, QByteArray("udp"));
    }

    void pseudoTerminal()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const QString link = dir.filePath("com7");
        QString error;
        QVERIFY2(m_server->OpenPty(link, &error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), m_server->PtyDevice());

        // The pty is opened through the link. O_NOCTTY keeps it from becoming the controlling
        // terminal, and O_NONBLOCK keeps reads driven by the notifier from blocking.
        const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios settings{};
        tcgetattr(fd, &settings);
        // Raw mode turns off line editing and echo, so frame bytes pass through the terminal
        // unchanged in both directions.
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
        ReplyWaiter waiter(6);
        QSocketNotifier notifier(qintptr(fd), QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                waiter.Feed(QByteArray(buffer, qsizetype(n)));
        });
        const QByteArray request = EncodeRequest("0001AB");
        QCOMPARE(::write(fd, request.constData(), std::size_t(request.size())), ssize_t(request.size()));
        const Outcome outcome = waiter.Wait(kReplyWaitMs);
        // The notifier is disabled before the descriptor is closed, so it cannot fire on a closed
        // fd.
        notifier.setEnabled(false);
        ::close(fd);
        QCOMPARE(outcome.result, kGoodReply);
        // Only the length of the reply data, 14 bytes, is checked here, not its content.
        QCOMPARE(outcome.data.size(), 14);
        QCOMPARE(m_controller->Log().first().transport, QByteArray("pty"));

        // Close must remove the symbolic link, leaving no dangling link behind.
        m_server->Close();
        QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
#else
        QSKIP("pseudo-terminals exist on Unix-like systems only");
#endif
    }

    void ptyLinkNeverReplacesAFile()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        QFile file(dir.filePath("com8"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString error;
        // OpenPty must refuse a path that holds a regular file, say so in error, and leave the
        // file where it was.
        QVERIFY(!m_server->OpenPty(file.fileName(), &error));
        QVERIFY(error.contains("not a symbolic link"));
        QVERIFY(QFileInfo(file.fileName()).isFile());
#else
        QSKIP("pseudo-terminals exist on Unix-like systems only");
#endif
    }

    void silentAndRefusedCommands()
    {
        FaultOptions faults;
        QString error;
        // One silent fault may list several commands. refuse=FA:C gives kFirstRefusal + 2, while
        // the letter B gives + 1 in other tests.
        QVERIFY(faults.AddFault("silent=AB,QB", &error));
        QVERIFY(faults.AddFault("refuse=FA:C", &error));
        StartWithFaults(faults);
        QCOMPARE(Exchange("0001AB", 6, kSilenceWaitMs).result, kNoOutcome);
        QCOMPARE(Exchange("0001FA01").result, kFirstRefusal + 2);
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
    }

    void faultsOfOneItemAndFixedReplies()
    {
        // A fault may name a command with the start of its data: only the
        // requests that begin that way are touched.
        FaultOptions faults;
        QString error;
        QVERIFY(faults.AddFault("silent=AF49", &error));
        QVERIFY(faults.AddFault("refuse=AE01:B", &error));
        QVERIFY(faults.AddFault("reply=AF71:123", &error));
        // A reply fault with nothing after the colon gives a good reply with empty data.
        QVERIFY(faults.AddFault("reply=AC:", &error));
        StartWithFaults(faults);
        QCOMPARE(Exchange("0001AF49", 6, kSilenceWaitMs).result, kNoOutcome);
        QCOMPARE(Exchange("0001AE01").result, kFirstRefusal + 1);
        const Outcome fixed = Exchange("0001AF71");
        QCOMPARE(fixed.result, kGoodReply);
        QCOMPARE(fixed.data, QByteArray("123"));
        const Outcome empty = Exchange("0001AC");
        QCOMPARE(empty.result, kGoodReply);
        QCOMPARE(empty.data, QByteArray());
        // AF42 matches none of the item faults and gets the controller's own value. AE00 differs
        // from AE01 and is answered normally.
        const Outcome untouched = Exchange("0001AF42");
        QCOMPARE(untouched.result, kGoodReply);
        QCOMPARE(untouched.data, QByteArray("0"));
        QCOMPARE(Exchange("0001AE00").result, kGoodReply);
    }

    void certainBadChecksumAndDrop()
    {
        FaultOptions faults;
        // A probability of 1.0 applies the fault to every reply, and each applied fault adds a log
        // line naming the transport and the fault.
        faults.badCrcProbability = 1.0;
        StartWithFaults(faults);
        QCOMPARE(Exchange("0001AS").result, kChecksumError);
        QCOMPARE(m_controller->Log().last().Line(), QByteArray("fault tcp badcrc"));

        // Assigning {} clears every option before drop is set on its own.
        faults = {};
        faults.dropProbability = 1.0;
        m_server->SetFaults(faults);
        QCOMPARE(Exchange("0001AS", 6, kSilenceWaitMs).result, kNoOutcome);
        QCOMPARE(m_controller->Log().last().Line(), QByteArray("fault tcp drop"));

        // Scoped to some commands, the faults leave the others alone.
        QString error;
        // scope limits the chance-based faults to requests starting with a listed prefix: AF1
        // covers AF11 but not AF42, and AS is not listed. dropProbability is still 1.0 from the
        // step before, so AF11 gets no reply at all.
        QVERIFY(faults.AddFault("scope=AF1,AB", &error));
        faults.badCrcProbability = 1.0;
        m_server->SetFaults(faults);
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
        QCOMPARE(Exchange("0001AF42").result, kGoodReply);
        QCOMPARE(Exchange("0001AF11", 6, kSilenceWaitMs).result, kNoOutcome);
    }

    // With probability 0.5, the first run of 40 exchanges must contain both good and checksum
    // results. Setting the same faults again restarts the random sequence from seed 7, so the
    // second run must repeat the pattern exactly.
    void chancesFollowTheSeed()
    {
        FaultOptions faults;
        faults.badCrcProbability = 0.5;
        faults.seed = 7;
        StartWithFaults(faults);
        const auto run = [this] {
            QList<int> results;
            for (int i = 0; i < 40; ++i)
                results.append(Exchange("0001AS").result);
            return results;
        };
        const QList<int> first = run();
        QVERIFY(first.contains(kGoodReply));
        QVERIFY(first.contains(kChecksumError));
        m_server->SetFaults(faults);   // the same seed again
        QCOMPARE(run(), first);
    }

    void splitReplies()
    {
        FaultOptions faults;
        // The reply is sent in pieces, so the scanner must assemble it across more than one read,
        // and reads must exceed 1.
        faults.splitBytes = 4;
        StartWithFaults(faults);
        const Outcome outcome = Exchange("0001AS");
        QCOMPARE(outcome.result, kGoodReply);
        QCOMPARE(outcome.data, QByteArray("44000001"));
        QVERIFY2(outcome.reads > 1, qPrintable(QString::number(outcome.reads)));
    }

    void latencyAndBaudDelayReplies_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("baud");
        QTest::newRow("latency 400 ms") << 400 << 0;
        // 0001AB is 13 bytes, its reply 27: 440 bits, about 370 ms at 1200 baud.
        QTest::newRow("1200 baud") << 0 << 1200;
    }
    // The socket stays connected to the waiter for the whole test. The first 50 ms wait must see
    // no reply, which shows the delay; the second must then get the reply.
    void latencyAndBaudDelayReplies()
    {
        QFETCH(int, latency);
        QFETCH(int, baud);
        FaultOptions faults;
        faults.latencyMs = latency;
        faults.baudRate = baud;
        StartWithFaults(faults);
        ReplyWaiter waiter(6);
        connect(m_socket.get(), &QTcpSocket::readyRead, this, [&] { waiter.Feed(m_socket->readAll()); });
        m_socket->write(EncodeRequest("0001AB"));
        QCOMPARE(waiter.Wait(50).result, kNoOutcome);
        QCOMPARE(waiter.Wait(kReplyWaitMs).result, kGoodReply);
    }

    void disconnectAfterReplies()
    {
        FaultOptions faults;
        // The connection closes after the second reply, not the first. The spy may already have
        // caught the signal while that reply was read, so its size is checked before waiting.
        faults.disconnectAfter = 2;
        StartWithFaults(faults);
        QSignalSpy disconnected(m_socket.get(), &QTcpSocket::disconnected);
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
        QCOMPARE(disconnected.size(), 0);
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
        QVERIFY(disconnected.size() == 1 || disconnected.wait(kReplyWaitMs));
        QCOMPARE(m_controller->Log().last().Line(), QByteArray("fault tcp disconnect"));
        // A new connection gets its own count.
        Connect();
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
    }

    void replacedReplies_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("data"); // what the reply carries after the echo
        QTest::newRow("every HB") << "reply=HB:short" << QByteArray("0001HB0005") << QByteArray("short");
        // The \x escapes and the doubled backslash in the fault text turn into the bytes shown in
        // the expected data. The fault touches only requests whose data starts with 0005.
        QTest::newRow("this card") << "reply=HB0005:A\\x0D\\x0AB,\\\\" << QByteArray("0001HB0005") << QByteArray("A\r\nB,\\");
        // Twenty-four '0' characters are the controller's own reply for card 0006.
        QTest::newRow("another card untouched") << "reply=HB0005:x" << QByteArray("0001HB0006") << QByteArray(24, '0');
        QTest::newRow("another command untouched") << "reply=HB:x" << QByteArray("0001AS") << QByteArray("44000001");
    }
    void replacedReplies()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, data);
        FaultOptions faults;
        QString error;
        QVERIFY2(faults.AddFault(fault, &error), qPrintable(error));
        StartWithFaults(faults);
        const Outcome outcome = Exchange(request);
        QCOMPARE(outcome.result, kGoodReply);
        QCOMPARE(outcome.data, data);
    }

    void faultTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The rows show the accepted syntax. Command letters must be upper case, refuse needs a
        // letter other than H after the colon, late needs a nonzero delay, and badcrc may not
        // exceed 1. split must be above 0, reply needs a colon but may carry empty text with
        // complete \x escapes, and scope needs command letters.
        QTest::newRow("silent") << "silent=AB" << true;
        QTest::newRow("silent list") << "silent=AB,QB,FA" << true;
        QTest::newRow("silent lower case") << "silent=ab" << false;
        QTest::newRow("silent item") << "silent=AF49,AE" << true;
        QTest::newRow("silent item lower case") << "silent=AF4a" << false;
        QTest::newRow("refuse") << "refuse=FA:C" << true;
        QTest::newRow("refuse item") << "refuse=AE01:C" << true;
        QTest::newRow("reply") << "reply=AC:00001" << true;
        QTest::newRow("reply with a colon in its text") << "reply=DC:A1:" << true;
        QTest::newRow("reply without text") << "reply=AC" << false;
        QTest::newRow("reply with a control byte") << "reply=AC:00\x03" << false;
        QTest::newRow("refuse letter H") << "refuse=FA:H" << false;
        QTest::newRow("refuse without letter") << "refuse=FA" << false;
        QTest::newRow("late") << "late=HB:600" << true;
        QTest::newRow("late item") << "late=AF11:700" << true;
        QTest::newRow("late without delay") << "late=HB" << false;
        QTest::newRow("late by nothing") << "late=HB:0" << false;
        QTest::newRow("badcrc") << "badcrc=0.25" << true;
        QTest::newRow("badcrc above 1") << "badcrc=1.5" << false;
        QTest::newRow("drop") << "drop=1" << true;
        QTest::newRow("faults on some commands") << "scope=AC,AF1" << true;
        QTest::newRow("faults on nothing named") << "scope=1" << false;
        QTest::newRow("split") << "split=3" << true;
        QTest::newRow("split 0") << "split=0" << false;
        QTest::newRow("disconnect-after") << "disconnect-after=10" << true;
        QTest::newRow("reply") << "reply=HB:0000" << true;
        QTest::newRow("reply for one card") << "reply=HB0003:0000\\x0D\\x0A,," << true;
        QTest::newRow("reply empty text") << "reply=HB:" << true;
        QTest::newRow("reply bad escape") << "reply=HB:\\xZZ" << false;
        QTest::newRow("reply cut escape") << "reply=HB:\\x0" << false;
        QTest::newRow("reply without text") << "reply=HB" << false;
        QTest::newRow("reply lower-case letters") << "reply=hb:0" << false;
        QTest::newRow("unknown") << "explode=1" << false;
        QTest::newRow("no value") << "split" << false;
    }
    void faultTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        FaultOptions faults;
        QString error;
        // A text is accepted exactly when no error is set, so every rejected text must come with
        // an explanation.
        QCOMPARE(faults.AddFault(text, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
    }

    void logFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sim.log");
        // The log file is opened before faults and the connection are set up, so every exchange is
        // written to it.
        QVERIFY(m_controller->Logger().OpenFile(path));
        FaultOptions faults;
        QString error;
        QVERIFY(faults.AddFault("refuse=FA:B", &error));
        StartWithFaults(faults);
        QCOMPARE(Exchange("0001AS").result, kGoodReply);
        QCOMPARE(Exchange("0001FA01").result, kFirstRefusal + 1);
        // Flushed per line: readable while the controller still runs.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each request line comes before its reply line, and the refused reply's 0x0E byte is
        // written in escaped form.
        QCOMPARE(file.readAll(), QByteArray("request tcp 0001AS\n"
                                            "reply tcp 0001AS44000001\n"
                                            "request tcp 0001FA01\n"
                                            "reply tcp 0001FA\\x0EB\n"));
    }
};

QTEST_GUILESS_MAIN(TestSimTransport)
#include "test_sim_transport.moc"
