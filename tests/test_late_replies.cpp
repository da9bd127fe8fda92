// Replies are only ever taken as the answer to the request they belong to:
// a controller that answers late, loses replies or falls silent and wakes up
// again never makes the link hand one request's data to another.

#include "link/command_sender.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "link/reply_guard.h"
#include "support/test_peer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace doralix;
using doralix::test::TestPeer;
using doralix::test::Via;

namespace {

// What a real controller does: it answers every request once, in the order
// they came, each after its own delay (a reply is never sent before the one
// of the request before it). A delay below zero loses that reply. The data
// of a reply names the request it answers, so a test can see any mix-up.
class SequentialController
{
public:
    SequentialController(TestPeer &peer, QList<int> delaysMs) : m_peer(peer), m_delays(std::move(delaysMs))
    {
        m_clock.start();
        peer.SetResponder([this](const QByteArray &request) {
            const int delay = m_delays.isEmpty() ? 0 : m_delays[m_index++ % m_delays.size()];
            if (delay >= 0) {
                const qint64 due = qMax(m_clock.elapsed() + delay, m_lastDue + 1);
                m_lastDue = due;
                const QByteArray frame = TestPeer::Answer(request, 6, "=" + request.mid(4));
                QTimer::singleShot(int(due - m_clock.elapsed()), Qt::PreciseTimer, &m_peer,
                                   [this, frame] { m_peer.SendRaw(frame); });
            }
            return QList<QByteArray>{};
        });
    }

private:
    TestPeer &m_peer;
    QList<int> m_delays;
    qsizetype m_index = 0;
    qint64 m_lastDue = 0;
    QElapsedTimer m_clock;
};
} // namespace

class TestLateReplies : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        peer = std::make_unique<TestPeer>();
        Link().SetWaitStrategy(WaitStrategy::EventDriven);
    }
    void cleanup()
    {
        Link().CloseLink();
        peer.reset();
    }

    void echoOfARequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("echo");
        QTest::newRow("card read") << QByteArray("0001HB0012") << 6 << QByteArray("0001") << QByteArray("HB");
        QTest::newRow("broadcast") << QByteArray("0000AC") << 6 << QByteArray("0000") << QByteArray("AC");
        QTest::newRow("search address") << QByteArray("01AU") << 4 << QByteArray("01") << QByteArray("AU");
        QTest::newRow("one-letter line") << QByteArray("0001A") << 5 << QByteArray("0001") << QByteArray("A");
        QTest::newRow("no echo asked") << QByteArray("0001AV") << 4 << QByteArray("0001") << QByteArray();
        QTest::newRow("skip past the end") << QByteArray("0001AS") << 9 << QByteArray("0001") << QByteArray("AS");
    }
    void echoOfARequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, skip);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, echo);
        const EchoSpan span = EchoOf(request, skip);
        QCOMPARE(span.address, address);
        QCOMPARE(span.echo, echo);
        // A refusal repeats the echo too; another command's reply does not.
        QVERIFY(RepeatsEcho(address + echo + "\x0E" "C", span));
        QCOMPARE(RepeatsEcho(address + "QB20261212", span), echo.isEmpty() || echo == "QB");
    }

    // Each row: a controller's reply delays (ms; -1 loses the reply), cycled
    // over the requests. Every request is sent with the usual five attempts;
    // whatever comes back must be that request's own data or a failure.
    void neverAnotherRequestsData_data()
    {
        QTest::addColumn<int>("via");
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<int>("horizonMs");
        QTest::addColumn<bool>("allAnswered");
        const struct
        {
            const char *name;
            QList<int> delays;
            std::chrono::milliseconds horizon;
            bool allAnswered;
            QList<Via> vias;
        } profiles[] = {
            {"prompt", {0}, kLateReplyHorizon, true, {Via::Tcp, Via::Udp, Via::Pty}},
            {"late 600 ms", {600}, kLateReplyHorizon, true, {Via::Tcp, Via::Udp, Via::Pty}},
            {"lost replies", {0, -1, 0, 0, -1, -1, 10}, kLateReplyHorizon, true, {Via::Tcp, Via::Udp, Via::Pty}},
            {"late 1.3 s", {1300}, kLateReplyHorizon, true, {Via::Udp}},
            {"mixed", {0, 700, 30, 1100, 0, 520}, kLateReplyHorizon, true, {Via::Pty}},
            // Replies later than the fence waits: the controller is taken as
            // silent, and its first answer after that is not trusted.
            {"later than the fence waits", {0, 1100, 1100, 1100, 0}, std::chrono::milliseconds(600), false, {Via::Tcp}},
        };
        const char *names[] = {"tcp", "udp", "serial"};
        for (const auto &p : profiles) {
            for (const Via via : p.vias) {
#ifndef Q_OS_UNIX
                if (via == Via::Pty)
                    continue;
#endif
                QTest::addRow("%s %s", names[int(via)], p.name)
                    << int(via) << p.delays << int(p.horizon.count()) << p.allAnswered;
            }
        }
    }
    void neverAnotherRequestsData()
    {
        QFETCH(int, via);
        QFETCH(QList<int>, delays);
        QFETCH(int, horizonMs);
        QFETCH(bool, allAnswered);
        QVERIFY(ConnectLink(*peer, Via(via)));
        const ScopedTestWaits waits({.lateReplyHorizon = std::chrono::milliseconds(horizonMs)});
        SequentialController controller(*peer, delays);

        int answered = 0;
        for (int card = 1; card <= 4; ++card) {
            const QByteArray command = "HB" + QByteArray::number(card).rightJustified(4, '0');
            const TransactionReply reply = SendWithRetry(command, "HB");
            if (!reply.Good())
                continue;
            ++answered;
            QCOMPARE(reply.data, "=" + command);
        }
        if (allAnswered)
            QCOMPARE(answered, 4);
        QVERIFY(answered > 0);
    }

    // A controller that stays silent costs the fence's wait once; after that
    // requests go out without fences until it answers again.
    void silentControllerIsFencedOnce()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        const ScopedTestWaits waits({.lateReplyHorizon = std::chrono::milliseconds(300)});
        peer->SetResponder([](const QByteArray &) { return QList<QByteArray>{}; });
        for (int card = 1; card <= 3; ++card)
            QCOMPARE(SendWithRetry("HB000" + QByteArray::number(card), "HB").result, kNoReply);
        QVERIFY(Link().Guard().Silent());
        qsizetype fences = 0;
        for (const QByteArray &r : peer->Requests())
            fences += r.startsWith("0001AS") ? 1 : 0;
        QCOMPARE(peer->Requests().size() - fences, qsizetype(15));
        // Fences go out every reply time-out while the fence waits: once here.
        QCOMPARE(fences, qsizetype(1));
    }

    // A retry of the very same request needs no fence: a late answer to the
    // first copy is the answer to the retry.
    void retryOfTheSameRequestTakesTheLateAnswer()
    {
        QVERIFY(ConnectLink(*peer, Via::Tcp));
        SequentialController controller(*peer, {700, 0, 0, 0});
        const TransactionReply first = SendWithRetry("AF11", "AF");
        QCOMPARE(first.result, kGoodReply);
        QCOMPARE(first.data, QByteArray("=AF11"));
        QCOMPARE(peer->Requests(), (QList<QByteArray>{"0001AF11", "0001AF11"}));
        // The second copy's reply is still owed: the next AF is fenced.
        const TransactionReply second = SendWithRetry("AF12", "AF");
        QCOMPARE(second.result, kGoodReply);
        QCOMPARE(second.data, QByteArray("=AF12"));
        QCOMPARE(peer->Requests().mid(2), (QList<QByteArray>{"0001AS", "0001AF12"}));
    }

    // A reply with other letters is never an answer, whenever it comes.
    void replyWithOtherLettersIsPassedOver()
    {
        QVERIFY(ConnectLink(*peer, Via::Udp));
        peer->SetResponder([this](const QByteArray &request) {
            return QList<QByteArray>{EncodeReply("0001QB20261212"), TestPeer::Answer(request, 6, "RIGHT")};
        });
        const TransactionReply reply = Link().Transact("0001AF11", 6);
        QCOMPARE(reply.result, kGoodReply);
        QCOMPARE(reply.data, QByteArray("RIGHT"));
    }

private:
    std::unique_ptr<TestPeer> peer;
};

QTEST_GUILESS_MAIN(TestLateReplies)
#include "test_late_replies.moc"
