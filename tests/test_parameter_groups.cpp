// Every parameter group definition at once: the registry's rows, the field
// layouts against their records, every field over its whole range, every
// record's writes and every read's backup line against the request parser
// the virtual controller uses. A group added to the registry is covered
// here without a test of its own.

#include "parameters/groups/door_set_group.h"
#include "parameters/groups/group_registry.h"
#include "parameters/groups/pin_group.h"

#include <QSet>
#include <QTest>

using namespace doralix;
using namespace doralix::parameters;

// Registers std::optional as a metatype so the pinValues and doorOpenTimes tables can hold
// optional columns and QFETCH can read them back.
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The characters data of `shape` may hold.
QByteArray Alphabet(const records::RecordShape &shape)
{
    // A shape with its own alphabet uses it as given; any other falls back to the 95 printable
    // ASCII characters from space to tilde.
    if (shape.alphabet)
        return QByteArray(shape.alphabet);
    QByteArray printable;
    // The loop stops when c becomes 0x7F, which fits in a char, so the counter never wraps.
    for (char c = 0x20; c <= 0x7E; ++c)
        printable.append(c);
    return printable;
}

// Records of `shape` over its whole value space: every value of a record
// that is a number, or each character of the alphabet in every position.
QList<QByteArray> SampleData(const records::RecordShape &shape)
{
    // A non-negative minValue marks a numeric record. For example, minValue 0, maxValue 255 and
    // dataLength 3 give the 256 records "000" to "255".
    if (shape.minValue >= 0) {
        QList<QByteArray> values;
        for (int value = shape.minValue; value <= shape.maxValue; ++value)
            values.append(QByteArray::number(value).rightJustified(shape.dataLength, '0'));
        return values;
    }
    // A text record gets one sample per alphabet character, repeated across the full length. With
    // dataLength 4 and 'A', the sample is "AAAA".
    QList<QByteArray> samples;
    for (char c : Alphabet(shape))
        samples.append(QByteArray(shape.dataLength, c));
    return samples;
}

// Compares shape pointers, so only the very shape object the group declares counts, not an equal
// copy.
bool Lists(const GroupDefinition &group, const records::RecordShape *shape)
{
    return std::find(group.records.begin(), group.records.end(), shape) != group.records.end();
}

} // namespace

// Each slot walks ParameterGroups() itself, so a new registry row is checked without changes here.
class ParameterGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void registryHasOneRowPerGroupInFileOrder();
    void layoutWidthsAddUpToTheirRecord();
    void everyFieldRoundTripsOverItsRange();
    void everyRecordWriteReparses();
    void everyBackupLineReparsesToItsRecord();
    // Qt runs pinValues once for each row that pinValues_data adds; doorOpenTimes pairs with its
    // _data slot the same way.
    void pinValues_data();
    void pinValues();
    void pinWritesAreTwoChainsOrNothing();
    void doorOpenTimes_data();
    void doorOpenTimes();
    void doorSetWriteIsOneChainOrNothing();
};

// GroupOf must hand back the registry's own object for each group's id, and the four UI names of
// every group must be distinct across the whole registry.
void ParameterGroupsTest::registryHasOneRowPerGroupInFileOrder()
{
    QSet<QByteArray> names;
    // Counts groups in registry order to build the expected file name; after the loop it must be
    // 12, so the registry holds exactly eleven groups.
    int file = 1;
    for (const GroupDefinition *group : ParameterGroups()) {
        QCOMPARE(&GroupOf(group->group), group);
        // rightJustified pads to two digits, so group 1 expects "01.txt" and group 11 "11.txt".
        QCOMPARE(QByteArray(group->fileName), QByteArray::number(file++).rightJustified(2, '0') + ".txt");
        for (const char *name : {group->saveMemo, group->readAllButton, group->writeAllButton, group->tabName}) {
            QVERIFY2(!names.contains(name), name);
            names.insert(name);
        }
        // A group reads only records it declares (the module table has none).
        for (const ReadStep &step : group->ReadSteps())
            QVERIFY2(!step.shape || Lists(*group, step.shape), step.command.constData());
    }
    QCOMPARE(file, 12);
}

void ParameterGroupsTest::layoutWidthsAddUpToTheirRecord()
{
    for (const GroupDefinition *group : ParameterGroups()) {
        for (const FieldLayout *layout : group->layouts) {
            // Fields must tile the record with no gap or overlap: each offset equals the sum of
            // earlier widths, and the last end equals Length(). Widths 3, 3 and 3 need offsets 0,
            // 3 and 6 and a length of 9.
            QVERIFY2(Lists(*group, layout->shape), layout->shape->name);
            int next = 0;
            for (const FieldDef &field : layout->fields) {
                QCOMPARE(field.offset, next);
                next += field.width;
            }
            QCOMPARE(next, layout->Length());
        }
    }
}

void ParameterGroupsTest::everyFieldRoundTripsOverItsRange()
{
    for (const GroupDefinition *group : ParameterGroups()) {
        for (const FieldLayout *layout : group->layouts) {
            // Holds every other field at its minimum while one field is swept, so a failure points
            // at a single field.
            QList<int> lowest;
            for (const FieldDef &field : layout->fields)
                lowest.append(field.minValue);
            for (qsizetype i = 0; i < lowest.size(); ++i) {
                const FieldDef &field = layout->fields[std::size_t(i)];
                for (int value = field.minValue; value <= field.maxValue; ++value) {
                    QList<int> values = lowest;
                    values[i] = value;
                    const auto record = EncodeFields(*layout, values);
                    // A value in range must encode to a record of exactly the layout's length and
                    // decode to the same list.
                    QVERIFY2(record && record->size() == layout->Length(), field.name);
                    QCOMPARE(DecodeFields(*layout, *record), std::optional(values));
                }
                // One past either end is refused, never written at another width.
                for (int outside : {field.minValue - 1, field.maxValue + 1}) {
                    QList<int> values = lowest;
                    values[i] = outside;
                    QVERIFY2(!EncodeFields(*layout, values), field.name);
                }
            }
        }
    }
}

void ParameterGroupsTest::everyRecordWriteReparses()
{
    for (const GroupDefinition *group : ParameterGroups()) {
        for (const records::RecordShape *shape : group->records) {
            // Both ends of the numbering are tried, so a number that would need more digits than
            // numberWidth shows up at lastNumber.
            for (int number : {shape->firstNumber, shape->lastNumber}) {
                for (const QByteArray &data : SampleData(*shape)) {
                    const auto command = records::RecordWrite(*shape, number, data);
                    QVERIFY2(command, qPrintable(QStringLiteral("%1 %2 %3").arg(shape->name).arg(number).arg(QLatin1String(data))));
                    // Splits the command as the controller side does: the first two characters as
                    // the code, the rest as number and data.
                    const auto request = records::ParseRecordRequest(command->left(2).toStdString(), command->mid(2));
                    QCOMPARE(request.error, records::RecordError::None);
                    QCOMPARE(request.shape, shape);
                    QCOMPARE(request.number, number);
                    QCOMPARE(request.data, data);
                }
                // Data of another length, or a number outside the group, is never built.
                QVERIFY(!records::RecordWrite(*shape, number, SampleData(*shape).first() + '0'));
                QVERIFY(!records::RecordWrite(*shape, number, SampleData(*shape).first().chopped(1)));
            }
            QVERIFY(!records::RecordWrite(*shape, shape->lastNumber + 1, SampleData(*shape).first()));
        }
    }
}

void ParameterGroupsTest::everyBackupLineReparsesToItsRecord()
{
    for (const GroupDefinition *group : ParameterGroups()) {
        for (const ReadStep &step : group->ReadSteps()) {
            // Read steps without a shape have no record to back up and are skipped.
            if (!step.shape)
                continue;
            // The last sample is the highest value of a numeric record, or the last alphabet
            // character repeated for a text record.
            const QByteArray data = SampleData(*step.shape).last();
            QVERIFY(ReplyAccepted(step, data));
            const QByteArray line = BackupLine(step, data);
            QCOMPARE(line.left(2), step.echo);
            const auto request = records::ParseRecordRequest(line.left(2).toStdString(), line.mid(2));
            QCOMPARE(request.error, records::RecordError::None);
            QCOMPARE(request.shape, step.shape);
            QCOMPARE(request.number, step.number);
            QCOMPARE(request.data, data);
            // A backup line must parse as a write, so replaying the file stores the same data
            // again.
            QVERIFY(request.isWrite);
        }
    }
}

void ParameterGroupsTest::pinValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QByteArray>>("value");
    // Text shorter than four characters is padded with '0' and longer text is cut to four. Only
    // the first four characters are checked, so a non-ASCII or control character there gives no
    // value, but one beyond them does not.
    QTest::newRow("four digits") << "1234" << std::optional<QByteArray>("1234");
    QTest::newRow("two characters padded with zeros") << "12" << std::optional<QByteArray>("1200");
    QTest::newRow("empty") << "" << std::optional<QByteArray>("0000");
    QTest::newRow("longer text cut to four") << "123456" << std::optional<QByteArray>("1234");
    QTest::newRow("other printable characters as typed") << "A*#" << std::optional<QByteArray>("A*#0");
    QTest::newRow("not ASCII") << QString::fromUtf8("12\u00e9") << std::optional<QByteArray>();
    QTest::newRow("control character") << "1\x01" << std::optional<QByteArray>();
    QTest::newRow("beyond the fourth character does not count") << QString::fromUtf8("1234\u00e9") << std::optional<QByteArray>("1234");
}

void ParameterGroupsTest::pinValues()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QByteArray>, value);
    QCOMPARE(PinValue(text), value);
}

void ParameterGroupsTest::pinWritesAreTwoChainsOrNothing()
{
    // Only two anti-forced texts are given, yet four writes come out: the empty text and the two
    // missing entries are all written as "0000".
    PinTexts texts{QStringList{"1111", ""}, QStringList(kDoorOpenPinCount, QStringLiteral("0000"))};
    texts.doorOpen[4] = QStringLiteral("12");
    const PinWrites writes = BuildPinWrites(texts);
    QVERIFY(writes.rejected.isEmpty());
    QCOMPARE(writes.chains.size(), 2);
    QCOMPARE(writes.chains[0], (WriteChain{"BD011111", "BD020000", "BD030000", "BD040000"}));
    QCOMPARE(writes.chains[1].size(), kDoorOpenPinCount);
    // Index 4 is the fifth door-open PIN: number 0005, with "12" padded to "1200".
    QCOMPARE(writes.chains[1][4], QByteArray("BE00051200"));

    // One bad text in each list is enough to suppress both chains. The rejections name one-based
    // positions, anti-forced before door-open, and the tab is refused as a control character.
    texts.antiForced[1] = QString::fromUtf8("\u00e9");
    texts.doorOpen[15] = QStringLiteral("\t");
    const PinWrites refused = BuildPinWrites(texts);
    QVERIFY(refused.chains.isEmpty());
    QCOMPARE(refused.rejected, (QStringList{"Anti-Forced Pin #2", "OpenDoor Pin #16"}));
}

void ParameterGroupsTest::doorOpenTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("seconds");
    // Blanks around the digits are trimmed and values from 1 to 999 are accepted. Zero, a sign,
    // and anything above 999, including text too large for an int, give no value.
    QTest::newRow("one digit") << "5" << std::optional(5);
    QTest::newRow("three digits with blanks") << " 030 " << std::optional(30);
    QTest::newRow("longest") << "999" << std::optional(999);
    QTest::newRow("leading zero before 999") << "0999" << std::optional(999);
    QTest::newRow("zero") << "000" << std::optional<int>();
    QTest::newRow("above 999") << "1000" << std::optional<int>();
    QTest::newRow("beyond any int") << "99999999999" << std::optional<int>();
    QTest::newRow("sign") << "+5" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
}

void ParameterGroupsTest::doorOpenTimes()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, seconds);
    QCOMPARE(OpenTimeValue(text), seconds);
}

void ParameterGroupsTest::doorSetWriteIsOneChainOrNothing()
{
    // All four doors get a valid open time, so only the fields set below can change the outcome.
    DoorSet doors;
    for (DoorSettings &door : doors)
        door.openTime = QStringLiteral("5");
    doors[1].pin = QStringLiteral("123456789"); // longer than a PIN field: no PIN
    doors[2].contact = DoorContact::NormallyOpen;
    doors[2].sensorModule = 8;
    doors[2].sensorChannel = 16;
    const DoorSetWrites writes = BuildDoorSetWrites(doors);
    QVERIFY(writes.refused.isEmpty());
    QCOMPARE(writes.chain.size(), 3 + kModuleCount);
    // With no door holding a usable PIN, the PIN record is all 'F'; door 2's nine characters count
    // as no PIN, not as an error.
    QCOMPARE(writes.chain[1], "ED" + QByteArray(32, 'F'));
    // Door 3's sensor module 8 and channel 16 appear as "816" in the third of the trailing
    // three-digit groups.
    QCOMPARE(writes.chain[2], QByteArray("JE001005001005001005001005" "000" "000" "816" "000"));
    QCOMPARE(writes.chain.last(), QByteArray("DJ80000000000000001"));

    // An open time above 999 and a module with no selection are each refused. Refusals use
    // one-based door numbers, and no chain is built at all.
    doors[0].openTime = QStringLiteral("1000");
    doors[2].sensorModule = kNoValue;
    const DoorSetWrites refused = BuildDoorSetWrites(doors);
    QVERIFY(refused.chain.isEmpty());
    QCOMPARE(refused.refused, (QList<DoorRefusal>{{1, DoorField::OpenTime}, {3, DoorField::SensorModule}}));
}

// Runs the tests under a QCoreApplication with no GUI; the moc include supplies the Q_OBJECT code
// for a class defined in this .cpp file.
QTEST_GUILESS_MAIN(ParameterGroupsTest)
#include "test_parameter_groups.moc"
