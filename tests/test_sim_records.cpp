// The shared table of parameter record shapes: its invariants, request
// parsing and data validation, and that every factory record of the virtual
// controller fits its shape.

#include "parameters/records/record_shapes.h"
#include "sim/factory_defaults.h"

#include <QSet>
#include <QTest>

using namespace doralix;
using records::RecordError;

// Registers RecordError so that it can serve as a QTest data column in parseRequest_data and be
// read back with QFETCH.
Q_DECLARE_METATYPE(records::RecordError)

class TestSimRecords : public QObject
{
    Q_OBJECT
private slots:
    // Walks every shape once and checks the table's rules: unique names, exactly two letters, an
    // ordered number range, a positive data length, one number width per letter pair, and a
    // lastNumber that fits its width. For example, lastNumber 30 needs a width of at least 2.
    void tableInvariants()
    {
        QSet<QByteArray> names;
        QHash<QByteArray, int> widthOfLetters;
        for (const records::RecordShape *record : records::AllRecordShapes()) {
            const records::RecordShape &shape = *record;
            QVERIFY2(!names.contains(shape.name), shape.name);
            names.insert(shape.name);
            QCOMPARE(qstrlen(shape.letters), 2u);
            QVERIFY(shape.firstNumber <= shape.lastNumber);
            QVERIFY(shape.dataLength > 0);
            // Request parsing relies on one number width per command.
            const QByteArray letters(shape.letters);
            // value() falls back to the shape's own width when the letters are new, so the first
            // shape of each pair always passes and sets the width that later shapes must match.
            QCOMPARE(widthOfLetters.value(letters, shape.numberWidth), shape.numberWidth);
            widthOfLetters.insert(letters, shape.numberWidth);
            if (shape.HasNumber())
                QVERIFY(QByteArray::number(shape.lastNumber).size() <= shape.numberWidth);
        }
    }

    // Each AF shape covers one item, named by its firstNumber. QCOMPARE on lists also checks
    // order, so the AF entries must appear in the table in this ascending order.
    void systemItemsAreExactlyTheKnownNumbers()
    {
        QList<int> items;
        for (const records::RecordShape *record : records::AllRecordShapes()) {
            const records::RecordShape &shape = *record;
            if (QByteArray(shape.letters) == "AF")
                items.append(shape.firstNumber);
        }
        const QList<int> expected{1, 2, 3, 11, 12, 14, 15, 42, 43, 44, 46, 47, 49, 61, 62, 63, 64, 65, 66, 71, 72, 73, 74, 75, 76, 77};
        QCOMPARE(items, expected);
    }

    void parseRequest_data()
    {
        QTest::addColumn<QByteArray>("letters");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<RecordError>("error");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("isWrite");

        // "07" alone is a read of record 7; "07" followed by eight digits is a write of it.
        QTest::newRow("timer read") << QByteArray("FA") << QByteArray("07") << RecordError::None << 7 << false;
        QTest::newRow("timer write") << QByteArray("FA") << QByteArray("0708301745") << RecordError::None << 7 << true;
        QTest::newRow("timer number short") << QByteArray("FA") << QByteArray("7") << RecordError::BadNumber << 0 << false;
        QTest::newRow("timer number letter") << QByteArray("FA") << QByteArray("0A") << RecordError::BadNumber << 0 << false;
        // Numbers 00 and 31 both fall outside the timer range. The parsed number is still reported
        // for these errors.
        QTest::newRow("timer 31") << QByteArray("FA") << QByteArray("31") << RecordError::NumberOutOfRange << 31 << false;
        QTest::newRow("timer 00") << QByteArray("FA") << QByteArray("00") << RecordError::NumberOutOfRange << 0 << false;
        QTest::newRow("timer 7 digits") << QByteArray("FA") << QByteArray("070830174") << RecordError::WrongLength << 7 << true;
        QTest::newRow("timer 9 digits") << QByteArray("FA") << QByteArray("07083017450") << RecordError::WrongLength << 7 << true;
        QTest::newRow("timer letter") << QByteArray("FA") << QByteArray("07083017A5") << RecordError::BadCharacter << 7 << true;
        // AC arguments carry no record number, yet the parser reports number 1, and 0000 is
        // refused as a value out of range.
        QTest::newRow("controller ID write") << QByteArray("AC") << QByteArray("0012") << RecordError::None << 1 << true;
        QTest::newRow("controller ID 0000") << QByteArray("AC") << QByteArray("0000") << RecordError::ValueOutOfRange << 1 << true;
        // For item 11, 255 is accepted and 256 is not, so the value range ends at 255.
        QTest::newRow("item 11 = 255") << QByteArray("AF") << QByteArray("11255") << RecordError::None << 11 << true;
        QTest::newRow("item 11 = 256") << QByteArray("AF") << QByteArray("11256") << RecordError::ValueOutOfRange << 11 << true;
        QTest::newRow("item 15 = 0") << QByteArray("AF") << QByteArray("150") << RecordError::ValueOutOfRange << 15 << true;
        QTest::newRow("item 14 two digits") << QByteArray("AF") << QByteArray("1430") << RecordError::WrongLength << 14 << true;
        QTest::newRow("item 05") << QByteArray("AF") << QByteArray("05") << RecordError::NumberOutOfRange << 5 << false;
        QTest::newRow("item 71 reader 9") << QByteArray("AF") << QByteArray("711290") << RecordError::BadCharacter << 71 << true;
        QTest::newRow("keypad lower case") << QByteArray("AF") << QByteArray("77ff") << RecordError::BadCharacter << 77 << true;
        QTest::newRow("door contacts module 8") << QByteArray("DJ") << QByteArray("80000000000000001") << RecordError::None << 8 << true;
        QTest::newRow("door contacts module 9") << QByteArray("DJ") << QByteArray("9") << RecordError::NumberOutOfRange << 9 << false;
        QTest::newRow("push buttons -1") << QByteArray("JG") << QByteArray("-1-01001001") << RecordError::WrongLength << 1 << true;
        // BE data accepts lower case and spaces, but a control byte inside it is BadCharacter.
        QTest::newRow("door-open PIN any text") << QByteArray("BE") << QByteArray("0016ab c") << RecordError::None << 16 << true;
        QTest::newRow("door-open PIN control byte") << QByteArray("BE") << QByteArray("0016ab\x01" "c") << RecordError::BadCharacter << 16 << true;
        QTest::newRow("door-open PIN two-digit number") << QByteArray("BE") << QByteArray("16") << RecordError::BadNumber << 0 << false;
        QTest::newRow("flow 999") << QByteArray("MD") << QByteArray("999") << RecordError::None << 999 << false;
        QTest::newRow("unknown letters") << QByteArray("ZZ") << QByteArray() << RecordError::UnknownRecord << 0 << false;
    }
    void parseRequest()
    {
        QFETCH(QByteArray, letters);
        QFETCH(QByteArray, arguments);
        QFETCH(RecordError, error);
        QFETCH(int, number);
        QFETCH(bool, isWrite);
        const records::RecordRequest request = records::ParseRecordRequest(letters.toStdString(), arguments);
        QCOMPARE(request.error, error);
        // The number is compared only where parsing got that far: on success, on an out-of-range
        // number, or once a shape was found.
        if (error == RecordError::None || error == RecordError::NumberOutOfRange || request.shape)
            QCOMPARE(request.number, number);
        if (request.shape)
            QCOMPARE(request.isWrite, isWrite);
        // The shape pointer is set only when parsing succeeded or the request was recognised as a
        // write. A write with bad data keeps its shape, while a read that failed has none.
        QCOMPARE(request.shape != nullptr, error == RecordError::None || request.isWrite);
    }

    void everyFactoryRecordFitsItsShape()
    {
        for (const records::RecordShape *record : records::AllRecordShapes()) {
            const records::RecordShape &shape = *record;
            // The flows and controllerId shapes are left out of the per-number loop; the flows are
            // checked separately through FactoryFlows below.
            if (QByteArray(shape.name) == "flows" || QByteArray(shape.name) == "controllerId")
                continue;
            // Every number from firstNumber through lastNumber inclusive is generated and
            // validated. A failure message names the shape, the number and the offending data.
            for (int number = shape.firstNumber; number <= shape.lastNumber; ++number) {
                const QByteArray data = sim::FactoryRecord(shape, number);
                QVERIFY2(records::ValidateRecordData(shape, data) == RecordError::None,
                         qPrintable(QString("%1 %2: %3").arg(shape.name).arg(number).arg(QString::fromLatin1(data))));
            }
        }
        const QList<QByteArray> factoryFlows = sim::FactoryFlows();
        QCOMPARE(factoryFlows.size(), 34);
        for (const QByteArray &flow : factoryFlows)
            QCOMPARE(records::ValidateRecordData(records::kFlows, flow), RecordError::None);
        // Index 1 is the second flow, and its exact text pins one factory value.
        QCOMPARE(factoryFlows[1], QByteArray("0290000011033002"));
    }

    // Numbers are zero-padded to the shape's width: 5 becomes 0005 and 34 becomes 034. kDoorApb
    // formats to an empty number.
    void formatNumber()
    {
        QCOMPARE(records::FormatRecordNumber(records::kDoorOpenPins, 5), QByteArray("0005"));
        QCOMPARE(records::FormatRecordNumber(records::kFlows, 34), QByteArray("034"));
        QCOMPARE(records::FormatRecordNumber(records::kDoorApb, 1), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSimRecords)
#include "test_sim_records.moc"
