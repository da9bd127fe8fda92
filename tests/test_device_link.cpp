// The link's exchange over TCP, UDP and a pseudo-terminal serial port against
// a peer whose replies each test controls.

#include "link/command_sender.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "support/test_peer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <thread>

using namespace doralix;
using doralix::test::TestPeer;
using doralix::test::Via;

namespace {

// Tests the shared Link() exchange over TCP, UDP and, on Unix, a pseudo-terminal against a
// TestPeer whose responder each test sets. init gives every test a new peer and event-driven
// waits, and cleanup closes the link before the peer goes. The _data functions reuse
// transports_data so a test runs once per transport. A responder returns the pieces the peer sends
// back, with SetPieceDelay between them. Splice cuts a frame into pieces of the given size,
// appends them to out and returns the frame unchanged. Each test checks the result, the reply data
// and the requests the peer recorded.
QByteArray Splice(const QByteArray &frame, int piece, QList<QByteArray> &out)
{
    for (qsizetype i = 0; i < frame.size(); i += piece)
        out << frame.mid(i, piece);
    return frame;
}
} // namespace

class TestDeviceLink : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        peer = std::make_unique<TestPeer>();
        // Every test starts event-driven; pollingBaselineGivesTheSameResults switches to polling
        // on its own.
        Link().SetWaitStrategy(WaitStrategy::EventDriven);
    }
    void cleanup()
    {
        // The link closes before the peer is destroyed, so it never waits on a gone peer.
        Link().CloseLink();
        peer.reset();
    }

    void transports_data()
    {
        QTest::addColumn<int>("via");
        QTest::newRow("tcp") << int(Via::Tcp);
        QTest::newRow("udp") << int(Via::Udp);
#ifdef Q_OS_UNIX
        QTest::newRow("pty") << int(Via::Pty);
#endif
    }

    void goodReply_data() { transports_data(); }
    void goodReply()
    {
        QFETCH(int, via);
        QVERIFY(ConnectLink(*peer, Via(via)));
        // The 6 given to Answer is the same 6 passed to Transact.
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 6, "20261211")}; });
        const TransactionReply reply = Link().Transact("0001AS", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("20261211"));
        // Length is the data's length: eight characters here.
        QCOMPARE(reply.Length(), 8);
        // The link's view of the last reply shows the same.
        QCOMPARE(Link().ReplyData(), reply.data);
        QCOMPARE(peer->Requests(), QList<QByteArray>{"0001AS"});
    }

    void replyTricklingInByteByByte_data() { transports_data(); }
    void replyTricklingInByteByByte()
    {
        QFETCH(int, via);
        QVERIFY(ConnectLink(*peer, Via(via)));
        peer->SetResponder([](const QByteArray &r) {
            QList<QByteArray> pieces;
            // One-byte pieces 1 ms apart make the link assemble the reply across many reads.
            Splice(TestPeer::Answer(r, 6, "V1.23-45"), 1, pieces);
            return pieces;
        });
        peer->SetPieceDelay(1);
        const TransactionReply reply = Link().Transact("0001DB", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("V1.23-45"));
    }

    void silenceGivesNoReplyAfterTheLimit_data() { transports_data(); }
    void silenceGivesNoReplyAfterTheLimit()
    {
        QFETCH(int, via);
        QVERIFY(ConnectLink(*peer, Via(via)));
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        QElapsedTimer timer;
        timer.start();
        const TransactionReply reply = Link().Transact("0001AB", 6);
        QCOMPARE(reply.result, kNoReply);
        // The wait must never end before the limit.
        QVERIFY(timer.elapsed() >= kReplyTimeout.count());
        QCOMPARE(reply.Length(), 0);
        // After a failed exchange, the link's own view of the reply is empty too.
        QCOMPARE(Link().ReplyLength(), 0);
    }

    // The reply time-out as the controller sees it, spelled out rather than
    // taken from the program's constant: an answer after 450 ms is heard,
    // silence is waited out for 500 ms.
    void replyTimeOutIsHalfASecond_data() { transports_data(); }
    void replyTimeOutIsHalfASecond()
    {
        QFETCH(int, via);
        QVERIFY(ConnectLink(*peer, Via(via)));
        peer->SetResponder([this](const QByteArray &request) {
            const QByteArray frame = TestPeer::Answer(request, 6, "LATE");
            // The responder sends nothing itself; the frame goes out 450 ms later on a precise
            // timer, parented to the peer so it dies with it.
            QTimer::singleShot(450, Qt::PreciseTimer, peer.get(), [this, frame] { peer->SendRaw(frame); });
            return QList<QByteArray>{};
        });
        const TransactionReply late = Link().Transact("0001AB", 6);
        QCOMPARE(late.result, kGoodReply);
        QCOMPARE(late.data, QByteArray("LATE"));

        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Link().Transact("0001AB", 6).result, kNoReply);
        // 500 is written out here rather than taken from kReplyTimeout, so a change to that
        // constant shows up.
        QVERIFY(timer.elapsed() >= 500);
    }

    // Every command sent with the usual retries is tried five times on every
    // transport before it counts as failed, refusals included.
    void sendWithRetryMakesFiveAttempts_data() { transports_data(); }
    void sendWithRetryMakesFiveAttempts()
    {
        QFETCH(int, via);
        QVERIFY(ConnectLink(*peer, Via(via)));
        // The literal is split so that C stays a letter; "\x0EC" would read as the single byte
        // 0xEC.
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 6, "\x0E" "C")}; });
        // A refusal with C gives kFirstRefusal plus 2.
        QCOMPARE(SendWithRetry("AF11", "AF").result, kFirstRefusal + 2);
        // All five attempts are the same request with the 0001 address in front.
        QCOMPARE(peer->Requests(), QList<QByteArray>(5, "0001AF11"));
    }

    void outcomesOtherThanGood_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QByteArray badCrc = EncodeReply("0001AB12");
        // The second-to-last byte of a correct frame is set to a different character, so the frame
        // no longer passes its check.
        badCrc[badCrc.size() - 2] = badCrc[badCrc.size() - 2] == '0' ? '1' : '0';
        QTest::newRow("refused C") << EncodeReply("0001\x0E" "C") << 23;
        QTest::newRow("checksum mismatch") << badCrc << kChecksumError;
    }
    void outcomesOtherThanGood()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        peer->SetResponder([reply](const QByteArray &) { return QList<QByteArray>{reply}; });
        QCOMPARE(Link().Transact("0001AB", 4).result, result);
    }

    void noLinkMeansNothingExchanged()
    {
        Link().CloseLink();
        // A closed link still clears the identified flag when closed again.
        Link().SetDeviceIdentified(true);
        Link().CloseLink();   // closing a closed link still forgets the identification
        QCOMPARE(Link().Transact("0001AB", 6).result, kNothingExchanged);
        QVERIFY(!Link().EnsureLinkOpen());
        // Port numbers 0 and below are refused.
        QVERIFY(!Link().OpenSerialLink(0, QStringLiteral("19200,e,8,1")));
        QVERIFY(!Link().OpenSerialLink(-3, QStringLiteral("19200,e,8,1")));
        QVERIFY(!Link().DeviceIdentified());
        QVERIFY(!Link().IsBusy());
    }

    void requestTooLongIsNotSent()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        // A request one character over kMaxRequestTextLength is never sent, and the link stays
        // usable for the next one.
        QCOMPARE(Link().Transact(QByteArray(kMaxRequestTextLength + 1, 'A'), 6).result, kNothingExchanged);
        QCOMPARE(Link().Transact("0001AB", 6).result, kGoodReply);
        QCOMPARE(peer->Requests(), QList<QByteArray>{"0001AB"});
    }

    void secondExchangeDuringAWaitIsRefused()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        // An empty piece goes first, then the answer 60 ms later, so the timer at 20 ms fires
        // while the first exchange is still waiting.
        peer->SetResponder([](const QByteArray &r) { return QList<QByteArray>{QByteArray(), TestPeer::Answer(r, 6, "1")}; });
        peer->SetPieceDelay(60);
        int nested = -1;
        QTimer::singleShot(20, this, [&] { nested = Link().Transact("0001AF01", 6).result; });
        QCOMPARE(Link().Transact("0001AB", 6).result, kGoodReply);
        // The nested exchange is refused without being sent, as the single recorded request shows.
        QCOMPARE(nested, kNothingExchanged);
        QCOMPARE(peer->Requests(), QList<QByteArray>{"0001AB"});
    }

    void closingDuringAWaitEndsItSafely()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        QTimer::singleShot(20, this, [] { Link().CloseLink(); });
        // Closing at 20 ms ends the wait at once, and the link stays closed for the next call.
        QCOMPARE(Link().Transact("0001AB", 6).result, kNothingExchanged);
        QCOMPARE(Link().Transact("0001AB", 6).result, kNothingExchanged);
    }

#ifdef Q_OS_UNIX
    void staleSerialBytesArePurged()
    {
        QVERIFY(ConnectLink(*peer, Via::Pty));
        // The stale frame sits in the serial buffer before the request; it is discarded, and the
        // default responder's OK is read.
        peer->SendRaw(EncodeReply("0001ABSTALE"));
        QTest::qWait(50);
        const TransactionReply reply = Link().Transact("0001AB", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("OK"));
    }
#endif

    void staleTcpBytesAreScannedFirst()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        // The silent responder makes sure the LATE frame already in the TCP buffer is the only
        // thing that can be taken as the reply.
        peer->SendRaw(EncodeReply("0001ABLATE"));
        QTest::qWait(50);
        const TransactionReply reply = Link().Transact("0001AB", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("LATE"));
    }

    void udpKeepsEveryPieceOfASplitReplyButDropsEarlierDatagrams()
    {
        QVERIFY(ConnectLink(*peer, Via::Udp));
        // Over UDP the peer only learns where to reply once the first request reaches it.
        QCOMPARE(Link().Transact("0001AB", 6).result, kGoodReply); // the peer learns where we are
        peer->SendRaw(EncodeReply("0001ABSTALE"));
        QTest::qWait(50);
        peer->SetResponder([](const QByteArray &r) {
            QList<QByteArray> pieces;
            // Five-byte datagrams with no delay: every piece after the request is kept, while the
            // STALE datagram from before it is dropped.
            Splice(TestPeer::Answer(r, 6, "FRESH"), 5, pieces);
            return pieces;
        });
        peer->SetPieceDelay(0);
        const TransactionReply reply = Link().Transact("0001AB", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("FRESH"));
    }

    void datagramFromAListenerThreadEndsTheWait()
    {
        QVERIFY(ConnectLink(*peer, Via::Udp));
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        std::thread listener;
        // Once the request is out, a listener thread hands the reply over in two datagrams.
        QTimer::singleShot(20, this, [&] {
            // DatagramReceived is called from another thread in two halves; the thread is joined
            // before any check so it never outlives the test.
            listener = std::thread([] {
                const QByteArray reply = EncodeReply("0001ABTHREAD");
                Link().DatagramReceived(reply.left(5));
                Link().DatagramReceived(reply.mid(5));
            });
        });
        const TransactionReply reply = Link().Transact("0001AB", 6);
        if (listener.joinable())
            listener.join();
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("THREAD"));
    }

    void lostTcpConnectionReconnects()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        QSignalSpy connected(&Link(), &DeviceLink::TcpConnected);
        peer->DropConnection();
        // Until the drop is noticed, an exchange could still seem possible, so the test waits for
        // it first.
        QVERIFY(QTest::qWaitFor([] { return !Link().IsTcpConnected(); }, 2000));
        QCOMPARE(Link().Transact("0001AB", 6).result, kNothingExchanged);
        // The link reconnects without being asked, and TcpConnected fires once.
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 2000);
        QCOMPARE(Link().Transact("0001AB", 6).result, kGoodReply);
    }

    void pollingBaselineGivesTheSameResults()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        // Polling every 5 ms must give the same good and silent outcomes as the event-driven wait.
        Link().SetWaitStrategy(WaitStrategy::Poll5ms);
        const TransactionReply reply = Link().Transact("0001AS", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("OK"));
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        QCOMPARE(Link().Transact("0001AS", 6).result, kNoReply);
    }

    // A test's shortened waits last as long as its ScopedTestWaits and no
    // longer: nested scopes install every wait they hold and the program's
    // own waits come back at the end, so no test leaks its waits into the next.
    void testWaitsEndWithTheirScope()
    {
        using std::chrono::milliseconds;
        const auto programsWaits = [] {
            const ProtocolWaits &w = Waits();
            // These are the program's own values, checked before and after the scopes.
            return w.lateReplyHorizon == milliseconds(3000) && w.deleteAllWait == milliseconds(10000)
                && w.plugAndPlayWait == milliseconds(15000) && w.tcpConnectLimit == std::chrono::seconds(30)
                && w.keepAliveIdle == std::chrono::seconds(10);
        };
        QVERIFY(programsWaits());
        {
            // Each scope installs a whole set, and any field it does not name takes the program's
            // value rather than the outer scope's; that is why inside inner deleteAllWait is
            // kDeleteAllWait again.
            const ScopedTestWaits outer({.deleteAllWait = milliseconds(0)});
            QCOMPARE(Waits().deleteAllWait, milliseconds(0));
            {
                const ScopedTestWaits inner({.plugAndPlayWait = milliseconds(150)});
                QCOMPARE(Waits().plugAndPlayWait, milliseconds(150));
                QCOMPARE(Waits().deleteAllWait, kDeleteAllWait);
            }
            // Leaving inner brings back outer's set unchanged.
            QCOMPARE(Waits().deleteAllWait, milliseconds(0));
            QCOMPARE(Waits().plugAndPlayWait, kPlugAndPlayWait);
        }
        QVERIFY(programsWaits());
    }

private:
    std::unique_ptr<TestPeer> peer;
};

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "test_device_link.moc"
