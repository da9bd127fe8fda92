// Request encoding, the frame checksum and the reply scanner, against golden
// frames and hostile byte streams.

#include "link/frame_codec.h"

#include <QTest>

using namespace doralix;

namespace {
// Golden frames are written as spaced hex pairs for reading; the spaces are removed before
// QByteArray::fromHex parses them.
QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// Feeds bytes split into pieces of `piece` bytes; returns the last outcome.
TransactionResult FeedInPieces(ReplyScanner &scanner, const QByteArray &bytes, int piece)
{
    // Starts at kNoOutcome, so bytes that never complete a frame report no outcome at all.
    TransactionResult outcome = kNoOutcome;
    for (qsizetype i = 0; i < bytes.size(); i += piece) {
        const TransactionResult r = scanner.FeedAll(bytes.mid(i, piece));
        // Only a piece that completes something replaces the outcome. A later piece that ends
        // mid-frame therefore cannot erase an earlier result, and the last completed frame
        // decides.
        if (r != kNoOutcome)
            outcome = r;
        // A checksum error ends the feed, so later bytes cannot turn the result back into a good
        // reply.
        if (r == kChecksumError)
            break;
    }
    return outcome;
}
} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    // Checks the checksum against one fixed value and the first eight entries of both lookup
    // tables. It also checks that HexByte gives two upper-case digits, for example 0x0A gives
    // "0A".
    void checksumCheckValue()
    {
        QCOMPARE(FrameChecksum(QByteArray("123456789")), std::uint16_t(0xBB3D));
        const std::array<std::uint8_t, 8> high{0x00, 0xC0, 0xC1, 0x01, 0xC3, 0x03, 0x02, 0xC2};
        const std::array<std::uint8_t, 8> low{0x00, 0xC1, 0x81, 0x40, 0x01, 0xC0, 0x80, 0x41};
        for (std::size_t i = 0; i < 8; ++i) {
            QCOMPARE(HighTable[i], high[i]);
            QCOMPARE(LowTable[i], low[i]);
        }
        QCOMPARE(HexByte(0x0A), QByteArray("0A"));
        QCOMPARE(HexByte(0xFF), QByteArray("FF"));
    }

    void encodeRequest_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("0001AV") << QByteArray("0001AV") << Hex("01 30 30 30 31 41 56 02 42 32 35 34 0D");
        QTest::newRow("0000AC") << QByteArray("0000AC") << Hex("01 30 30 30 30 41 43 02 44 45 35 42 0D");
    }
    void encodeRequest()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, frame);
        QCOMPARE(EncodeRequest(text), frame);
    }

    void requestTooLongIsRefused()
    {
        // A text of exactly kMaxRequestTextLength fills kFrameBufferSize. One byte more gives an
        // empty frame, and so does a text with an embedded NUL byte.
        QCOMPARE(EncodeRequest(QByteArray(kMaxRequestTextLength, 'A')).size(), kFrameBufferSize);
        QVERIFY(EncodeRequest(QByteArray(kMaxRequestTextLength + 1, 'A')).isEmpty());
        QVERIFY(EncodeRequest(QByteArray("00\0" "01", 5)).isEmpty());
    }

    void scanReply_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // skip is passed to Reset as the count of leading text characters kept out of the data.
        // For example, "0001AV12" with skip 6 leaves "12", and a skip past the text's end still
        // gives a good reply with empty data.
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("data");

        const QByteArray av = Hex("03 30 30 30 31 41 56 04 36 39 35 35 0D");
        const QByteArray av12 = Hex("03 30 30 30 31 41 56 31 32 04 44 33 46 42 0D");
        QTest::newRow("echo only") << av << 6 << kGoodReply << QByteArray();
        QTest::newRow("data 12") << av12 << 6 << kGoodReply << QByteArray("12");
        QTest::newRow("skip beyond text") << av12 << 20 << kGoodReply << QByteArray();
        QTest::newRow("refusal A") << Hex("03 30 30 30 31 0E 41 04 34 45 36 42 0D") << 4 << 21 << QByteArray("\x0E" "A");
        QTest::newRow("refusal G") << EncodeReply("0001\x0E" "G") << 4 << 27 << QByteArray("\x0E" "G");
        QTest::newRow("0x0E with H is no answer") << EncodeReply("0001\x0E" "H") << 4 << kNoOutcome << QByteArray();
        QTest::newRow("lower-case checksum") << Hex("03 30 30 30 31 41 56 31 32 04 64 33 66 62 0D") << 6 << kChecksumError << QByteArray();
        // Bytes before a frame's start mark, even a stray CR, must not hide the frame that follows
        // them.
        QTest::newRow("garbage before start") << (QByteArray("\x01zz\x0D\x04") + av12) << 6 << kGoodReply << QByteArray("12");
        // A start mark in the middle of an unfinished frame starts scanning over, so the
        // seven-byte prefix is dropped.
        QTest::newRow("partial frame then fresh start") << (av12.left(7) + av12) << 6 << kGoodReply << QByteArray("12");
        QTest::newRow("fewer than four text characters") << EncodeReply("001") << 0 << kNoOutcome << QByteArray();
        QTest::newRow("CR before end of text") << QByteArray("\x03" "0001\x0D" "AV") << 0 << kNoOutcome << QByteArray();
        QTest::newRow("NUL ends data") << EncodeReply(QByteArray("0001AV1\0" "2", 9)) << 6 << kGoodReply << QByteArray("1");
        QTest::newRow("second frame in same chunk wins") << (EncodeReply("0001AV11") + av12) << 6 << kGoodReply << QByteArray("12");
        // 2040 text characters is the longest frame taken; 2041 is abandoned. In the accepted row,
        // skip 2036 leaves 2040 - 2036 = 4 characters, "AAAA".
        QTest::newRow("too long frame abandoned") << EncodeReply(QByteArray(2041, 'A')) << 0 << kNoOutcome << QByteArray();
        QTest::newRow("longest frame accepted") << EncodeReply(QByteArray(2040, 'A')) << 2036 << kGoodReply << QByteArray("AAAA");
        QTest::newRow("end mark in noise after the checksum") << (av12.chopped(1) + "35959\x04\r") << 6 << kGoodReply << QByteArray("12");
        // After an over-long frame is abandoned, the scanner still finds the good frame that
        // follows it in the same stream.
        QTest::newRow("over-long frame then good one") << (EncodeReply(QByteArray(3000, 'A')) + av12) << 6 << kGoodReply << QByteArray("12");
    }
    void scanReply()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, skip);
        QFETCH(int, outcome);
        QFETCH(QByteArray, data);
        // Whole, byte by byte and in uneven pieces: splitting must not matter.
        for (int piece : {int(bytes.size()), 1, 3}) {
            ReplyScanner scanner;
            scanner.Reset(skip);
            QCOMPARE(FeedInPieces(scanner, bytes, piece), outcome);
            QCOMPARE(scanner.ReplyData(), data);
            QCOMPARE(scanner.ReplyLength(), int(data.size()));
        }
    }

    void requestScannerRoundTrip()
    {
        RequestScanner scanner;
        QByteArray text;
        int found = 0;
        const QByteArray stream = QByteArray("junk") + EncodeRequest("0001AB") + EncodeRequest("0001AF01");
        QList<QByteArray> texts;
        for (char c : stream) {
            // Feed takes one byte at a time and returns true only when a whole frame has been
            // read, filling text with it. The leading "junk" yields nothing.
            if (scanner.Feed(c, text)) {
                ++found;
                texts << text;
            }
        }
        QCOMPARE(found, 2);
        QCOMPARE(texts, (QList<QByteArray>{"0001AB", "0001AF01"}));
        QByteArray bad = EncodeRequest("0001AB");
        // Changes the character at index 8 to 'E' or 'F', whichever differs from the current one.
        // The frame then fails its checksum and counts as one checksum error, not a found request.
        bad[8] = 'F' == bad[8] ? 'E' : 'F';
        for (char c : bad)
            QVERIFY(!scanner.Feed(c, text));
        QCOMPARE(scanner.ChecksumErrors(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "test_frame_codec.moc"
