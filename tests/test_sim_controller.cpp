// The virtual controller in process: the reply to every command (layout and
// length), write-then-read round trips of every record group, addressing on a
// shared bus, re-initialisation, the request log and the JSON state.

#include "parameters/records/record_shapes.h"
#include "sim/factory_defaults.h"
#include "sim/virtual_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;
using namespace doralix::sim;

namespace {

// A reply as the test tables write it: "-" for no answer.
QByteArray Show(const std::optional<QByteArray> &reply) { return reply ? *reply : QByteArray("-"); }

// Unlike the card tests, `echo` here includes the address, so Refusal("0001AC", 'C') gives
// "0001AC\x0EC".
QByteArray Refusal(const QByteArray &echo, char letter) { return echo + '\x0E' + letter; }

// Valid data of `shape` that differs from its factory data.
QByteArray OtherData(const records::RecordShape &shape, const QByteArray &factory)
{
    // Numeric shapes (minValue >= 0) get maxValue, or minValue when the factory value already
    // equals maxValue, left-padded with zeros to dataLength. With 0..255 in three digits, factory
    // "000" becomes "255".
    if (shape.minValue >= 0) {
        const int value = factory.toInt() == shape.maxValue ? shape.minValue : shape.maxValue;
        return QByteArray::number(value).rightJustified(shape.dataLength, '0');
    }
    // Text shapes cycle through the shape's alphabet, or "1234 abc~" when it has none, starting at
    // its second character; four characters give "234 ".
    const QByteArray alphabet = shape.alphabet ? QByteArray(shape.alphabet) : QByteArray("1234 abc~");
    QByteArray data;
    for (int i = 0; i < shape.dataLength; ++i)
        data += alphabet[(i + 1) % alphabet.size()];
    // If the cycled text happens to equal the factory data, the shape is filled with the
    // alphabet's first character instead.
    return data == factory ? QByteArray(shape.dataLength, alphabet[0]) : data;
}

} // namespace

class TestSimController : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualController> m_controller;

    // Returns nullopt when the controller stays silent; Show turns that into "-" for the tables.
    std::optional<QByteArray> Ask(const QByteArray &text) { return m_controller->HandleRequest(text); }

private slots:
    void init() { m_controller = std::make_unique<VirtualController>(); }

    // Every command the controller core answers: request, then the reply's
    // echo, the length of its data and, where it is fixed, the data itself.
    void replyLayout_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");   // exact reply, or echo followed by "~N" for N data characters

        // AS answers the serial number 44000001, which the AV and addressing rows use.
        QTest::newRow("AS") << QByteArray("0001AS") << QByteArray("0001AS44000001");
        QTest::newRow("DB") << QByteArray("0001DB") << QByteArray("0001DB05.20-01");
        QTest::newRow("AU") << QByteArray("0001AU") << QByteArray("0001AU01");
        QTest::newRow("AC read") << QByteArray("0001AC") << QByteArray("0001AC0001");
        // Address 0000 is out of range for AC ('C'), while a non-digit is refused as malformed
        // ('B').
        QTest::newRow("AC write 0000") << QByteArray("0001AC0000") << Refusal("0001AC", 'C');
        QTest::newRow("AC write letters") << QByteArray("0001AC00x1") << Refusal("0001AC", 'B');
        QTest::newRow("AV echo") << QByteArray("0001AV") << QByteArray("0001AV");
        // An AV carrying this controller's serial number answers with its address; the 4-character
        // form is refused as short.
        QTest::newRow("AV probe") << QByteArray("0001AV44000001") << QByteArray("0001AV0001");
        QTest::newRow("AV short") << QByteArray("0001AV4400") << Refusal("0001AV", 'B');
        QTest::newRow("AB") << QByteArray("0001AB") << QByteArray("0001AB~14");
        QTest::newRow("QB") << QByteArray("0001QB") << QByteArray("0001QB~14");
        QTest::newRow("AB with data") << QByteArray("0001AB1") << Refusal("0001AB", 'B');
        QTest::newRow("AA") << QByteArray("0001AA20151126140509") << QByteArray("0001AA");
        QTest::newRow("AA month 13") << QByteArray("0001AA20151326140509") << Refusal("0001AA", 'B');
        QTest::newRow("AA short") << QByteArray("0001AA201511261405") << Refusal("0001AA", 'B');
        QTest::newRow("AR00") << QByteArray("0001AR00") << QByteArray("0001AR00");
        QTest::newRow("AR01") << QByteArray("0001AR01") << QByteArray("0001AR01");
        QTest::newRow("AR02") << QByteArray("0001AR02") << Refusal("0001AR", 'C');
        QTest::newRow("AR") << QByteArray("0001AR") << Refusal("0001AR", 'B');
        QTest::newRow("AE00") << QByteArray("0001AE00") << QByteArray("0001AE1002");
        QTest::newRow("AE01 write") << QByteArray("0001AE011400") << QByteArray("0001AE");
        QTest::newRow("AE02") << QByteArray("0001AE02") << Refusal("0001AE", 'C');
        QTest::newRow("AF01") << QByteArray("0001AF01") << QByteArray("0001AF0");
        QTest::newRow("AF11") << QByteArray("0001AF11") << QByteArray("0001AF000");
        QTest::newRow("AF14") << QByteArray("0001AF14") << QByteArray("0001AF~4");
        QTest::newRow("AF15") << QByteArray("0001AF15") << QByteArray("0001AF3");
        QTest::newRow("AF71") << QByteArray("0001AF71") << QByteArray("0001AF1200");
        QTest::newRow("AF72") << QByteArray("0001AF72") << QByteArray("0001AF~1");
        QTest::newRow("AF73") << QByteArray("0001AF73") << QByteArray("0001AF~3");
        QTest::newRow("AF76") << QByteArray("0001AF76") << QByteArray("0001AF1");
        QTest::newRow("AF77") << QByteArray("0001AF77") << QByteArray("0001AF~2");
        QTest::newRow("AF05 unknown item") << QByteArray("0001AF05") << Refusal("0001AF", 'C');
        QTest::newRow("AF without item") << QByteArray("0001AF") << Refusal("0001AF", 'B');
        QTest::newRow("AF01 value 2") << QByteArray("0001AF012") << Refusal("0001AF", 'B');
        QTest::newRow("AF11 256") << QByteArray("0001AF11256") << Refusal("0001AF", 'C');
        QTest::newRow("JG") << QByteArray("0001JG") << QByteArray("0001JG001001001001");
        QTest::newRow("JG unselected box") << QByteArray("0001JG-1-01001001001") << Refusal("0001JG", 'B');
        QTest::newRow("DD read") << QByteArray("0001DDA0D10230001") << QByteArray("0001DDA111");
        QTest::newRow("DD write") << QByteArray("0001DDA0C102300012") << QByteArray("0001DD");
        QTest::newRow("DD unknown module") << QByteArray("0001DDA0D99999999") << Refusal("0001DD", 'D');
        QTest::newRow("DD bad operation") << QByteArray("0001DDA0X10230001") << Refusal("0001DD", 'B');
        QTest::newRow("DD bus ID 9") << QByteArray("0001DDA0C102300019") << Refusal("0001DD", 'C');
        QTest::newRow("DC") << QByteArray("0001DC") << QByteArray("0001DCA11A21B31E40");
        QTest::newRow("DC write") << QByteArray("0001DCA11") << QByteArray("0001DC");
        QTest::newRow("DC write short entry") << QByteArray("0001DCA11B2") << Refusal("0001DC", 'B');
        QTest::newRow("AZ01") << QByteArray("0001AZ01") << QByteArray("0001AZ");
        QTest::newRow("AZ02") << QByteArray("0001AZ02") << Refusal("0001AZ", 'C');
        QTest::newRow("DI") << QByteArray("0001DI") << QByteArray("0001DI0000");
        QTest::newRow("DI level 4") << QByteArray("0001DI0400") << Refusal("0001DI", 'B');
        QTest::newRow("ED") << QByteArray("0001ED") << QByteArray("0001ED~32");
        QTest::newRow("JE") << QByteArray("0001JE") << QByteArray("0001JE~36");
        // JE reads 36 characters, so a write of 35 is refused as malformed.
        QTest::newRow("JE 35") << QByteArray("0001JE") + QByteArray(35, '0') << Refusal("0001JE", 'B');
        QTest::newRow("DJ0") << QByteArray("0001DJ0") << QByteArray("0001DJ0000000000000000");
        QTest::newRow("DJ8") << QByteArray("0001DJ8") << QByteArray("0001DJ~16");
        QTest::newRow("DJ9") << QByteArray("0001DJ9") << Refusal("0001DJ", 'C');
        QTest::newRow("FA01") << QByteArray("0001FA01") << QByteArray("0001FA00000000");
        QTest::newRow("FA30") << QByteArray("0001FA30") << QByteArray("0001FA~8");
        QTest::newRow("FA31") << QByteArray("0001FA31") << Refusal("0001FA", 'C');
        QTest::newRow("FC") << QByteArray("0001FC") << QByteArray("0001FC");
        QTest::newRow("FD01") << QByteArray("0001FD01") << QByteArray("0001FD310000");
        QTest::newRow("FD60") << QByteArray("0001FD60") << QByteArray("0001FD000000");
        QTest::newRow("FD61") << QByteArray("0001FD61") << Refusal("0001FD", 'C');
        QTest::newRow("FF") << QByteArray("0001FF") << QByteArray("0001FF");
        QTest::newRow("EA01") << QByteArray("0001EA01") << QByteArray("0001EA~19");
        QTest::newRow("EB64") << QByteArray("0001EB64") << QByteArray("0001EB~72");
        QTest::newRow("EC01") << QByteArray("0001EC01") << QByteArray("0001EC~21");
        QTest::newRow("EA65") << QByteArray("0001EA65") << Refusal("0001EA", 'C');
        QTest::newRow("EA 18 characters") << QByteArray("0001EA01") + QByteArray(18, '0') << Refusal("0001EA", 'B');
        QTest::newRow("OA04") << QByteArray("0001OA04") << QByteArray("0001OA~48");
        QTest::newRow("OB01") << QByteArray("0001OB01") << QByteArray("0001OB~14");
        QTest::newRow("OC01") << QByteArray("0001OC01") << QByteArray("0001OC~16");
        QTest::newRow("OA05") << QByteArray("0001OA05") << Refusal("0001OA", 'C');
        QTest::newRow("NA64") << QByteArray("0001NA64") << QByteArray("0001NA~48");
        QTest::newRow("NB01") << QByteArray("0001NB01") << QByteArray("0001NB~14");
        QTest::newRow("NC01") << QByteArray("0001NC01") << QByteArray("0001NC0");
        QTest::newRow("MB") << QByteArray("0001MB") << QByteArray("0001MB034");
        QTest::newRow("MD002") << QByteArray("0001MD002") << QByteArray("0001MD0290000011033002");
        // MB reports 034 flows, so flow 035 is beyond the table, and a write to 036 would leave
        // 035 empty; both are refused with 'D'.
        QTest::newRow("MD035 beyond the table") << QByteArray("0001MD035") << Refusal("0001MD", 'D');
        QTest::newRow("MD036 write leaves a hole") << QByteArray("0001MD0360290000011033002") << Refusal("0001MD", 'D');
        QTest::newRow("MC") << QByteArray("0001MC") << QByteArray("0001MC");
        // EE01 reads 64 '1' characters.
        QTest::newRow("EE01") << QByteArray("0001EE01") << QByteArray("0001EE") + QByteArray(64, '1');
        QTest::newRow("BD04") << QByteArray("0001BD04") << QByteArray("0001BD0000");
        QTest::newRow("BD05") << QByteArray("0001BD05") << Refusal("0001BD", 'C');
        QTest::newRow("BE0016") << QByteArray("0001BE0016") << QByteArray("0001BE0000");
        QTest::newRow("BE two-digit number") << QByteArray("0001BE16") << Refusal("0001BE", 'B');
        QTest::newRow("unknown command") << QByteArray("0001ZZ") << Refusal("0001ZZ", 'A');
        // Lower-case command letters are treated like an unknown command ('A').
        QTest::newRow("lower-case letters") << QByteArray("0001ab") << Refusal("0001ab", 'A');
    }
    // With "~N", only the text before '~' is compared, and the rest of the answer must be N
    // characters long. For "0001AB~14", the answer starts with "0001AB" and carries 14 data
    // characters. The 0x0E check stops a refusal of the right length from passing.
    void replyLayout()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        const QByteArray answer = Show(Ask(request));
        const qsizetype tilde = reply.indexOf('~');
        if (tilde < 0) {
            QCOMPARE(answer, reply);
        } else {
            QCOMPARE(answer.left(tilde), reply.left(tilde));
            QCOMPARE(answer.size() - tilde, reply.mid(tilde + 1).toInt());
            QVERIFY(!answer.contains('\x0E'));
        }
    }

    // For every record shape: read, write OtherData, and read back. The read must be the echo plus
    // exactly dataLength characters, and the write is acknowledged with the echo alone.
    void everyRecordRoundTrips()
    {
        for (const records::RecordShape *record : records::AllRecordShapes()) {
            const records::RecordShape &shape = *record;
            const QByteArray echo = QByteArray("0001") + shape.letters;
            // Two records of each group: the first and the last (flows: the last of the table).
            const int last = QByteArray(shape.name) == "flows" ? 34 : shape.lastNumber;
            for (int number : {shape.firstNumber, last}) {
                const QByteArray command = echo + records::FormatRecordNumber(shape, number);
                const QByteArray before = Show(Ask(command));
                QVERIFY2(before.startsWith(echo) && before.size() == echo.size() + shape.dataLength, before.constData());
                const QByteArray data = OtherData(shape, before.mid(echo.size()));
                QCOMPARE(Show(Ask(command + data)), echo);
                // Writing the controller ID moves the controller to that address.
                const QByteArray readBack = QByteArray(shape.name) == "controllerId" ? data + shape.letters : command;
                QCOMPARE(Show(Ask(readBack)), (QByteArray(shape.name) == "controllerId" ? data : QByteArray("0001")) + shape.letters + data);
                // Moves the controller back to 0001 so that the next shapes' requests still reach
                // it.
                if (QByteArray(shape.name) == "controllerId")
                    m_controller->State().identity.address = "0001";
            }
        }
    }

    void flowTableIsRewrittenAfterMc()
    {
        // MC empties the flow table, so MB then reports 000.
        QCOMPARE(Show(Ask("0001MC")), QByteArray("0001MC"));
        QCOMPARE(Show(Ask("0001MB")), QByteArray("0001MB000"));
        // After MC, flows must be written in order: 002 is refused until 001 exists, and then it
        // is accepted.
        QCOMPARE(Show(Ask("0001MD002" "0290000011033002")), Refusal("0001MD", 'D'));
        QCOMPARE(Show(Ask("0001MD001" "0290000011033002")), QByteArray("0001MD"));
        QCOMPARE(Show(Ask("0001MD002" "0390000011033002")), QByteArray("0001MD"));
        QCOMPARE(Show(Ask("0001MB")), QByteArray("0001MB002"));
        QCOMPARE(Show(Ask("0001MD002")), QByteArray("0001MD0390000011033002"));
    }

    void moduleBusAndTable()
    {
        // This DD write changes the module that DC then lists as "B51" instead of "B31".
        QCOMPARE(Show(Ask("0001DDB0C102300035")), QByteArray("0001DD"));
        QCOMPARE(Show(Ask("0001DDB0D10230003")), QByteArray("0001DDB511"));
        QCOMPARE(Show(Ask("0001DC")), QByteArray("0001DCA11A21B51E40"));
        // A restored table keeps the modules' serial numbers by position.
        QCOMPARE(Show(Ask("0001DCH12A21")), QByteArray("0001DC"));
        QCOMPARE(Show(Ask("0001DC")), QByteArray("0001DCH12A21"));
        QCOMPARE(Show(Ask("0001DDH0D10230001")), QByteArray("0001DDH121"));
        QCOMPARE(Show(Ask("0001AZ01")), QByteArray("0001AZ"));
        // AZ01 is acknowledged and counted in the state's plugAndPlayStarts.
        QCOMPARE(m_controller->State().plugAndPlayStarts, 1);
    }

    void clockFollowsTheHostPlusOffset()
    {
        QCOMPARE(Show(Ask("0001AA20151126140509")), QByteArray("0001AA"));
        // The clock reads back as yyyyMMddHHmmss after the six-character echo. It keeps running
        // from the time set, so up to 2 seconds of drift is allowed.
        const QByteArray clock = Show(Ask("0001AB")).mid(6);
        const QDateTime read = QDateTime::fromString(QString::fromLatin1(clock), "yyyyMMddHHmmss");
        QVERIFY(read.isValid());
        QVERIFY(qAbs(read.secsTo(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9)))) <= 2);
        // The first eight characters of QB's data carry the same date.
        QCOMPARE(Show(Ask("0001QB")).mid(6, 8), QByteArray("20151126"));
    }

    void initialiseRestoresFactoryParameters()
    {
        QCOMPARE(Show(Ask("0001FA0708301745")), QByteArray("0001FA"));
        QCOMPARE(Show(Ask("0001AF11200")), QByteArray("0001AF"));
        QCOMPARE(Show(Ask("0001MC")), QByteArray("0001MC"));
        // Moves the controller to address 7, which the following requests must use.
        QCOMPARE(Show(Ask("0001AC0007")), QByteArray("0001AC"));
        // AR01 restores factory parameters: FA07, AF11 and the flow count go back to their factory
        // values.
        QCOMPARE(Show(Ask("0007AR01")), QByteArray("0007AR01"));
        QCOMPARE(Show(Ask("0007FA07")), QByteArray("0007FA00000000"));
        QCOMPARE(Show(Ask("0007AF11")), QByteArray("0007AF000"));
        QCOMPARE(Show(Ask("0007MB")), QByteArray("0007MB034"));
        // Identity survives; a reboot changes nothing.
        QCOMPARE(Show(Ask("0007AS")), QByteArray("0007AS44000001"));
        QCOMPARE(Show(Ask("0007FA0708301745")), QByteArray("0007FA"));
        // AR00 keeps the values written just before it.
        QCOMPARE(Show(Ask("0007AR00")), QByteArray("0007AR00"));
        QCOMPARE(Show(Ask("0007FA07")), QByteArray("0007FA08301745"));
    }

    void addressing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");

        // A four-digit address must match this controller or be 0000. Any other shape of address,
        // or a request with no command, gets silence rather than a refusal.
        QTest::newRow("another controller") << QByteArray("0002AS") << QByteArray("-");
        QTest::newRow("three digits") << QByteArray("001AS") << QByteArray("-");
        QTest::newRow("no address") << QByteArray("AS") << QByteArray("-");
        QTest::newRow("address only") << QByteArray("0001") << QByteArray("-");
        // Through 0000, only some commands answer: an AC read and an AV probe with this
        // controller's serial number. An AC write, AS, and a probe for another serial number stay
        // silent.
        QTest::newRow("0000 address read") << QByteArray("0000AC") << QByteArray("0000AC0001");
        QTest::newRow("0000 address write") << QByteArray("0000AC0005") << QByteArray("-");
        QTest::newRow("0000 serial number") << QByteArray("0000AS") << QByteArray("-");
        QTest::newRow("0000 set-ID probe") << QByteArray("0000AV44000001") << QByteArray("0000AV0001");
        QTest::newRow("0000 other serial number") << QByteArray("0000AV44000002") << QByteArray("-");
        QTest::newRow("0000 set address 0000") << QByteArray("0000AV440000010000") << Refusal("0000AV", 'C');
        // The two-digit form "01" reaches this controller only for AS, AU and DB, and only with
        // the matching two-digit ID.
        QTest::newRow("search AS") << QByteArray("01AS") << QByteArray("01AS44000001");
        QTest::newRow("search AU") << QByteArray("01AU") << QByteArray("01AU01");
        QTest::newRow("search DB") << QByteArray("01DB") << QByteArray("01DB05.20-01");
        QTest::newRow("search other id") << QByteArray("02AU") << QByteArray("-");
        QTest::newRow("two digits, other command") << QByteArray("01AB") << QByteArray("-");
        // Byte 0x04 or NUL in the command letters gives silence, not a refusal.
        QTest::newRow("end mark as a command letter") << QByteArray("0001A\x04") << QByteArray("-");
        QTest::newRow("NUL as a command letter") << QByteArray("0001\0S", 6) << QByteArray("-");
    }
    void addressing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QCOMPARE(Show(Ask(request)), reply);
    }

    void setAddressBySerialNumber()
    {
        // AV with the serial number and a new address moves the controller to 0007. After that,
        // 0001 is silent, and the two-digit form answers as 07.
        QCOMPARE(Show(Ask("0000AV440000010007")), QByteArray("0000AV0007"));
        QCOMPARE(Show(Ask("0001AS")), QByteArray("-"));
        QCOMPARE(Show(Ask("0007AS")), QByteArray("0007AS44000001"));
        QCOMPARE(Show(Ask("07AU")), QByteArray("07AU07"));
        QCOMPARE(Show(Ask("0000AC")), QByteArray("0000AC0007"));
    }

    void logAndSignal()
    {
        // RequestHandled fires for every request, including one that got no reply, which arrives
        // with an empty reply.
        QSignalSpy handled(m_controller.get(), &VirtualController::RequestHandled);
        Ask("0001AS");
        Ask("0002AS");
        QCOMPARE(handled.size(), 2);
        QCOMPARE(handled[0][0].toByteArray(), QByteArray("0001AS"));
        QCOMPARE(handled[0][1].toByteArray(), QByteArray("0001AS44000001"));
        QCOMPARE(handled[1][1].toByteArray(), QByteArray());
        const QList<LogEntry> &log = m_controller->Log();
        // Three entries: the silent request to 0002 logs its request line but no reply line.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].Line(), QByteArray("request direct 0001AS"));
        QCOMPARE(log[1].Line(), QByteArray("reply direct 0001AS44000001"));
        QCOMPARE(log[2].Line(), QByteArray("request direct 0002AS"));
        Ask("0001ZZ");
        // Log lines escape non-printable bytes as \xHH, and Escape also turns the backslash itself
        // into \x5C, so the log can be read back without ambiguity.
        QCOMPARE(m_controller->Log().last().Line(), QByteArray("reply direct 0001ZZ\\x0EA"));
        QCOMPARE(RequestLog::Escape("a\\b\r\xff"), QByteArray("a\\x5Cb\\x0D\\xFF"));
        m_controller->ClearLog();
        QVERIFY(m_controller->Log().isEmpty());
    }

    void commandFaults()
    {
        // Silence is set per command: AB gets no reply, while QB still answers its full 20
        // characters (6 of echo plus 14 of data).
        m_controller->SetSilentCommands({"AB"});
        m_controller->SetForcedRefusals({{"FA", 'E'}});
        QCOMPARE(Show(Ask("0001AB")), QByteArray("-"));
        // The forced refusal letter is 'E', and the write behind it is not applied, as the read
        // after the reset shows.
        QCOMPARE(Show(Ask("0001FA0708301745")), Refusal("0001FA", 'E'));
        QCOMPARE(Show(Ask("0001QB")).size(), 20);
        m_controller->SetForcedRefusals({});
        QCOMPARE(Show(Ask("0001FA07")), QByteArray("0001FA00000000"));   // the refused write changed nothing
    }

    void stateRoundTrip()
    {
        // Changes records, the card-ID length item, the flow table, the module table, the clock
        // and the address before saving, so each of them has to survive the file round trip.
        Ask("0001FA0708301745");
        Ask("0001AF77A5");
        Ask("0001MC");
        Ask("0001MD0010290000011033002");
        Ask("0001DCB31");
        Ask("0001AA20200101000000");
        Ask("0001AC0042");
        const QJsonObject saved = m_controller->ToJson();

        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_controller->SaveState(path));
        VirtualController loaded;
        QString error;
        QVERIFY2(loaded.LoadState(path, &error), qPrintable(error));
        QCOMPARE(loaded.ToJson(), saved);
        QCOMPARE(Show(loaded.HandleRequest("0042FA07")), QByteArray("0042FA08301745"));
        QCOMPARE(Show(loaded.HandleRequest("0042AF77")), QByteArray("0042AFA5"));
        QCOMPARE(Show(loaded.HandleRequest("0042MB")), QByteArray("0042MB001"));
        QCOMPARE(Show(loaded.HandleRequest("0042DC")), QByteArray("0042DCB31"));
        // The year 2020 shows that the clock set by AA was restored with the state.
        QCOMPARE(Show(loaded.HandleRequest("0042AB")).left(10), QByteArray("0042AB2020"));
    }

    void stateRejectsWhatDoesNotFit()
    {
        QJsonObject json = m_controller->ToJson();
        QJsonObject records = json["records"].toObject();
        // A value that does not fit its shape is dropped on load and leaves the factory value,
        // while the next valid value in the same array is kept.
        records["timers"] = QJsonArray{"0830", "08301745"};   // first too short, second fine
        json["records"] = records;
        // The loaded controller still answers at 0001, so the two-digit address was not taken.
        json["address"] = "12";
        VirtualController loaded;
        QVERIFY(loaded.FromJson(json));
        QCOMPARE(Show(loaded.HandleRequest("0001FA01")), QByteArray("0001FA00000000"));
        QCOMPARE(Show(loaded.HandleRequest("0001FA02")), QByteArray("0001FA08301745"));

        // An object without the expected content makes FromJson return false.
        QVERIFY(!loaded.FromJson(QJsonObject{{"something", 1}}));
        QTemporaryDir dir;
        QFile broken(dir.filePath("broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{ not json");
        broken.close();
        QString error;
        // A file that does not parse as JSON makes LoadState fail and fill in the error text.
        QVERIFY(!loaded.LoadState(broken.fileName(), &error));
        QVERIFY(!error.isEmpty());
    }
};

// The .moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSimController)
#include "test_sim_controller.moc"
