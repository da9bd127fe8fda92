// The virtual desk reader: which probes it answers, what polls return, its
// frames over a pseudo-terminal; and the doralix-sim card options that start
// it and that hold cards at the controller's reader during enrolment.

#include "link/aux_frame_codec.h"
#include "link/frame_codec.h"
#include "sim/desk_reader/desk_reader.h"
#include "sim/desk_reader/desk_reader_port.h"

#include <QProcess>
#include <QTcpSocket>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace doralix;
using namespace doralix::sim;

namespace {

// Upper bound, in milliseconds, for every wait on a reader, a socket or the sim process.
constexpr int kWaitMs = 5000;
// Length of the desk reader's echo ("A00F", "K00B"), which the scanner skips before the reply
// data.
constexpr int kSkip = 4;

// One request/reply exchange with a desk reader behind `port`, on the event
// loop (the reader runs in this thread). Returns the scanner's outcome.
TransactionResult Exchange(QSerialPort &port, const QByteArray &text, AuxReplyScanner &scanner)
{
    // Resetting first means a reply left over from the previous exchange cannot decide this one.
    scanner.Reset(kSkip);
    TransactionResult outcome = kNoOutcome;
    // The lambda captures `outcome` and `scanner` by reference, so the connection must be dropped
    // (see below) before this function returns. Only the first definite outcome counts; later
    // chunks keep feeding the scanner.
    const auto connection = QObject::connect(&port, &QSerialPort::readyRead, &port, [&] {
        const TransactionResult r = scanner.FeedAll(port.readAll());
        if (r != kNoOutcome)
            outcome = r;
    });
    port.write(EncodeAuxRequest(text));
    // qWaitFor runs the event loop, which lets a reader in this thread read the request and reply.
    // A timeout is reported as kNoReply.
    if (!QTest::qWaitFor([&] { return outcome != kNoOutcome; }, kWaitMs))
        outcome = kNoReply;
    QObject::disconnect(connection);
    return outcome;
}

// One controller exchange over TCP; the reply data after `skip` characters,
// or "(no reply)".
QByteArray Transact(QTcpSocket &socket, const QByteArray &text, int skip)
{
    // A fresh scanner per exchange. The loop blocks on the socket rather than on the event loop,
    // because the controller runs in another process.
    ReplyScanner scanner;
    scanner.Reset(skip);
    socket.write(EncodeRequest(text));
    TransactionResult outcome = kNoOutcome;
    while (outcome == kNoOutcome && socket.waitForReadyRead(kWaitMs))
        outcome = scanner.FeedAll(socket.readAll());
    // Any outcome other than a good reply, including a timeout that left kNoOutcome, becomes "(no
    // reply)".
    return outcome == kGoodReply ? scanner.ReplyData() : QByteArray("(no reply)");
}

// Returns null when the port cannot be opened; every caller checks this with QVERIFY.
std::unique_ptr<QSerialPort> OpenPort(const QString &path)
{
    auto port = std::make_unique<QSerialPort>(path);
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    return port;
}

} // namespace

class TestSimDeskReader : public QObject
{
    Q_OBJECT
private slots:
    // A reader of family F answers only "F00B" and "F00F"; it stays silent for another family's
    // letter and for unknown request codes.
    void answersOnlyItsFamilysProbe_data()
    {
        QTest::addColumn<char>("family");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply"); // empty: silent
        QTest::newRow("A probed A") << 'A' << QByteArray("A00B") << QByteArray("A00BDR000001");
        QTest::newRow("A probed H") << 'A' << QByteArray("H00B") << QByteArray();
        QTest::newRow("H probed H") << 'H' << QByteArray("H00B") << QByteArray("H00BDR000001");
        QTest::newRow("H polled A") << 'H' << QByteArray("A00F") << QByteArray();
        QTest::newRow("K probed K") << 'K' << QByteArray("K00B") << QByteArray("K00BDR000001");
        QTest::newRow("K probed A") << 'K' << QByteArray("A00B") << QByteArray();
        QTest::newRow("unknown request") << 'A' << QByteArray("A00X") << QByteArray();
    }
    void answersOnlyItsFamilysProbe()
    {
        QFETCH(char, family);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        DeskReader reader(family);
        const auto answer = reader.Answer(request);
        // value_or maps silence to an empty array, matching the empty reply column.
        QCOMPARE(answer.value_or(QByteArray()), reply);
        // The probe's answer is long enough to count: eight characters after the echo.
        if (answer && request.endsWith("00B"))
            QVERIFY(answer->size() - kSkip >= 8);
    }

    void pollsReturnPresentedCardsInOrder()
    {
        // A poll with no card waiting gets just the echo back.
        DeskReader reader('A');
        QCOMPARE(reader.Answer("A00F"), std::optional<QByteArray>("A00F"));
        // PresentCard takes 1 to 16 hex digits in either case. It refuses 17 digits, a non-hex
        // character and an empty ID, and refused IDs are not queued.
        QVERIFY(reader.PresentCard("12345678"));
        QVERIFY(reader.PresentCard("abc"));
        QVERIFY(!reader.PresentCard("12345678901234567"));
        QVERIFY(!reader.PresentCard("12G4"));
        QVERIFY(!reader.PresentCard(""));
        QCOMPARE(reader.WaitingCards(), 2);
        // Cards come out oldest first, one per poll, upper-cased and zero-padded to 16 characters
        // ("abc" becomes "0000000000000ABC").
        QCOMPARE(reader.Answer("A00F"), std::optional<QByteArray>("A00F0000000012345678"));
        QCOMPARE(reader.Answer("A00F"), std::optional<QByteArray>("A00F0000000000000ABC"));
        QCOMPARE(reader.Answer("A00F"), std::optional<QByteArray>("A00F"));
        // Polls() counts all four polls, including the two that found no card.
        QCOMPARE(reader.Polls(), 4);
    }

    void framesInAByteStream()
    {
        DeskReader reader('A');
        reader.PresentCard("1234ABCD");
        QByteArray badChecksum = EncodeAuxRequest("A00F");
        // Overwriting one byte of the frame spoils its checksum, so the reader must drop it.
        badChecksum[5] = 'F';
        const QByteArray stream = QByteArray("\r\nnoise") + badChecksum + EncodeAuxRequest("A00B") + EncodeAuxRequest("A00F");
        QByteArray replies;
        // The stream is fed three bytes at a time, so frames are split across Receive calls.
        for (qsizetype i = 0; i < stream.size(); i += 3)
            replies += reader.Receive(stream.mid(i, 3));
        // The corrupted poll got no reply and did not take the card: the later, valid poll still
        // returns 1234ABCD.
        QCOMPARE(replies, EncodeAuxReply("A00BDR000001") + EncodeAuxReply("A00F000000001234ABCD"));
    }

    void probeAndPollOverPseudoTerminal()
    {
        QTemporaryDir dir;
        DeskReaderPort port('K');
        QString error;
        // Open creates a pseudo-terminal and a link to it at the given path; where that fails, the
        // test is skipped rather than failed.
        if (!port.Open(dir.filePath("desk"), &error))
            QSKIP(qPrintable("no pseudo-terminal here: " + error));
        auto serial = OpenPort(port.LinkPath());
        QVERIFY(serial);
        AuxReplyScanner scanner;
        QCOMPARE(Exchange(*serial, "K00B", scanner), kGoodReply);
        QVERIFY(scanner.ReplyLength() >= 8);
        QCOMPARE(Exchange(*serial, "K00F", scanner), kGoodReply);
        QCOMPARE(scanner.ReplyLength(), 0);
        // The two cards are presented over time at the given interval, so the loop below keeps
        // polling until both have arrived or 100 polls have gone by.
        port.PresentCards({"1234ABCD", "99"}, 1);
        QStringList cards;
        for (int poll = 0; poll < 100 && cards.size() < 2; ++poll) {
            QCOMPARE(Exchange(*serial, "K00F", scanner), kGoodReply);
            // Empty polls carry no data; card replies carry 16 characters, so the threshold of 9
            // keeps only the cards.
            if (scanner.ReplyLength() >= 9)
                cards << scanner.ReplyData();
        }
        QCOMPARE(cards, (QStringList{"000000001234ABCD", "0000000000000099"}));
    }

    void programStartsTheDeskReader()
    {
        // DORALIX_SIM names the simulator executable; the program tests are skipped without it.
        const QString program = qEnvironmentVariable("DORALIX_SIM");
        if (program.isEmpty())
            QSKIP("DORALIX_SIM not set");
        QTemporaryDir dir;
        const QString link = dir.filePath("desk");
        QProcess sim;
        // "--tcp 0" is passed so the process needs no fixed port. The lower-case family "h" must
        // be accepted, since the probe below uses "H".
        sim.start(program, {"--tcp", "0", "--desk-reader", link, "--desk-family", "h", "--present-cards", "C0FFEE,12",
                            "--present-interval", "5"});
        QVERIFY(sim.waitForStarted());
        QVERIFY2(sim.waitForReadyRead(kWaitMs), sim.readAllStandardError().constData());
        // The first line on standard output must end with "desk-reader" and the link path, which
        // is printed once the link exists.
        const QByteArray ready = sim.readLine().trimmed();
        QVERIFY2(ready.endsWith("desk-reader " + link.toLocal8Bit()), ready.constData());

        auto serial = OpenPort(link);
        QVERIFY(serial);
        AuxReplyScanner scanner;
        QCOMPARE(Exchange(*serial, "H00B", scanner), kGoodReply);
        QStringList cards;
        for (int poll = 0; poll < 200 && cards.size() < 2; ++poll) {
            QCOMPARE(Exchange(*serial, "H00F", scanner), kGoodReply);
            if (scanner.ReplyLength() >= 9)
                cards << scanner.ReplyData();
        }
        QCOMPARE(cards, (QStringList{"0000000000C0FFEE", "0000000000000012"}));
        // The serial port is closed before the process is terminated.
        serial.reset();
        sim.terminate();
        QVERIFY(sim.waitForFinished(kWaitMs));
    }

    void programHoldsReaderCardsDuringEnrolment()
    {
        const QString program = qEnvironmentVariable("DORALIX_SIM");
        if (program.isEmpty())
            QSKIP("DORALIX_SIM not set");
        QProcess sim;
        // --reader-cards holds BEEF and then CAFE at the controller's own reader, offering them
        // every 5 ms.
        sim.start(program, {"--tcp", "0", "--reader-cards", "BEEF,CAFE", "--present-interval", "5"});
        QVERIFY2(sim.waitForReadyRead(kWaitMs), sim.readAllStandardError().constData());
        const QByteArray ready = sim.readLine().trimmed();
        const QList<QByteArray> words = ready.split(' ');
        // The ready line has a word "tcp" followed by host:port, and the port is taken from after
        // the last ':'.
        const qsizetype tcp = words.indexOf("tcp");
        QVERIFY2(tcp > 0 && tcp + 1 < words.size(), ready.constData());
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", quint16(words[tcp + 1].split(':').last().toUInt()));
        QVERIFY(socket.waitForConnected(kWaitMs));

        // Nothing is learnt before enrolment starts, so no card is lost.
        QTest::qWait(30);
        // Several present intervals have passed by now, yet HN has no data.
        QCOMPARE(Transact(socket, "0001HN", 6), QByteArray());
        // Starting enrolment at slot 20 is acknowledged with no data.
        QCOMPARE(Transact(socket, "0001HM0020", 6), QByteArray());
        QByteArray learnt;
        // Polls until the second card has been learnt into slot 21. The short waits give the
        // simulator time to present the next card.
        for (int poll = 0; poll < 200 && !learnt.startsWith("0021"); ++poll) {
            learnt = Transact(socket, "0001HN", 6);
            QTest::qWait(2);
        }
        QCOMPARE(learnt, QByteArray("0021000000000000CAFE"));
        // BEEF, the first held card, went into the enrolment slot 20, so no card was used up
        // before HM.
        QCOMPARE(Transact(socket, "0001HB0020", 6), QByteArray("000000000000BEEF010XXXX0"));
        sim.terminate();
        QVERIFY(sim.waitForFinished(kWaitMs));
    }

    void programRefusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each row must make the program exit non-zero, with the offending option named on
        // standard error. "cards without reader" shows that --present-cards needs --desk-reader.
        QTest::newRow("family") << QStringList{"--desk-reader", "LINK", "--desk-family", "Q"} << "--desk-family";
        QTest::newRow("card ID") << QStringList{"--desk-reader", "LINK", "--present-cards", "12,XYZ"} << "--present-cards";
        QTest::newRow("interval") << QStringList{"--desk-reader", "LINK", "--present-interval", "0"} << "--present-interval";
        QTest::newRow("cards without reader") << QStringList{"--present-cards", "12"} << "--desk-reader";
        QTest::newRow("reader card ID") << QStringList{"--reader-cards", "G"} << "--reader-cards";
    }
    void programRefusesBadOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString program = qEnvironmentVariable("DORALIX_SIM");
        if (program.isEmpty())
            QSKIP("DORALIX_SIM not set");
        QTemporaryDir dir;
        // "LINK" in a row is replaced with a path in a fresh temporary directory.
        arguments.replaceInStrings("LINK", dir.filePath("desk"));
        QProcess sim;
        sim.start(program, QStringList{"--tcp", "0"} + arguments);
        QVERIFY(sim.waitForFinished(kWaitMs));
        QVERIFY(sim.exitCode() != 0);
        QVERIFY2(sim.readAllStandardError().contains(message.toLatin1()), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestSimDeskReader)
#include "test_sim_cards_desk_reader.moc"
