// Card records on the wire and in the card file: golden records, padding and
// width rules, malformed records a controller must refuse, the card file's
// splitting rule and the first free card number.

#include "cards/records/card_file_line.h"
#include "cards/records/card_presence_map.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"

#include <QStringEncoder>
#include <QTest>

using namespace doralix::cards;

Q_DECLARE_METATYPE(CardRecord)

namespace {
CardRecord Card(const QString &no, const QString &id, const QString &app = "01", const QString &type = "0",
                const QString &pin = "XXXX", const QString &apb = "0", const QString &text = {})
{
    return CardRecord{no, id, app, type, pin, apb, text};
}
} // namespace

class TestCardRecords : public QObject
{
    Q_OBJECT
private slots:
    void layoutsCoverTheirLength_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("card body") << 0;
        QTest::newRow("batch record") << 1;
        QTest::newRow("text record") << 2;
    }
    void layoutsCoverTheirLength()
    {
        QFETCH(int, which);
        const RecordLayout *layouts[] = {&kCardBodyLayout, &kBatchLayout, &kTextLayout};
        const RecordLayout &layout = *layouts[which];
        int next = 0;
        for (const FieldDef &def : layout.fields) {
            QCOMPARE(def.offset, next);
            next += def.width;
        }
        QCOMPARE(next, layout.length);
        // Whatever the other fields hold, the record keeps its length.
        const CardRecord wide = Card("1234567", "123456789ABCDEF0123", "12345", "678", "123456", "99", QString(40, 'x'));
        QCOMPARE(EncodeRecord(layout, wide).size(), layout.length);
        QCOMPARE(EncodeRecord(layout, CardRecord{}).size(), layout.length);
    }

    void readRequest_data()
    {
        QTest::addColumn<int>("cardNo");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("12") << 12 << QByteArray("0001HB0012");
        QTest::newRow("9999") << 9999 << QByteArray("0001HB9999");
        QTest::newRow("10000") << 10000 << QByteArray("0001HB0010000");
        QTest::newRow("100000") << 100000 << QByteArray("0001HB0100000");
    }
    void readRequest()
    {
        QFETCH(int, cardNo);
        QFETCH(QByteArray, request);
        QCOMPARE(ReadCardRequest("0001", cardNo), request);
    }

    void readReply_data()
    {
        QTest::addColumn<int>("cardNo");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<CardRecord>("card");
        QTest::newRow("occupied") << 12 << QByteArray("00000000ABCD123402112XX1") << true
                                  << Card("0012", "00000000ABCD1234", "02", "1", "12XX", "1");
        QTest::newRow("above 9999 shown with all digits") << 10000 << QByteArray("1234567890ABCDEF990XXXX0") << true
                                                          << Card("10000", "1234567890ABCDEF", "99", "0", "XXXX", "0");
        QTest::newRow("all-zero slot") << 5 << QByteArray(24, '0') << false << CardRecord{};
        QTest::newRow("all-zero ID with data") << 5 << QByteArray("000000000000000001012340") << false << CardRecord{};
        QTest::newRow("all-zero ID behind a blank") << 5 << QByteArray(" 00000000000000000101234") << false << CardRecord{};
        QTest::newRow("23 characters") << 5 << QByteArray("00000000ABCD12340210000") << false << CardRecord{};
        QTest::newRow("25 characters") << 5 << QByteArray("00000000ABCD1234021000000") << false << CardRecord{};
        QTest::newRow("echo only") << 5 << QByteArray() << false << CardRecord{};
    }
    void readReply()
    {
        QFETCH(int, cardNo);
        QFETCH(QByteArray, reply);
        QFETCH(bool, listed);
        QFETCH(CardRecord, card);
        const auto decoded = DecodeReadReply(cardNo, reply);
        QCOMPARE(decoded.has_value(), listed);
        if (listed) {
            QCOMPARE(*decoded, card);
            QCOMPARE(EncodeReadReply(*decoded), reply);
        }
    }

    void writeRecords_data()
    {
        QTest::addColumn<CardRecord>("card");
        QTest::addColumn<QByteArray>("ha");
        QTest::addColumn<QByteArray>("hp");
        QTest::newRow("plain") << Card("0012", "000000000000ABCD", "01", "0", "1234", "1")
                               << QByteArray("0012000000000000ABCD01012341") << QByteArray("0000012000000000000ABCD01012341");
        QTest::newRow("short PIN and ID") << Card("7", "ABCD", "3", "1", "12", "0")
                                          << QByteArray("0007000000000000ABCD03112XX0") << QByteArray("0000007000000000000ABCD03112XX0");
        QTest::newRow("empty PIN and fields") << Card("1", " abcd ", "", "", "", "")
                                              << QByteArray("0001000000000000abcd010XXXX0") << QByteArray("0000001000000000000abcd010XXXX0");
        QTest::newRow("not numbers") << Card("9", "1", "x1", "?", " 12 ", "y")
                                     << QByteArray("0009000000000000000101012XX0") << QByteArray("0000009000000000000000101012XX0");
        QTest::newRow("AppNo 123, Type 12 keep their width") << Card("12", "1", "123", "12", "XXXX", "0")
                                                             << QByteArray("00120000000000000001232XXXX0") << QByteArray("00000120000000000000001232XXXX0");
        QTest::newRow("APB 12 keeps its width") << Card("12", "1", "01", "0", "XXXX", "12")
                                                << QByteArray("00120000000000000001010XXXX2") << QByteArray("00000120000000000000001010XXXX2");
        QTest::newRow("negative AppNo is not a number") << Card("12", "1", "-5", "0", "XXXX", "0")
                                                        << QByteArray("00120000000000000001010XXXX0") << QByteArray("00000120000000000000001010XXXX0");
        QTest::newRow("long ID keeps its last 16") << Card("12", "FF1234567890ABCDEF", "01", "0", "XXXX", "0")
                                                   << QByteArray("00121234567890ABCDEF010XXXX0") << QByteArray("00000121234567890ABCDEF010XXXX0");
        QTest::newRow("card 10000") << Card("10000", "1", "01", "0", "XXXX", "0")
                                    << QByteArray("00100000000000000000001010XXXX0") << QByteArray("00100000000000000000001010XXXX0");
        QTest::newRow("card 12345") << Card("12345", "1", "01", "0", "XXXX", "0")
                                    << QByteArray("00123450000000000000001010XXXX0") << QByteArray("00123450000000000000001010XXXX0");
    }
    void writeRecords()
    {
        QFETCH(CardRecord, card);
        QFETCH(QByteArray, ha);
        QFETCH(QByteArray, hp);
        QCOMPARE(EncodeWriteRecord(card), ha);
        QCOMPARE(EncodeBatchRecord(card), hp);
        // A controller cuts both records into the same fields.
        const auto fromHa = DecodeWriteRecord(ha);
        auto fromHp = DecodeBatch(hp);
        QVERIFY(fromHa && fromHp);
        QCOMPARE(fromHa->cardNo.toInt(), fromHp->first().cardNo.toInt());
        fromHp->first().cardNo = fromHa->cardNo;
        QCOMPARE(fromHp->first(), *fromHa);
    }

    void cardNumberIsNeverCut()
    {
        // Cutting 10000005 to seven digits would overwrite card 5; the whole
        // number makes a record the controller refuses instead.
        const CardRecord card = Card("10000005", "1");
        QCOMPARE(EncodeBatchRecord(card), QByteArray("100000050000000000000001010XXXX0"));
        QCOMPARE(DecodeBatch(EncodeBatchRecord(card)), std::nullopt);
        QCOMPARE(EncodeTextRecord(card).left(8), QByteArray("10000005"));
        QCOMPARE(DecodeTextBatch(EncodeTextRecord(card)), std::nullopt);
    }

    void fileRecordKeepsItsNumber()
    {
        // A card file line goes to the controller with the number as written.
        QCOMPARE(CardFileLineWriteRecord("12345,1,01,0,XXXX,0,"), std::optional<QByteArray>("123450000000000000001010XXXX0"));
        QCOMPARE(CardFileLineWriteRecord("12,1,123,12,5,1"), std::optional<QByteArray>("00120000000000000001232" "5XXX1"));
        QCOMPARE(CardFileLineWriteRecord("12,1,01,0,XXXX"), std::nullopt);
        QCOMPARE(CardFileLineWriteRecord("9999999,1,01,0,XXXX,0"), std::optional<QByteArray>("99999990000000000000001010XXXX0"));
        QCOMPARE(CardFileLineWriteRecord("10000000,1,01,0,XXXX,0"), std::nullopt);
    }

    void textRecords_data()
    {
        QTest::addColumn<QString>("showText");
        QTest::addColumn<QByteArray>("hq");
        QTest::newRow("short padded") << "Front door" << QByteArray("0000012Front door      ");
        QTest::newRow("long cut") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("0000012ABCDEFGHIJKLMNOP");
        QTest::newRow("not trimmed") << " a " << QByteArray("0000012 a              ");
        QTest::newRow("empty") << "" << QByteArray("0000012                ");
    }
    void textRecords()
    {
        QFETCH(QString, showText);
        QFETCH(QByteArray, hq);
        QCOMPARE(EncodeTextRecord(Card("12", "1", "01", "0", "XXXX", "0", showText)), hq);
        QCOMPARE(DecodeTextBatch(hq)->first().showText, QString::fromLatin1(hq.mid(7)));
    }

    void doubleByteShowTextIsNeverCutInHalf()
    {
        QStringEncoder big5("Big5");
        if (!big5.isValid())
            QSKIP("no Big5 converter in this Qt");
        // 8 double-byte characters fill the field; the ninth is left out whole.
        const QString text = QString::fromUtf8("門禁控制器讀卡機測試");
        const QByteArray record = EncodeTextRecord(Card("1", "1", "01", "0", "XXXX", "0", text), &big5);
        QCOMPARE(record.size(), kTextLayout.length);
        QCOMPARE(record.mid(7), big5.encode(text.left(8)));
        // One ASCII letter first: seven characters fit, the last byte is a blank.
        QStringEncoder again("Big5");
        const QByteArray shifted = EncodeTextRecord(Card("1", "1", "01", "0", "XXXX", "0", "A" + text), &again);
        QCOMPARE(shifted.mid(7), "A" + again.encode(text.left(7)) + " ");
    }

    void batchesOfTwenty()
    {
        QList<CardRecord> cards;
        for (int i = 1; i <= 45; ++i)
            cards.append(Card(QString::number(i), QString::number(i, 16), "01", "0", "XXXX", "0", QString("card %1").arg(i)));
        const QList<CardBatch> batches = BuildBatches(cards);
        QCOMPARE(batches.size(), 3);
        const int sizes[] = {20, 20, 5};
        int first = 1;
        for (int b = 0; b < 3; ++b) {
            QCOMPARE(batches[b].count, sizes[b]);
            const auto sent = DecodeBatch(batches[b].cards);
            const auto texts = DecodeTextBatch(batches[b].texts);
            QVERIFY(sent && texts);
            QCOMPARE(sent->size(), sizes[b]);
            for (int i = 0; i < sizes[b]; ++i) {
                QCOMPARE(sent->at(i).cardNo.toInt(), first + i);
                QCOMPARE(texts->at(i).cardNo, sent->at(i).cardNo);
                QCOMPARE(texts->at(i).showText.trimmed(), QString("card %1").arg(first + i));
            }
            first += sizes[b];
        }
        QVERIFY(BuildBatches({}).isEmpty());
    }

    void malformedRecordsAreRejected_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kind"); // 0 HA, 1 HP, 2 HQ
        QTest::newRow("HA too short") << QByteArray("000000000000ABCD010XXXX0") << 0;
        QTest::newRow("HA number of 8 digits") << QByteArray("00000012000000000000ABCD010XXXX0") << 0;
        QTest::newRow("HA number not digits") << QByteArray("00A2000000000000ABCD010XXXX0") << 0;
        QTest::newRow("HA ID not hex") << QByteArray("0012000000000000ABCG010XXXX0") << 0;
        QTest::newRow("HA PIN with a letter") << QByteArray("0012000000000000ABCD0101Y340") << 0;
        QTest::newRow("HA AppNo not digits") << QByteArray("0012000000000000ABCD0 0XXXX0") << 0;
        QTest::newRow("HA empty") << QByteArray() << 0;
        QTest::newRow("HP not a multiple of 31") << QByteArray("0000012000000000000ABCD010XXXX00") << 1;
        QTest::newRow("HP empty") << QByteArray() << 1;
        QTest::newRow("HP 21 records") << EncodeBatchRecord(Card("1", "1")).repeated(21) << 1;
        QTest::newRow("HP second record bad") << EncodeBatchRecord(Card("1", "1")) + QByteArray("0000002000000000000000Z010XXXX0") << 1;
        QTest::newRow("HQ number not digits") << QByteArray("00000x2Front door      ") << 2;
        QTest::newRow("HQ 21 records") << EncodeTextRecord(Card("1", "1")).repeated(21) << 2;
    }
    void malformedRecordsAreRejected()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, kind);
        switch (kind) {
        case 0: QCOMPARE(DecodeWriteRecord(data), std::nullopt); break;
        case 1: QCOMPARE(DecodeBatch(data), std::nullopt); break;
        default: QCOMPARE(DecodeTextBatch(data), std::nullopt); break;
        }
    }

    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("written by the grid") << "0012,0000000000001234,01,0,XXXX,0,"
                                             << QStringList{"0012", "0000000000001234", "01", "0", "XXXX", "0", ""};
        QTest::newRow("blank splits an unquoted field") << "1,2,01,0,XXXX,0,Front door"
                                                        << QStringList{"1", "2", "01", "0", "XXXX", "0", "Front", "door"};
        QTest::newRow("quote runs over commas") << "1,2,\"a,b\"c,d" << QStringList{"1", "2", "a,b", "c", "d"};
        QTest::newRow("doubled quote") << "1,\"say \"\"hi\"\"\"" << QStringList{"1", "say \"hi\""};
        QTest::newRow("no closing quote") << "1,\"open, to end" << QStringList{"1", "open, to end"};
        QTest::newRow("leading comma") << ",2" << QStringList{"", "2"};
        QTest::newRow("consecutive commas") << "1,,3" << QStringList{"1", "", "3"};
        QTest::newRow("blanks around fields") << "  1 , 2\t,3  " << QStringList{"1", "2", "3"};
        QTest::newRow("only a comma") << "," << QStringList{"", ""};
        QTest::newRow("empty line") << "   " << QStringList{};
    }
    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitCardFileLine(line), fields);
    }

    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("row");
        QTest::addColumn<CardRecord>("card");
        QTest::newRow("number and ID only") << "12,ABCD" << true << Card("12", "000000000000ABCD", "01", "1", "", "0");
        QTest::newRow("\"7\" stays \"7\"") << "7,1,02,0,12XX,1,Gate" << true << Card("7", "0000000000000001", "02", "0", "12XX", "1", "Gate");
        QTest::newRow("eighth field ignored") << "1,2,01,0,XXXX,0,Front door" << true << Card("1", "0000000000000002", "01", "0", "XXXX", "0", "Front");
        QTest::newRow("one field is an empty row") << "12" << false << CardRecord{};
        QTest::newRow("empty line") << "" << false << CardRecord{};
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, row);
        QFETCH(CardRecord, card);
        const auto parsed = ParseCardFileLine(line);
        QCOMPARE(parsed.has_value(), row);
        if (row)
            QCOMPARE(*parsed, card);
    }

    void fileLineRoundTrip_data()
    {
        QTest::addColumn<CardRecord>("card");
        QTest::addColumn<QString>("line");
        QTest::newRow("read from the controller") << Card("0012", "0000000000001234", "01", "0", "XXXX", "0")
                                                  << "0012,0000000000001234,01,0,XXXX,0,";
        QTest::newRow("plain show text") << Card("10000", "00000000ABCDEF12", "64", "1", "1234", "1", "Gate")
                                         << "10000,00000000ABCDEF12,64,1,1234,1,Gate";
        QTest::newRow("show text with a blank") << Card("0001", "0000000000000001", "01", "0", "XXXX", "0", "Front door")
                                                << "0001,0000000000000001,01,0,XXXX,0,\"Front door\"";
        QTest::newRow("show text with a comma") << Card("0001", "0000000000000001", "01", "0", "XXXX", "0", "a,b")
                                                << "0001,0000000000000001,01,0,XXXX,0,\"a,b\"";
        QTest::newRow("show text with quotes") << Card("0001", "0000000000000001", "01", "0", "XXXX", "0", "say \"hi\"")
                                               << "0001,0000000000000001,01,0,XXXX,0,\"say \"\"hi\"\"\"";
        QTest::newRow("show text starting with a quote") << Card("0001", "0000000000000001", "01", "0", "XXXX", "0", "\"x")
                                                         << "0001,0000000000000001,01,0,XXXX,0,\"\"\"x\"";
    }
    void fileLineRoundTrip()
    {
        QFETCH(CardRecord, card);
        QFETCH(QString, line);
        QCOMPARE(FormatCardFileLine(card), line);
        QCOMPARE(ParseCardFileLine(line), std::optional<CardRecord>(card));
    }

    void emptyRowIsWrittenAsSixCommas()
    {
        QCOMPARE(FormatCardFileLine(CardRecord{}), QString(",,,,,,"));
        QCOMPARE(SplitCardFileLine(",,,,,,").size(), 7);
    }

    void firstFreeCardNo_data()
    {
        QTest::addColumn<int>("markedUpTo"); // 1 .. this number are marked
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QString>("first");
        QTest::newRow("nothing marked") << 0 << QList<int>{} << "0001";
        QTest::newRow("1, 2 and 4") << 0 << QList<int>{1, 2, 4} << "0003";
        QTest::newRow("out of range ignored") << 0 << QList<int>{0, -3, 100001} << "0001";
        QTest::newRow("1 to 9998") << 9998 << QList<int>{} << "9999";
        QTest::newRow("1 to 9999 gives 0001") << 9999 << QList<int>{} << "0001";
        QTest::newRow("every number") << kMaxCards << QList<int>{} << "0001";
    }
    void firstFreeCardNo()
    {
        QFETCH(int, markedUpTo);
        QFETCH(QList<int>, marked);
        QFETCH(QString, first);
        CardPresenceMap map;
        for (int n = 1; n <= markedUpTo; ++n)
            map.Mark(n);
        for (int n : marked)
            map.Mark(n);
        QCOMPARE(FirstFreeCardNo(map), first);
        map.Clear();
        QCOMPARE(FirstFreeCardNo(map), QString("0001"));
    }
};

QTEST_APPLESS_MAIN(TestCardRecords)
#include "test_card_records.moc"
