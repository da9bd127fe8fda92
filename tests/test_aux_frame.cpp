// Frames of the desk reader channel: golden request and reply frames, the XOR
// checksum, and the reply scanner fed hostile byte streams in pieces.

#include "link/aux_frame_codec.h"

#include <QTest>

using namespace doralix;

namespace {
// Removes the spaces and then decodes the hex pairs, so golden frames can be written byte by byte
// with gaps.
QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// Feeds the bytes in chunks of `piece`. A checksum error ends the feed at once. Any other
// completed outcome is kept and may be replaced by a later one, so the last reply in the stream
// decides. A stream that never completes a frame yields kNoOutcome.
TransactionResult FeedInPieces(AuxReplyScanner &scanner, const QByteArray &bytes, int piece)
{
    TransactionResult outcome = kNoOutcome;
    for (qsizetype i = 0; i < bytes.size(); i += piece) {
        const TransactionResult r = scanner.FeedAll(bytes.mid(i, piece));
        if (r == kChecksumError)
            return r;
        if (r != kNoOutcome)
            outcome = r;
    }
    return outcome;
}
} // namespace

class TestAuxFrame : public QObject
{
    Q_OBJECT
private slots:
    void encodeRequest_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("A00B") << QByteArray("A00B") << Hex("09 41 30 30 42 30 41 0D");
        QTest::newRow("A00F") << QByteArray("A00F") << Hex("09 41 30 30 46 30 45 0D");
        QTest::newRow("empty") << QByteArray() << Hex("09 30 39 0D");
    }
    void encodeRequest()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, frame);
        QCOMPARE(EncodeAuxRequest(text), frame);
        // The reader side finds the same text in the frame.
        AuxRequestScanner scanner;
        QByteArray found;
        int completed = 0;
        // The leading noise must be skipped. Feed reports completion exactly once, at the frame's
        // end, and fills `found` with the request text.
        for (char c : QByteArray("noise") + frame)
            completed += scanner.Feed(c, found) ? 1 : 0;
        QCOMPARE(completed, 1);
        QCOMPARE(found, text);
    }

    void scanReply_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("data");
        // A reply frame opens with LF (0x0A), the start byte the scanner waits for. Every other
        // byte before it is ignored.
        const QByteArray card = Hex("0A 41 30 30 42 31 32 33 34 35 36 37 38 30 31 0D");
        QTest::newRow("A00B12345678") << card << 4 << kGoodReply << QByteArray("12345678");
        QTest::newRow("skip 0") << card << 0 << kGoodReply << QByteArray("A00B12345678");
        QTest::newRow("skip beyond text") << card << 12 << kGoodReply << QByteArray();
        // Lower-case hex digits in the checksum are refused, not read as the same value.
        QTest::newRow("lower-case checksum") << EncodeAuxReply("A00Bc").replace("6A", "6a") << 4 << kChecksumError << QByteArray();
        QTest::newRow("wrong checksum") << Hex("0A 41 30 30 42 31 32 33 34 35 36 37 38 30 32 0D") << 4 << kChecksumError << QByteArray();
        QTest::newRow("bytes before LF ignored") << Hex("41 0D 30 31 09") + card << 4 << kGoodReply << QByteArray("12345678");
        QTest::newRow("fresh LF restarts") << Hex("0A 41 30 30") + card << 4 << kGoodReply << QByteArray("12345678");
        QTest::newRow("too short") << Hex("0A 30 0D") << 0 << kChecksumError << QByteArray();
        QTest::newRow("empty text") << EncodeAuxReply("") << 0 << kGoodReply << QByteArray();
        // Without the closing CR the scanner gives no outcome and holds no reply data.
        QTest::newRow("no CR yet") << card.chopped(1) << 4 << kNoOutcome << QByteArray();
        QTest::newRow("garbage after a reply") << card + Hex("39 0D") << 4 << kGoodReply << QByteArray("12345678");
        // Two good replies in one stream: FeedInPieces keeps the later one.
        QTest::newRow("second reply wins") << EncodeAuxReply("A00F1") + EncodeAuxReply("A00F22") << 4 << kGoodReply << QByteArray("22");
    }
    void scanReply()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, skip);
        QFETCH(int, outcome);
        QFETCH(QByteArray, data);
        // Each row is fed one byte at a time, three at a time and all at once, each with a fresh
        // scanner. The outcome must not depend on where the reads split the stream.
        for (int piece : {1, 3, int(bytes.size())}) {
            AuxReplyScanner scanner;
            // `skip` drops that many leading text characters from ReplyData. A skip past the end
            // of the text leaves the data empty rather than failing.
            scanner.Reset(skip);
            QCOMPARE(FeedInPieces(scanner, bytes, piece), outcome);
            QCOMPARE(scanner.ReplyData(), data);
            QCOMPARE(scanner.ReplyLength(), int(data.size()));
        }
    }

    void overlongReplyIsDropped()
    {
        AuxReplyScanner scanner;
        scanner.Reset(0);
        // Text as long as the buffer overflows it. That frame is dropped without an outcome, and
        // the scanner still takes the next good frame.
        const QByteArray tooLong = EncodeAuxReply(QByteArray(kAuxBufferSize, 'x'));
        QCOMPARE(scanner.FeedAll(tooLong), kNoOutcome);
        QCOMPARE(scanner.FeedAll(EncodeAuxReply("ok")), kGoodReply);
        QCOMPARE(scanner.ReplyData(), QByteArray("ok"));
    }

    void checksumIsXorOfStartAndText()
    {
        // Worked value: 0x09 ^ 0x41 ^ 0x30 ^ 0x30 ^ 0x42 = 0x0A. The start byte takes part in the
        // XOR.
        QCOMPARE(AuxChecksum(QByteArray("\tA00B")), std::uint8_t(0x0A));
        QCOMPARE(AuxChecksum(QByteArray("\nA00B12345678")), std::uint8_t(0x01));
        // Empty input XORs to zero.
        QCOMPARE(AuxChecksum({}), std::uint8_t(0));
    }
};

QTEST_APPLESS_MAIN(TestAuxFrame)
#include "test_aux_frame.moc"
