// The platform layer: serial mode texts and the COM port directory.

#include "platform/serial_port.h"
#include "platform/serial_port_directory.h"
#include "platform/settings_store.h"

#include <QTemporaryFile>
#include <QTest>

using namespace doralix;

// init removes the SerialPorts group before each test, so that COM mappings stored by one test
// never reach another.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void init() { OpenSettingsStore()->remove("SerialPorts"); }

    // Modes are "baud,parity,data,stop". Per these rows, the parity letter is case-insensitive,
    // blanks around parts are accepted, and a bad parity, a missing part, a non-numeric baud or an
    // empty text give no value.
    void serialModes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::newRow("19200 even") << "19200,e,8,1" << true << 19200 << int(QSerialPort::EvenParity);
        QTest::newRow("115200 none upper") << "115200,N,8,1" << true << 115200 << int(QSerialPort::NoParity);
        QTest::newRow("spaces") << " 4800 , n , 8 , 1 " << true << 4800 << int(QSerialPort::NoParity);
        QTest::newRow("bad parity") << "19200,x,8,1" << false << 0 << 0;
        QTest::newRow("missing part") << "19200,e,8" << false << 0 << 0;
        QTest::newRow("not a number") << "fast,e,8,1" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
    }
    void serialModes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto mode = ParseSerialMode(text);
        QCOMPARE(mode.has_value(), valid);
        // The baud and parity columns are only meaningful for valid rows, so they are fetched
        // after this check.
        if (!valid)
            return;
        QFETCH(int, baud);
        QFETCH(int, parity);
        QCOMPARE(mode->baudRate, baud);
        QCOMPARE(int(mode->parity), parity);
    }

    void newDevicesTakeTheLowestFreeNumbers()
    {
        QMap<int, QString> mapping{{1, "/dev/ttyS0"}, {3, "/dev/ttyUSB0"}};
        // COM1 and COM3 are taken. /dev/ttyUSB0 keeps COM3, the two new devices get the lowest
        // free numbers, 2 and then 4, and the empty name gets none. Only the newly assigned
        // numbers are returned.
        const QList<int> assigned = SerialPortDirectory::AssignNumbers(mapping, {"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyACM1", ""});
        QCOMPARE(assigned, (QList<int>{2, 4}));
        QCOMPARE(mapping.value(2), QString("/dev/ttyACM0"));
        QCOMPARE(mapping.value(3), QString("/dev/ttyUSB0"));
        QCOMPARE(mapping.value(4), QString("/dev/ttyACM1"));
    }

    void mappedDevicesThatAreGoneAreNotListed()
    {
        QTemporaryFile present;
        QVERIFY(present.open());
        {
            auto store = OpenSettingsStore();
            store->setValue("SerialPorts/COM7", present.fileName());
            // COM10 points to a file that does not exist, so it is neither listed nor resolved.
            store->setValue("SerialPorts/COM10", present.fileName() + ".gone");
            store->setValue("SerialPorts/NOTACOM", present.fileName());
        }
        const QStringList names = SerialPortDirectory::ComPortNames();
        QVERIFY(names.contains("COM7"));
        QVERIFY(!names.contains("COM10"));
        QCOMPARE(SerialPortDirectory::DeviceForComPort(7), present.fileName());
        QCOMPARE(SerialPortDirectory::DeviceForComPort(10), QString());
        QCOMPARE(SerialPortDirectory::DeviceForComPort(0), QString());
        // COM names resolve case-insensitively to their mapped device, and a device path passes
        // through unchanged.
        QCOMPARE(SerialPortDirectory::ResolveDevice("com7"), present.fileName());
        QCOMPARE(SerialPortDirectory::ResolveDevice("/dev/pts/9"), QString("/dev/pts/9"));
    }

    void comNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("lower case, blanks") << " com12 " << 12;
        // Per these rows, 0 stands for "no COM number": COM0, a bare "COM" and a device path all
        // give it.
        QTest::newRow("COM0") << "COM0" << 0;
        QTest::newRow("no number") << "COM" << 0;
        QTest::newRow("other") << "/dev/ttyS0" << 0;
    }
    void comNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(SerialPortDirectory::ComNumber(name), number);
    }

    // Port numbers 0 and below open nothing and leave an error text.
    void comPortZeroOpensNothing()
    {
        QString error;
        QVERIFY(!OpenComPort(0, "19200,e,8,1", &error));
        QVERIFY(!OpenComPort(-1, "19200,e,8,1", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
