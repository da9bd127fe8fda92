// The controller clock and maintenance commands without the window: the
// date/time layout, the QB/AB choice, the set-clock request, and the
// exchanges against a virtual controller over UDP.

#include "link/device_link.h"
#include "shell/clock/device_clock.h"
#include "shell/clock/maintenance_commands.h"
#include "shell/clock/number_text.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QTest>

using namespace doralix;
using namespace doralix::sim;

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatsDeviceClock_data();
    void formatsDeviceClock();
    void formatsPcClock();
    void choosesClockRead_data();
    void choosesClockRead();
    void buildsSetClockRequest();
    void numbersAndAddresses_data();
    void numbersAndAddresses();

    void readsClockFromController();
    void failedReadGivesUpAfterThirtyAttempts();
    void clockSettingSendsThirtyRequests();
    void loopTestCountsFailures();
    void restartAndSpeedCommands();
    void setsAddressBySerialNumber();

private:
    QStringList RequestsReceived() const;

    std::unique_ptr<VirtualController> m_controller;
    std::unique_ptr<SimServer> m_server;
};

void ClockTest::init()
{
    m_controller = std::make_unique<VirtualController>();
    m_server = std::make_unique<SimServer>(*m_controller);
    QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
    QVERIFY(Link().OpenUdpLink(QStringLiteral("127.0.0.1"), m_server->UdpPort(), 0));
    Link().SetCurrentDeviceId("0001");
}

void ClockTest::cleanup()
{
    Link().CloseLink();
    m_server.reset();
    m_controller.reset();
}

QStringList ClockTest::RequestsReceived() const
{
    QStringList requests;
    for (const LogEntry &entry : m_controller->Log())
        if (entry.direction == "request")
            requests << QString::fromLatin1(entry.text);
    return requests;
}

void ClockTest::formatsDeviceClock_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("20151126140509") << QStringLiteral("2015/11/26   14:05:09");
    QTest::newRow("blanks around") << QByteArray(" 20151126140509 ") << QStringLiteral("2015/11/26   14:05:09");
    QTest::newRow("short reply") << QByteArray("2015112614") << QStringLiteral("2015/11/26   14::");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("//   ::");
}

void ClockTest::formatsDeviceClock()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    QCOMPARE(FormatDeviceClock(reply), shown);
}

void ClockTest::formatsPcClock()
{
    QCOMPARE(FormatClock(QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9))), QStringLiteral("2015/11/26   14:05:09"));
    QCOMPARE(FormatClock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("2026/01/02   03:04:05"));
}

void ClockTest::choosesClockRead_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("letters");
    QTest::newRow("QX840") << QStringLiteral("QX840 V1.00") << QByteArray("QB");
    QTest::newRow("lower-case v6") << QStringLiteral("xv6.1") << QByteArray("QB");
    QTest::newRow("qx840 lower case") << QStringLiteral("qx840") << QByteArray("QB");
    QTest::newRow("V5") << QStringLiteral("V5.20") << QByteArray("AB");
    QTest::newRow("V6 split by a blank") << QStringLiteral("V 6") << QByteArray("AB");
    QTest::newRow("empty panel") << QString() << QByteArray("AB");
}

void ClockTest::choosesClockRead()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, letters);
    QCOMPARE(ClockReadCommand(version), letters);
}

void ClockTest::buildsSetClockRequest()
{
    QCOMPARE(SetClockRequest("0001", QDateTime(QDate(2015, 11, 26), QTime(14, 5, 9))),
             QByteArray("0001AA20151126140509"));
    QCOMPARE(SetClockRequest("0012", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QByteArray("0012AA20261231235958"));
}

void ClockTest::numbersAndAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("short") << QStringLiteral("7") << QByteArray("0007");
    QTest::newRow("four digits") << QStringLiteral("0012") << QByteArray("0012");
    QTest::newRow("five digits") << QStringLiteral("12345") << QByteArray("12345");
    QTest::newRow("not a number") << QStringLiteral("abc") << QByteArray("0001");
    QTest::newRow("empty") << QString() << QByteArray("0001");
    QTest::newRow("blanks") << QStringLiteral(" 5 ") << QByteArray("0005");
}

void ClockTest::numbersAndAddresses()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, address);
    QCOMPARE(AddressFromText(text), address);
}

void ClockTest::readsClockFromController()
{
    const QDateTime clock(QDate(2015, 11, 26), QTime(14, 5, 9));
    m_controller->SetClock(clock);
    const auto shown = ReadClockExchanges([] { return QStringLiteral("QX840 V1.00"); });
    QVERIFY(shown);
    // The virtual clock runs on; only the date and the hour are certain.
    QVERIFY2(shown->startsWith(QStringLiteral("2015/11/26   14:0")), qPrintable(*shown));
    QCOMPARE(RequestsReceived(), QStringList{QStringLiteral("0001QB")});
}

void ClockTest::failedReadGivesUpAfterThirtyAttempts()
{
    // Refusals come back at once, so thirty failed attempts are quick.
    FaultOptions faults;
    faults.refusals.insert("AB", 'A');
    m_server->SetFaults(faults);
    QVERIFY(!ReadClockExchanges([] { return QStringLiteral("05.20-01"); }));
    QCOMPARE(RequestsReceived().size(), kClockReadAttempts);
}

void ClockTest::clockSettingSendsThirtyRequests()
{
    const QDateTime when(QDate(2015, 11, 26), QTime(14, 5, 9));
    QCOMPARE(SendClockSettings([&] { return when; }), kClockSetSends);
    const QStringList requests = RequestsReceived();
    QCOMPARE(requests.size(), kClockSetSends);
    for (const QString &request : requests)
        QCOMPARE(request, QStringLiteral("0001AA20151126140509"));
    // The controller took the time: its clock now reads that moment (give or take a second).
    QVERIFY(qAbs(m_controller->Clock().secsTo(when)) <= 2);
}

void ClockTest::loopTestCountsFailures()
{
    QCOMPARE(LoopCountFromText(QStringLiteral("abc")), 10);
    QCOMPARE(LoopCountFromText(QStringLiteral("0")), 0);
    QCOMPARE(LoopCountFromText(QStringLiteral("25")), 25);

    QList<int> started;
    LoopTestReport report;
    report.exchangeStarted = [&](int k) { started << k; };
    QCOMPARE(RunLoopTest(3, report), 0);
    QCOMPARE(started, (QList<int>{1, 2, 3}));
    QCOMPARE(RequestsReceived(), (QStringList{QStringLiteral("0001AB"), QStringLiteral("0001AB"), QStringLiteral("0001AB")}));

    FaultOptions faults;
    faults.refusals.insert("AB", 'B');
    m_server->SetFaults(faults);
    QList<int> counted;
    report.errorCounted = [&](int errors) { counted << errors; };
    QCOMPARE(RunLoopTest(2, report), 2);
    QCOMPARE(counted, (QList<int>{1, 2}));
    QCOMPARE(RunLoopTest(0, report), 0);
}

void ClockTest::restartAndSpeedCommands()
{
    QCOMPARE(RestartController(RestartKind::Reboot), kGoodReply);
    QCOMPARE(RestartController(RestartKind::Initialise), kGoodReply);
    QCOMPARE(RequestsReceived(), (QStringList{QStringLiteral("0001AR00"), QStringLiteral("0001AR01")}));
    m_controller->ClearLog();

    QCOMPARE(SerialSpeedCommand(SerialSpeed::Fast115200NoParity), QByteArray("AE001400"));
    QCOMPARE(SerialSpeedCommand(SerialSpeed::Normal19200EvenParity), QByteArray("AE001002"));

    // A controller that does not answer is asked three times.
    FaultOptions faults;
    faults.silentCommands.insert("AR");
    m_server->SetFaults(faults);
    QCOMPARE(RestartController(RestartKind::Reboot), kNoReply);
    QCOMPARE(RequestsReceived().size(), kRestartAttempts);
}

void ClockTest::setsAddressBySerialNumber()
{
    const QByteArray serial = m_controller->State().identity.serialNumber;
    QCOMPARE(SetAddressBySerial(serial, "0007"), kGoodReply);
    QCOMPARE(m_controller->Address(), QByteArray("0007"));
    QCOMPARE(RequestsReceived(), QStringList{QStringLiteral("0000AV") + QString::fromLatin1(serial) + QStringLiteral("0007")});
}

QTEST_MAIN(ClockTest)
#include "test_clock.moc"
