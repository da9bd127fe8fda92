// The desk reader channel's exchange: against the virtual desk reader of
// doralix-sim (probe and poll), and against a scripted reader on a
// pseudo-terminal for split, broken and endless replies; one case checks that
// it leaves the controller link's last reply alone. The exchange returns at
// once and completes from the event loop, which the tests run while waiting.

#include "link/aux_channel.h"
#include "link/aux_frame_codec.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "support/test_peer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

using namespace doralix;
using doralix::test::TestPeer;
using doralix::test::Via;

namespace {

constexpr int kWaitMs = 5000;   // generous: only reached when a test fails
constexpr char kMode[] = "19200,e,8,1";

#ifdef Q_OS_UNIX
// A reader played by a script on a thread: it waits for one request frame on
// a pseudo-terminal, then writes the given pieces a millisecond apart, or,
// when chattering, keeps writing bytes that never form a reply until stopped
// (at most a few seconds).
class ScriptedReader
{
public:
    ScriptedReader()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_device = QString::fromLocal8Bit(ptsname(m_master));
        termios settings{};
        tcgetattr(m_master, &settings);
        cfmakeraw(&settings);
        tcsetattr(m_master, TCSANOW, &settings);
    }
    ~ScriptedReader()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_master >= 0)
            ::close(m_master);
    }
    QString Device() const { return m_device; }
    bool Chattering() const { return m_chattering; }

    void Answer(const QList<QByteArray> &pieces)
    {
        m_thread = std::thread([this, pieces] {
            if (!AwaitRequest())
                return;
            for (const QByteArray &piece : pieces) {
                Write(piece);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void Chatter()
    {
        m_chattering = true;
        m_thread = std::thread([this] {
            AwaitRequest();
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            while (!m_stop && std::chrono::steady_clock::now() < end) {
                Write("\x0A" "noise");
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            m_chattering = false;
        });
    }

private:
    bool AwaitRequest()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        char c = 0;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            const ssize_t n = ::read(m_master, &c, 1);
            if (n == 1 && c == kAuxTerminator)
                return true;
            if (n <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Write(const QByteArray &bytes) { [[maybe_unused]] const ssize_t n = ::write(m_master, bytes.constData(), size_t(bytes.size())); }

    int m_master = -1;
    QString m_device;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_chattering{false};
};
#endif

// Runs one exchange and the event loop until it completes.
TransactionReply Exchange(AuxChannel &aux, const QByteArray &text, int skipCount)
{
    std::optional<TransactionReply> outcome;
    aux.AuxExchange(text, skipCount, [&outcome](const TransactionReply &reply) { outcome = reply; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs); }();
    return outcome.value_or(TransactionReply{-100, {}});
}

} // namespace

class TestAuxChannel : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_aux = std::make_unique<AuxChannel>(); }
    void cleanup()
    {
        m_aux.reset();
        Link().CloseLink();
    }

    void nothingOpenMeansNothingExchanged()
    {
        const TransactionReply reply = Exchange(*m_aux, "A00B", 4);
        QCOMPARE(reply.result, kNothingExchanged);
        QCOMPARE(reply.Length(), 0);
        QVERIFY(!m_aux->OpenAuxPort(0, kMode));
        QVERIFY(!m_aux->OpenAuxPort(-2, kMode));
        QVERIFY(!m_aux->IsOpen());
    }

    void probeAndPollTheVirtualDeskReader()
    {
#ifdef Q_OS_UNIX
        const QString sim = qEnvironmentVariable("DORALIX_SIM");
        if (sim.isEmpty())
            QSKIP("DORALIX_SIM is not set");
        QTemporaryDir dir;
        const QString link = dir.filePath("desk");
        QProcess process;
        process.start(sim, {"--tcp", "0", "--desk-reader", link, "--desk-family", "H", "--present-cards", "A1B2C3"});
        QVERIFY(process.waitForStarted(kWaitMs));
        while (!process.canReadLine())
            QVERIFY(process.waitForReadyRead(kWaitMs));
        QVERIFY(QString::fromLatin1(process.readLine()).contains(QStringLiteral("desk-reader ") + link));

        // The program opens the reader like any serial port.
        QVERIFY(m_aux->OpenAuxDevice(link, kMode));
        QCOMPARE(Exchange(*m_aux, "A00B", 4).result, kNoReply);   // another family's probe
        const TransactionReply probe = Exchange(*m_aux, "H00B", 4);
        QCOMPARE(probe.result, kGoodReply);
        QVERIFY(probe.Length() >= 8);
        const TransactionReply card = Exchange(*m_aux, "H00F", 4);
        QCOMPARE(card.result, kGoodReply);
        QCOMPARE(card.data, QByteArray("0000000000A1B2C3"));
        const TransactionReply none = Exchange(*m_aux, "H00F", 4);   // no card waiting
        QCOMPARE(none.result, kGoodReply);
        QCOMPARE(none.Length(), 0);

        m_aux->CloseAuxPort();
        process.terminate();
        QVERIFY(process.waitForFinished(kWaitMs));
#else
        QSKIP("the virtual desk reader needs pseudo-terminals");
#endif
    }

    void scriptedReplies_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("data");
        const QByteArray card = EncodeAuxReply("A00B12345678");
        QByteArray lowerCase = EncodeAuxReply("A00B1234567B");   // checksum 0x7B
        lowerCase.replace("7B\r", "7b\r");
        QTest::newRow("in pieces after noise") << QList<QByteArray>{"noise", card.left(3), card.mid(3, 7), card.mid(10)}
                                               << kGoodReply << QByteArray("12345678");
        QTest::newRow("lower-case checksum") << QList<QByteArray>{lowerCase} << kChecksumError << QByteArray();
        QTest::newRow("too short to hold a checksum") << QList<QByteArray>{QByteArray("\x0A" "1\x0D")} << kChecksumError << QByteArray();
        QTest::newRow("silence") << QList<QByteArray>{} << kNoReply << QByteArray();
    }
    void scriptedReplies()
    {
#ifdef Q_OS_UNIX
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, result);
        QFETCH(QByteArray, data);
        ScriptedReader reader;
        QVERIFY(m_aux->OpenAuxDevice(reader.Device(), kMode));
        reader.Answer(pieces);
        const TransactionReply reply = Exchange(*m_aux, "A00B", 4);
        QCOMPARE(reply.result, result);
        QCOMPARE(reply.data, data);
#else
        QSKIP("needs pseudo-terminals");
#endif
    }

    // The reader's reply is the channel's own: the controller link's last
    // reply stays what the controller said.
    void readerReplyLeavesTheLinkReplyAlone()
    {
#ifdef Q_OS_UNIX
        TestPeer controller;
        QVERIFY(ConnectLink(controller, Via::Tcp));
        controller.SetResponder([](const QByteArray &r) { return QList<QByteArray>{TestPeer::Answer(r, 6, "LINK")}; });
        QCOMPARE(Link().Transact("0001AS", 6).data, QByteArray("LINK"));

        ScriptedReader reader;
        QVERIFY(m_aux->OpenAuxDevice(reader.Device(), kMode));
        reader.Answer({EncodeAuxReply("A00B12345678")});
        QCOMPARE(Exchange(*m_aux, "A00B", 4).data, QByteArray("12345678"));
        QCOMPARE(Link().ReplyData(), QByteArray("LINK"));
#else
        QSKIP("needs pseudo-terminals");
#endif
    }

    void aReaderThatNeverStopsTalkingStillTimesOut()
    {
#ifdef Q_OS_UNIX
        ScriptedReader reader;
        QVERIFY(m_aux->OpenAuxDevice(reader.Device(), kMode));
        reader.Chatter();
        QCOMPARE(Exchange(*m_aux, "A00F", 4).result, kNoReply);
        // The exchange ended on its own limit, not because the noise stopped.
        QVERIFY(reader.Chattering());
#else
        QSKIP("needs pseudo-terminals");
#endif
    }

    // The exchange never waits inside the call: the completion comes from the
    // event loop, once; a second exchange while one runs is refused; closing
    // the port silences the completion of the one running.
    void theExchangeIsEventDriven()
    {
#ifdef Q_OS_UNIX
        ScriptedReader reader;
        QVERIFY(m_aux->OpenAuxDevice(reader.Device(), kMode));
        int calls = 0;
        TransactionReply first;
        m_aux->AuxExchange("A00B", 4, [&](const TransactionReply &r) { ++calls; first = r; });
        QVERIFY(m_aux->IsBusy());
        QCOMPARE(calls, 0);
        std::optional<TransactionReply> second;
        m_aux->AuxExchange("A00F", 4, [&](const TransactionReply &r) { second = r; });
        QCOMPARE(second.has_value(), false);
        QTRY_VERIFY(second.has_value());
        QCOMPARE(second->result, kNothingExchanged);
        reader.Answer({EncodeAuxReply("A00B12345678")});
        QTRY_COMPARE(calls, 1);
        QCOMPARE(first.data, QByteArray("12345678"));
        QVERIFY(!m_aux->IsBusy());

        bool called = false;
        m_aux->AuxExchange("A00F", 4, [&](const TransactionReply &) { called = true; });
        m_aux->CloseAuxPort();
        QTest::qWait(int(std::chrono::milliseconds(kAuxReplyTimeout).count()) + 100);
        QVERIFY(!called);
        QCOMPARE(calls, 1);
#else
        QSKIP("needs pseudo-terminals");
#endif
    }

private:
    std::unique_ptr<AuxChannel> m_aux;
};

QTEST_GUILESS_MAIN(TestAuxChannel)
#include "test_aux_channel.moc"
