// Card records on the wire and in the card file: golden records, padding and
// width rules, malformed records a controller must refuse, read replies that
// are not card records, the check every card passes before it is sent (a
// value is refused, never cut), the card file's splitting rule and the first
// free card number.

#include "cards/records/card_check.h"
#include "cards/records/card_file_line.h"
#include "cards/records/card_presence_map.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"

#include <QStringEncoder>
#include <QTest>

using namespace doralix::cards;

// Registers CardRecord with Qt's meta-type system so data columns can hold it and QFETCH can read
// it back; addColumn<CardRecord> does not compile without this.
Q_DECLARE_METATYPE(CardRecord)

namespace {
// Builds a CardRecord in the struct's field order: number, ID, AppNo, Type, PIN, APB, show text.
// The defaults ("01", "0", "XXXX", "0", empty text) let each row name only the fields it varies,
// so Card("12", "1") is a card with every other field at its usual value.
CardRecord Card(const QString &no, const QString &id, const QString &app = "01", const QString &type = "0",
                const QString &pin = "XXXX", const QString &apb = "0", const QString &text = {})
{
    return CardRecord{no, id, app, type, pin, apb, text};
}
} // namespace

// Each private slot is one QtTest case. A slot with a _data twin runs once per newRow, and QFETCH
// reads each column by the name and type given to addColumn.
class TestCardRecords : public QObject
{
    Q_OBJECT
private slots:
    // Each row is an index into the layouts array of the test below, so 0, 1 and 2 must stay in
    // the same order as that array.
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
        // Walks the fields in declared order and requires each offset to equal the sum of the
        // widths before it, so fields neither overlap nor leave gaps. For example, widths 4 and 16
        // must sit at offsets 0 and 4, leaving next at 20 for the third field.
        int next = 0;
        for (const FieldDef &def : layout.fields) {
            QCOMPARE(def.offset, next);
            next += def.width;
        }
        QCOMPARE(next, layout.length);
        // Whatever the other fields hold, the record keeps its length.
        const CardRecord wide = Card("1234567", "123456789ABCDEF0123", "12345", "678", "123456", "99", QString(40, 'x'));
        // Every field of the wide card is at least as long as any field it fills (7-digit number,
        // 19-character ID, 40-character text). Both it and an all-empty card must encode to
        // exactly layout.length bytes, so short values are padded and long ones never grow the
        // record.
        QCOMPARE(EncodeRecord(layout, wide).size(), layout.length);
        QCOMPARE(EncodeRecord(layout, CardRecord{}).size(), layout.length);
    }

    // The request is the prefix given at the call, then "HB", then the card number. Up to 9999 the
    // number is four digits (12 gives "0012"); above that it is seven digits (10000 gives
    // "0010000", 100000 gives "0100000").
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

    // A card reply is 24 characters: a 16-digit ID, 2 for AppNo, 1 for Type, 4 for the PIN and 1
    // for APB. The card number is not in the reply; it comes from cardNo and reads as four digits
    // ("0012") or, above 9999, all its digits ("10000"). The kind is kept as an int so the column
    // holds a plain type.
    void readReply_data()
    {
        QTest::addColumn<int>("cardNo");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kind"); // ReadReply::Kind
        QTest::addColumn<CardRecord>("card");
        QTest::addColumn<QString>("problem");
        const int card = int(ReadReply::Kind::Card);
        const int empty = int(ReadReply::Kind::EmptySlot);
        const int bad = int(ReadReply::Kind::Malformed);
        QTest::newRow("occupied") << 12 << QByteArray("00000000ABCD123402112XX1") << card
                                  << Card("0012", "00000000ABCD1234", "02", "1", "12XX", "1") << "";
        QTest::newRow("above 9999 shown with all digits") << 10000 << QByteArray("1234567890ABCDEF990XXXX0") << card
                                                          << Card("10000", "1234567890ABCDEF", "99", "0", "XXXX", "0") << "";
        // Lower-case hexadecimal is accepted and kept as received, not upper-cased.
        QTest::newRow("lower-case hexadecimal") << 7 << QByteArray("00000000abcd1234021XXXX1") << card
                                                << Card("0007", "00000000abcd1234", "02", "1", "XXXX", "1") << "";
        // An all-zero ID marks an empty slot even when the other fields carry data. The card stays
        // default-constructed and the problem text is empty.
        QTest::newRow("all-zero slot") << 5 << QByteArray(24, '0') << empty << CardRecord{} << "";
        QTest::newRow("all-zero ID with data") << 5 << QByteArray("000000000000000001012340") << empty << CardRecord{} << "";
        // Anything else is no card record, and never an empty slot.
        QTest::newRow("all-zero ID behind a blank") << 5 << QByteArray(" 00000000000000000101234") << bad << CardRecord{}
                                                    << R"(card ID " 000000000000000" is not well-formed)";
        // The ID is all zeros, but the PIN "1x34" is not well-formed, so the reply is Malformed.
        // Every field must pass before an all-zero ID can mean an empty slot.
        QTest::newRow("all-zero ID, bad PIN") << 5 << QByteArray("00000000000000000101x340") << bad << CardRecord{}
                                              << R"(PIN "1x34" is not well-formed)";
        // The length is checked before any field. The problem gives the counted length against the
        // 24 expected, and an empty reply reads "0 characters".
        QTest::newRow("23 characters") << 5 << QByteArray("00000000ABCD12340210000") << bad << CardRecord{}
                                       << "23 characters, 24 expected";
        QTest::newRow("25 characters") << 5 << QByteArray("00000000ABCD1234021000000") << bad << CardRecord{}
                                       << "25 characters, 24 expected";
        QTest::newRow("echo only") << 5 << QByteArray() << bad << CardRecord{} << "0 characters, 24 expected";
        // The literal is split in two so 'C' is not read as a third hex digit of the \x0E escape;
        // the reply is two bytes long.
        QTest::newRow("refusal text") << 5 << QByteArray("\x0E" "C") << bad << CardRecord{} << "2 characters, 24 expected";
        // CR sits at index 18, the Type field. Type comes before the PIN, so it is the one
        // reported, and the control byte is written in the problem as \x0D rather than raw.
        QTest::newRow("CR LF inside") << 5 << QByteArray("0000000000ABCDEF01\r\n0XX1") << bad << CardRecord{}
                                      << R"(Type "\x0D" is not well-formed)";
        QTest::newRow("comma in the ID") << 5 << QByteArray("00000000ABC,1234021XXXX1") << bad << CardRecord{}
                                         << R"(card ID "00000000ABC,1234" is not well-formed)";
        // The escape byte in the PIN is shown as the four characters \x1B in the problem text, so
        // the message carries no raw control byte.
        QTest::newRow("escape sequence in the PIN") << 5 << QByteArray("00000000ABCD1234021\x1B[2J1").left(24) << bad
                                                    << CardRecord{} << "PIN \"\\x1B[2J\" is not well-formed";
        QTest::newRow("AppNo not digits") << 5 << QByteArray("00000000ABCD1234 21XXXX1") << bad << CardRecord{}
                                          << R"(AppNo " 2" is not well-formed)";
        QTest::newRow("APB a letter") << 5 << QByteArray("00000000ABCD1234021XXXXY") << bad << CardRecord{}
                                      << R"(APB "Y" is not well-formed)";
        QTest::newRow("PIN lower-case x") << 5 << QByteArray("00000000ABCD1234021xxxx1") << bad << CardRecord{}
                                          << R"(PIN "xxxx" is not well-formed)";
    }
    // Checks that three views of one reply agree. ParseReadReply gives the kind, problem and card.
    // DecodeReadReply has a value only for Kind::Card. For a card, EncodeReadReply must give back
    // the exact bytes, so lower-case hexadecimal survives both ways.
    void readReply()
    {
        QFETCH(int, cardNo);
        QFETCH(QByteArray, reply);
        QFETCH(int, kind);
        QFETCH(CardRecord, card);
        QFETCH(QString, problem);
        const ReadReply parsed = ParseReadReply(cardNo, reply);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.problem, problem);
        QCOMPARE(parsed.card, card);
        QCOMPARE(DecodeReadReply(cardNo, reply).has_value(), kind == int(ReadReply::Kind::Card));
        if (kind == int(ReadReply::Kind::Card))
            QCOMPARE(EncodeReadReply(parsed.card), reply);
    }

    // HA is a 4-digit number, 16-digit ID, 2-digit AppNo, Type, 4-character PIN and APB: 28 bytes.
    // HP is the same with a 7-digit number: 31 bytes. For "plain": "0012" + "000000000000ABCD" +
    // "01" + "0" + "1234" + "1".
    void writeRecords_data()
    {
        QTest::addColumn<CardRecord>("card");
        QTest::addColumn<QByteArray>("ha");
        QTest::addColumn<QByteArray>("hp");
        QTest::newRow("plain") << Card("0012", "000000000000ABCD", "01", "0", "1234", "1")
                               << QByteArray("0012000000000000ABCD01012341") << QByteArray("0000012000000000000ABCD01012341");
        // Short fields are filled: the number and AppNo with leading zeros, the ID with leading
        // zeros to 16, and the PIN on the right with X ("12" becomes "12XX").
        QTest::newRow("short PIN and ID") << Card("7", "ABCD", "3", "1", "12", "0")
                                          << QByteArray("0007000000000000ABCD03112XX0") << QByteArray("0000007000000000000ABCD03112XX0");
        // The ID is trimmed and keeps its case (" abcd " becomes "abcd"). Empty cells are sent as
        // AppNo "01", Type "0", PIN "XXXX" and APB "0".
        QTest::newRow("empty PIN and fields") << Card("1", " abcd ", "", "", "", "")
                                              << QByteArray("0001000000000000abcd010XXXX0") << QByteArray("0000001000000000000abcd010XXXX0");
        // The encoder does not refuse: values that are not numbers fall back to the empty-cell
        // values ("x1" to "01", "?" and "y" to "0"), and the PIN " 12 " is trimmed to "12XX".
        // Refusing is left to CardProblems.
        QTest::newRow("not numbers") << Card("9", "1", "x1", "?", " 12 ", "y")
                                     << QByteArray("0009000000000000000101012XX0") << QByteArray("0000009000000000000000101012XX0");
        // Too-wide numbers keep their rightmost digits: AppNo 123 is sent as "23" and Type 12 as
        // "2". This is why CardProblems must refuse such values before sending.
        QTest::newRow("AppNo 123, Type 12 keep their width") << Card("12", "1", "123", "12", "XXXX", "0")
                                                             << QByteArray("00120000000000000001232XXXX0") << QByteArray("00000120000000000000001232XXXX0");
        QTest::newRow("APB 12 keeps its width") << Card("12", "1", "01", "0", "XXXX", "12")
                                                << QByteArray("00120000000000000001010XXXX2") << QByteArray("00000120000000000000001010XXXX2");
        // "-5" is not taken as a number, so AppNo falls back to "01" rather than keeping a digit.
        QTest::newRow("negative AppNo is not a number") << Card("12", "1", "-5", "0", "XXXX", "0")
                                                        << QByteArray("00120000000000000001010XXXX0") << QByteArray("00000120000000000000001010XXXX0");
        // An 18-digit ID keeps its last 16 digits, dropping the leading "FF".
        QTest::newRow("long ID keeps its last 16") << Card("12", "FF1234567890ABCDEF", "01", "0", "XXXX", "0")
                                                   << QByteArray("00121234567890ABCDEF010XXXX0") << QByteArray("00000121234567890ABCDEF010XXXX0");
        // Above 9999 the HA number widens to seven digits, so the HA record is 31 bytes and equals
        // the HP record byte for byte.
        QTest::newRow("card 10000") << Card("10000", "1", "01", "0", "XXXX", "0")
                                    << QByteArray("00100000000000000000001010XXXX0") << QByteArray("00100000000000000000001010XXXX0");
        QTest::newRow("card 12345") << Card("12345", "1", "01", "0", "XXXX", "0")
                                    << QByteArray("00123450000000000000001010XXXX0") << QByteArray("00123450000000000000001010XXXX0");
    }
    // Card numbers are compared as integers because HA gives "0012" and HP gives "0000012". Once
    // the HA number is copied into the HP record, every other field must match exactly.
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
        // All eight digits are written, making a 32-byte record. Because that is not a multiple of
        // 31, DecodeBatch refuses it, and the same holds for the text record.
        QCOMPARE(EncodeBatchRecord(card), QByteArray("100000050000000000000001010XXXX0"));
        QCOMPARE(DecodeBatch(EncodeBatchRecord(card)), std::nullopt);
        QCOMPARE(EncodeTextRecord(card).left(8), QByteArray("10000005"));
        QCOMPARE(DecodeTextBatch(EncodeTextRecord(card)), std::nullopt);
    }

    // The expected bytes are the HA record the line is sent as. The number keeps the digits
    // written in the line: "12345" is sent as five digits, "12" is filled to "0012", and a
    // trailing empty seventh field is allowed.
    void fileRecordKeepsItsNumber_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("record"); // empty: the line is not sent
        // A card file line goes to the controller with the number as written.
        QTest::newRow("five digits") << "12345,1,01,0,XXXX,0," << QByteArray("123450000000000000001010XXXX0");
        // PIN "5" is filled to "5XXX" and Type "2" is kept.
        QTest::newRow("short PIN filled") << "12,1,01,2,5,1" << QByteArray("00120000000000000001012" "5XXX1");
        QTest::newRow("100000") << "100000,1,01,0,XXXX,0" << QByteArray("1000000000000000000001010XXXX0");
        // Out of range: refused, never sent as a different value.
        QTest::newRow("AppNo 123, Type 12") << "12,1,123,12,5,1" << QByteArray();
        QTest::newRow("five fields") << "12,1,01,0,XXXX" << QByteArray();
        QTest::newRow("card number 100001") << "100001,1,01,0,XXXX,0" << QByteArray();
        QTest::newRow("card number 10000000") << "10000000,1,01,0,XXXX,0" << QByteArray();
        QTest::newRow("card number 0") << "0,1,01,0,XXXX,0" << QByteArray();
        QTest::newRow("ID of 17 digits") << "1,12345678901234567,01,0,XXXX,0" << QByteArray();
    }
    // An empty expected record stands for std::nullopt. CardFileLineWriteRecord gives no record
    // exactly when CardFileLineSendProblems lists a problem.
    void fileRecordKeepsItsNumber()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, record);
        const std::optional<QByteArray> expected = record.isEmpty() ? std::nullopt : std::optional<QByteArray>(record);
        QCOMPARE(CardFileLineWriteRecord(line), expected);
        QCOMPARE(CardFileLineSendProblems(line).isEmpty(), !record.isEmpty());
    }

    // An empty code page means no encoder is passed, and the show text is judged as ISO-8859-1, as
    // the Latin-1 row's message shows. Problems come in column order, one per bad field. A long
    // value is quoted by its first 24 characters followed by "...".
    void cardProblems_data()
    {
        QTest::addColumn<CardRecord>("card");
        QTest::addColumn<bool>("showText");
        QTest::addColumn<QString>("codePage"); // empty: Latin-1
        QTest::addColumn<QStringList>("problems");
        const QStringList none;
        auto row = [](const char *name, const CardRecord &card, const QStringList &problems, bool showText = false,
                      const QString &codePage = {}) {
            QTest::newRow(name) << card << showText << codePage << problems;
        };
        row("good", Card("0012", "00000000DEADBEEF", "07", "1", "12XX", "1"), none);
        row("defaults of empty cells", Card("1", "ABCD", "", "", "", ""), none);
        // Each field at the end of its range passes: number 100000, sixteen F digits, AppNo 99,
        // Type, PIN and APB of 9.
        row("smallest and largest", Card("100000", "FFFFFFFFFFFFFFFF", "99", "9", "9999", "9"), none);
        // Leading zeros in the number are allowed, and a one-digit ID "0" is accepted.
        row("zeros", Card("0000001", "0", "00", "0", "XXXX", "0"), none);
        // Blanks around each field are trimmed before it is checked.
        row("blanks around", Card(" 12 ", " abcd ", " 7 ", " 1", "12 ", " 0 "), none);
        // A row with neither a number nor an ID gives this one problem instead of one per missing
        // field.
        row("empty row", CardRecord{}, {"empty row: no card number and no card ID"});
        // Card number: decimal digits, 1 .. 100000.
        row("card number 0", Card("0", "1"), {R"(card number "0" is not in 1..100000)"});
        row("card number 100001", Card("100001", "1"), {R"(card number "100001" is not in 1..100000)"});
        row("card number of 30 digits", Card(QString(30, '9'), "1"), {R"(card number "999999999999999999999999..." is not in 1..100000)"});
        // A sign makes the value "not a decimal number", a different message from one that is out
        // of range.
        row("negative card number", Card("-3", "1"), {R"(card number "-3" is not a decimal number)"});
        row("letters as card number", Card("12a", "1"), {R"(card number "12a" is not a decimal number)"});
        row("card number missing", Card("", "1"), {"card number is missing"});
        // Card ID: 1 to 16 hexadecimal digits, never cut to its last 16.
        row("ID of 17 digits", Card("1", "12345678901234567"), {R"(card ID "12345678901234567" has 17 digits, at most 16)"});
        row("ID of 100 digits", Card("1", QString(100, 'A')), {R"(card ID "AAAAAAAAAAAAAAAAAAAAAAAA..." has 100 digits, at most 16)"});
        row("ID not hexadecimal", Card("1", "00000000DEADBEEG"), {R"(card ID "00000000DEADBEEG" is not hexadecimal)"});
        // The literal is split so 'C' and 'D' are not read as hex digits of the \x03 escape. The
        // problem text shows the byte as \x03.
        row("ID with a control byte", Card("1", "AB\x03" "CD"), {R"(card ID "AB\x03CD" is not hexadecimal)"});
        row("ID missing", Card("1", ""), {"card ID is missing"});
        // AppNo 0..99, Type 0..9, APB 0..9: refused, never reduced.
        row("AppNo 123", Card("1", "1", "123"), {R"(AppNo "123" is not in 0..99)"});
        row("AppNo -5", Card("1", "1", "-5"), {R"(AppNo "-5" is not a decimal number)"});
        row("AppNo x1", Card("1", "1", "x1"), {R"(AppNo "x1" is not a decimal number)"});
        row("Type 45", Card("1", "1", "01", "45"), {R"(Type "45" is not in 0..9)"});
        row("APB 34", Card("1", "1", "01", "0", "XXXX", "34"), {R"(APB "34" is not in 0..9)"});
        // PIN: up to four digits or X.
        row("PIN 123456", Card("1", "1", "01", "0", "123456"), {R"(PIN "123456" is longer than 4 characters)"});
        row("PIN with a letter", Card("1", "1", "01", "0", "12a"), {R"(PIN "12a" may hold only digits and X)"});
        row("PIN lower-case x", Card("1", "1", "01", "0", "xxxx"), {R"(PIN "xxxx" may hold only digits and X)"});
        // Every field fails at once, and each gives its own message in column order: number, ID,
        // AppNo, Type, PIN, APB.
        row("every field wrong, in column order", Card("0", "XYZ", "100", "10", "12345", "10"),
            {R"(card number "0" is not in 1..100000)", R"(card ID "XYZ" is not hexadecimal)", R"(AppNo "100" is not in 0..99)",
             R"(Type "10" is not in 0..9)", R"(PIN "12345" is longer than 4 characters)", R"(APB "10" is not in 0..9)"});
        // The show text counts only when it is sent.
        const QString seventeen = "ABCDEFGHIJKLMNOPQ";
        // The 17-character text passes when showText is false and fails when it is true; in
        // ISO-8859-1 each character is one byte, so 17 bytes against 16.
        row("long show text not sent", Card("1", "1", "01", "0", "XXXX", "0", seventeen), none);
        row("long show text sent", Card("1", "1", "01", "0", "XXXX", "0", seventeen),
            {R"(show text "ABCDEFGHIJKLMNOPQ" takes 17 bytes, at most 16 fit)"}, true);
        // Sixteen letters followed by blanks pass, so trailing blanks are not counted against the
        // 16 bytes.
        row("16 characters and trailing blanks", Card("1", "1", "01", "0", "XXXX", "0", "ABCDEFGHIJKLMNOP   "), none, true);
        row("show text with a tab", Card("1", "1", "01", "0", "XXXX", "0", "a\tb"), {R"(show text "a\x09b" holds a control character)"}, true);
        row("Chinese in Latin-1", Card("1", "1", "01", "0", "XXXX", "0", QString::fromUtf8("門禁")),
            {QString::fromUtf8("show text \"門禁\" holds a character that ISO-8859-1 cannot encode")}, true);
        // In Big5 each of these characters takes two bytes: eight make 16 bytes and fit, nine make
        // 18 and are refused. Simplified forms outside Big5 are reported as unencodable.
        row("eight Chinese characters in Big5", Card("1", "1", "01", "0", "XXXX", "0", QString::fromUtf8("門禁控制器讀卡機")), none,
            true, "Big5");
        row("nine Chinese characters in Big5", Card("1", "1", "01", "0", "XXXX", "0", QString::fromUtf8("門禁控制器讀卡機測")),
            {QString::fromUtf8("show text \"門禁控制器讀卡機測\" takes 18 bytes, at most 16 fit")}, true, "Big5");
        row("simplified only in Big5", Card("1", "1", "01", "0", "XXXX", "0", QString::fromUtf8("门禁")),
            {QString::fromUtf8("show text \"门禁\" holds a character that Big5 cannot encode")}, true, "Big5");
    }
    // Builds the encoder from the code page name and skips the row if this Qt has no such
    // converter; a null encoder in CardCheckOptions means Latin-1. For a card that passes, HA and
    // HP are decoded again. The ID is compared case-insensitively after trimming and zero-filling
    // to 16, and the PIN after X-filling to 4. The second ParseNumber argument matches what an
    // empty cell is sent as: 1 for AppNo, 0 for Type and APB.
    void cardProblems()
    {
        QFETCH(CardRecord, card);
        QFETCH(bool, showText);
        QFETCH(QString, codePage);
        QFETCH(QStringList, problems);
        std::optional<QStringEncoder> encoder;
        if (!codePage.isEmpty()) {
            encoder.emplace(codePage.toLatin1().constData());
            if (!encoder->isValid())
                QSKIP("no such converter in this Qt");
        }
        const CardCheckOptions options{showText, encoder ? &*encoder : nullptr};
        QCOMPARE(CardProblems(card, options), problems);
        if (!problems.isEmpty())
            return;
        // A card the check lets through is sent as itself: every field of
        // its HA and HP records reads back as the same value, nothing cut.
        const auto fromHa = DecodeWriteRecord(EncodeWriteRecord(card));
        const auto fromHp = DecodeBatch(EncodeBatchRecord(card));
        QVERIFY(fromHa && fromHp);
        for (const CardRecord &sent : {*fromHa, fromHp->first()}) {
            QCOMPARE(sent.cardNo.toInt(), card.cardNo.trimmed().toInt());
            QCOMPARE(sent.cardId.toUpper(), card.cardId.trimmed().toUpper().rightJustified(16, '0'));
            QCOMPARE(sent.appNo.toInt(), ParseNumber(card.appNo, 1));
            QCOMPARE(sent.type.toInt(), ParseNumber(card.type, 0));
            QCOMPARE(sent.pin, card.pin.trimmed().leftJustified(4, 'X'));
            QCOMPARE(sent.apb.toInt(), ParseNumber(card.apb, 0));
        }
        // A fresh encoder of the same name is used, so the text is encoded with none of the state
        // the check left in the first one. The decoded text must fill all 16 characters of its
        // field.
        if (showText) {
            std::optional<QStringEncoder> again;
            if (encoder)
                again.emplace(encoder->name());
            const auto texts = DecodeTextBatch(EncodeTextRecord(card, again ? &*again : nullptr));
            QVERIFY(texts);
            QCOMPARE(texts->first().showText.size(), 16);
        }
    }

    // whenRead is the list from reading a line, which needs only a number and an ID. whenSent is
    // the list from sending it, which needs all six fields. On the read path the ID is zero-filled
    // to 16 before it is checked, so the quoted ID appears as "0000000000000A\x04B"; the send path
    // quotes it as written.
    void cardFileLineProblems_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("whenRead"); // as "Read from file" and doralix-cli take the line
        QTest::addColumn<QStringList>("whenSent"); // as WriteCardFileToDevice sends it
        const QStringList none;
        QTest::newRow("written by the grid") << "0012,0000000000001234,01,0,XXXX,0," << none << none;
        QTest::newRow("number and ID only") << "12,ABCD" << none << QStringList{"2 fields, 6 needed (card number, card ID, AppNo, Type, PIN, APB)"};
        QTest::newRow("one field") << "JUNK" << QStringList{"not a card: a card number and a card ID are needed"}
                                   << QStringList{"1 fields, 6 needed (card number, card ID, AppNo, Type, PIN, APB)"};
        QTest::newRow("empty line") << "" << QStringList{"not a card: a card number and a card ID are needed"}
                                    << QStringList{"0 fields, 6 needed (card number, card ID, AppNo, Type, PIN, APB)"};
        QTest::newRow("card number 0") << "0,ABCD,01,0,XXXX,0" << QStringList{R"(card number "0" is not in 1..100000)"}
                                       << QStringList{R"(card number "0" is not in 1..100000)"};
        QTest::newRow("negative card number") << "-7,ABCD,01,0,XXXX,0" << QStringList{R"(card number "-7" is not a decimal number)"}
                                              << QStringList{R"(card number "-7" is not a decimal number)"};
        QTest::newRow("100-character ID stays whole") << "1," + QString(100, 'F') + ",01,0,XXXX,0"
                                                      << QStringList{R"(card ID "FFFFFFFFFFFFFFFFFFFFFFFF..." has 100 digits, at most 16)"}
                                                      << QStringList{R"(card ID "FFFFFFFFFFFFFFFFFFFFFFFF..." has 100 digits, at most 16)"};
        QTest::newRow("quoted ID with a control byte") << "1,\"A\x04" "B\",01,0,XXXX,0"
                                                       << QStringList{R"(card ID "0000000000000A\x04B" is not hexadecimal)"}
                                                       << QStringList{R"(card ID "A\x04B" is not hexadecimal)"};
        QTest::newRow("AppNo 123, PIN 123456") << "5,AAAA,123,0,123456,0"
                                               << QStringList{R"(AppNo "123" is not in 0..99)", R"(PIN "123456" is longer than 4 characters)"}
                                               << QStringList{R"(AppNo "123" is not in 0..99)", R"(PIN "123456" is longer than 4 characters)"};
    }
    void cardFileLineProblems()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, whenRead);
        QFETCH(QStringList, whenSent);
        QCOMPARE(CardFileLineProblems(line), whenRead);
        QCOMPARE(CardFileLineSendProblems(line), whenSent);
    }

    // DescribeBadCard writes "label n: " followed by the problems joined with "; ".
    // DescribeBadCards writes at most the given count of such lines, joined by newlines, then "...
    // and N more". With three cards and a limit of 2 that gives rows 3 and 7 and "1 more". The
    // second BadCard field does not appear in either output.
    void describeBadCards()
    {
        const QList<BadCard> bad{{3, "0", {R"(card number "0" is not in 1..100000)"}},
                                 {7, "7", {R"(AppNo "123" is not in 0..99)", R"(APB "34" is not in 0..9)"}},
                                 {9, "9", {"card ID is missing"}}};
        QCOMPARE(DescribeBadCard(bad[1], "line"), QStringLiteral(R"(line 7: AppNo "123" is not in 0..99; APB "34" is not in 0..9)"));
        QCOMPARE(DescribeBadCards(bad, "row", 2), QStringLiteral("row 3: card number \"0\" is not in 1..100000\n"
                                                                 "row 7: AppNo \"123\" is not in 0..99; APB \"34\" is not in 0..9\n"
                                                                 "... and 1 more"));
    }

    // An HQ record is the 7-digit card number followed by 16 bytes of show text: shorter text is
    // padded with blanks, longer text is cut after 16, and leading blanks are kept.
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
        // Decoding gives back the 16 text bytes after the number, padding included, read as
        // Latin-1.
        QCOMPARE(DecodeTextBatch(hq)->first().showText, QString::fromLatin1(hq.mid(7)));
    }

    // Ten two-byte characters: the first eight fill the 16-byte field, and the ninth is left out
    // whole rather than split into one byte. The record length stays kTextLayout.length.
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

    // 45 cards split into batches of 20, 20 and 5, in input order. Each batch carries HP bytes in
    // cards and HQ bytes in texts. The text at each position must belong to the card at the same
    // position, and first tracks the running card number across batches. An empty list gives no
    // batches.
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

    // kind picks the decoder: 0 is HA, 1 is HP, 2 is HQ.
    void malformedRecordsAreRejected_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kind"); // 0 HA, 1 HP, 2 HQ
        // 24 bytes, against the 28 an HA record needs.
        QTest::newRow("HA too short") << QByteArray("000000000000ABCD010XXXX0") << 0;
        // An 8-digit number makes the HA record 32 bytes, and the decoder refuses it.
        QTest::newRow("HA number of 8 digits") << QByteArray("00000012000000000000ABCD010XXXX0") << 0;
        QTest::newRow("HA number not digits") << QByteArray("00A2000000000000ABCD010XXXX0") << 0;
        QTest::newRow("HA ID not hex") << QByteArray("0012000000000000ABCG010XXXX0") << 0;
        QTest::newRow("HA PIN with a letter") << QByteArray("0012000000000000ABCD0101Y340") << 0;
        QTest::newRow("HA AppNo not digits") << QByteArray("0012000000000000ABCD0 0XXXX0") << 0;
        QTest::newRow("HA empty") << QByteArray() << 0;
        // 32 bytes is one record plus one stray byte, and any length that is not a multiple of 31
        // is refused.
        QTest::newRow("HP not a multiple of 31") << QByteArray("0000012000000000000ABCD010XXXX00") << 1;
        QTest::newRow("HP empty") << QByteArray() << 1;
        // Twenty-one well-formed records are refused, since a batch holds at most 20.
        QTest::newRow("HP 21 records") << EncodeBatchRecord(Card("1", "1")).repeated(21) << 1;
        // One bad record, with 'Z' in the ID, refuses the whole batch, not just that record.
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

    // Commas separate fields. Outside quotes a blank also splits, so "Front door" becomes two
    // fields. Inside quotes commas are kept and "" is one quote, and text after a closing quote
    // starts a new field. A missing closing quote runs to the end of the line. Blanks and tabs
    // around fields are dropped, and a blank-only line gives no fields at all.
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

    // Two fields are enough. The ID is zero-filled to 16, and the other fields take AppNo "01",
    // Type "1", an empty PIN and APB "0". The number keeps its digits, so "7" stays "7". Only the
    // seventh field becomes show text, and since the blank splits "Front door", the text is
    // "Front".
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("row");
        QTest::addColumn<CardRecord>("card");
        QTest::newRow("number and ID only") << "12,ABCD" << true << Card("12", "000000000000ABCD", "01", "1", "", "0");
        QTest::newRow("\"7\" stays \"7\"") << "7,1,02,0,12XX,1,Gate" << true << Card("7", "0000000000000001", "02", "0", "12XX", "1", "Gate");
        QTest::newRow("eighth field ignored") << "1,2,01,0,XXXX,0,Front door" << true << Card("1", "0000000000000002", "01", "0", "XXXX", "0", "Front");
        // Filled to 16, never cut to its last 16: the check refuses it whole.
        QTest::newRow("long ID kept whole") << "1,123456789ABCDEF012" << true << Card("1", "123456789ABCDEF012", "01", "1", "", "0");
        // A line with fewer than two fields gives no card, so the caller treats it as an empty
        // row.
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
    // FormatCardFileLine writes seven fields with the show text last, so an empty text leaves a
    // trailing comma. The text is quoted when it holds a blank, comma or quote, with each quote
    // doubled, and ParseCardFileLine must give back the same card.
    void fileLineRoundTrip()
    {
        QFETCH(CardRecord, card);
        QFETCH(QString, line);
        QCOMPARE(FormatCardFileLine(card), line);
        QCOMPARE(ParseCardFileLine(line), std::optional<CardRecord>(card));
    }

    void emptyRowIsWrittenAsSixCommas()
    {
        // An empty card is six commas, that is seven empty fields, which SplitCardFileLine counts
        // back as 7.
        QCOMPARE(FormatCardFileLine(CardRecord{}), QString(",,,,,,"));
        QCOMPARE(SplitCardFileLine(",,,,,,").size(), 7);
    }

    // markedUpTo marks every number from 1 up to it, then the list adds single marks. Marks
    // outside the range of card numbers (0, -3, 100001) do not count. The expected answer is four
    // digits. When every number 1..9999 is marked, the answer is "0001", the same as when every
    // number up to kMaxCards is marked.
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
        // Clear drops every mark, so the first free number is "0001" again.
        map.Clear();
        QCOMPARE(FirstFreeCardNo(map), QString("0001"));
    }
};

// Generates main without creating a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestCardRecords)
#include "test_card_records.moc"
