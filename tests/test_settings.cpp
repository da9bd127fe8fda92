// The settings store and the main window's connection values: defaults with
// no store, reading in order up to the first value of the wrong type, the
// controller address, the start page, the language of a locale, what the
// pages show on the first tick, and saving per page.

#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/settings/connection_settings.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;
using Values = QList<QPair<QString, QVariant>>;

// Registering both types lets them serve as QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(doralix::ConnectionSettings)
Q_DECLARE_METATYPE(doralix::ConnectionPage)

namespace {

// This is the file behind the user's store. Tests delete it and check whether a call created it.
QString StoreFile()
{
    return OpenSettingsStore()->fileName();
}

// Writes raw name and value pairs straight into the user store, skipping the WriteSetting helpers.
// This lets a test store a type the readers do not expect, such as text where a number belongs.
void Store(const Values &values)
{
    const auto store = OpenSettingsStore();
    for (const auto &[name, value] : values)
        store->setValue(name, value);
}

// Starts from default settings, so an expected value needs to name only the fields that differ
// from the defaults.
ConnectionSettings With(const std::function<void(ConnectionSettings &)> &change)
{
    ConnectionSettings settings;
    change(settings);
    return settings;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
    // The machine-wide store, kept apart from the computer's own.
    QTemporaryDir m_machineFolder;

    // A store with the same organisation and application names as the user's store, but
    // machine-wide. initTestCase points it into m_machineFolder.
    static std::unique_ptr<QSettings> MachineStore()
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                           QString::fromLatin1(kSettingsOrganisation),
                                           QString::fromLatin1(kSettingsApplication));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_machineFolder.isValid());
        // Affects QSettings objects made after this call, so every MachineStore() in the tests
        // writes under the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machineFolder.path());
    }

    // The names under which earlier runs stored a user's settings: a name
    // that changes loses that setting for every user, so each is spelled
    // out here rather than taken from the constants it checks.
    void storedNamesStayAsTheyAre()
    {
        QCOMPARE(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("TELVO"));
        QCOMPARE(QString::fromLatin1(kSettingsApplication), QStringLiteral("QX440Utility"));
        const QStringList names{
            setting::kMainActivePage,   setting::kLanguageIndex,     setting::kDeviceId,        setting::kCommNo,
            setting::kBaudRate,         setting::kNetNo,             setting::kNetIp,           setting::kUdpNo1,
            setting::kUdpNo2,           setting::kUdpIp,             setting::kParameterSavePath,
            setting::kParameterReadPath, setting::kCardReadFileName, setting::kCardSaveFileName,
            setting::kCardNoMin,        setting::kCardNoMax,
        };
        QCOMPARE(names, (QStringList{"MainActivePage", "LanguageIndex", "DeviceID", "CommNo", "BaudRate", "NetNo",
                                     "NetIP", "UdpNo1", "UdpNo2", "UdpIP", "QX440SavePath", "QX440ReadPath",
                                     "CardDataRFileName", "CardDataSFileName", "CardNoMin", "CardNoMax"}));
    }

    // Both stores are deleted before each test, so every test starts with nothing stored.
    void init()
    {
        QFile::remove(StoreFile());
        QVERIFY(!QFile::exists(StoreFile()));
        QFile::remove(MachineStore()->fileName());
    }

    // The user's store is the one written; values set up for the whole
    // machine are read where the user has none of their own.
    void machineValuesReadUntilTheUserHasOwn()
    {
        {
            // The inner block ends the machine store's lifetime before any reading, and QSettings
            // writes its values out when destroyed.
            const auto machine = MachineStore();
            machine->setValue(setting::kNetIp, QStringLiteral("10.9.9.9"));
            machine->setValue(setting::kNetNo, 7001);
            machine->setValue(setting::kLanguageIndex, 2);
        }
        // The third argument is the language used when none is stored; here the machine value 2
        // wins over it.
        StartValues values = ReadStartValues(*OpenSettingsStore(), ConnectionPage::Tcp, kEnglish);
        QCOMPARE(values.connection.tcpAddress, QStringLiteral("10.9.9.9"));
        QCOMPARE(values.connection.tcpPort, 7001);
        QCOMPARE(values.languageIndex, 2);

        // WriteSetting and WriteIntegerSetting write only the user's store.
        WriteSetting(setting::kNetIp, QStringLiteral("10.1.1.1"));
        WriteIntegerSetting(setting::kLanguageIndex, 1);
        values = ReadStartValues(*OpenSettingsStore(), ConnectionPage::Tcp, kEnglish);
        QCOMPARE(values.connection.tcpAddress, QStringLiteral("10.1.1.1"));
        QCOMPARE(values.connection.tcpPort, 7001);
        QCOMPARE(values.languageIndex, 1);
        QCOMPARE(MachineStore()->value(setting::kNetIp).toString(), QStringLiteral("10.9.9.9"));
        QVERIFY(QFile::exists(StoreFile()));
    }

    void defaultsWithNoStore()
    {
        // With no store, the start page falls back to COM, no device ID is returned, and the
        // language comes from the system locale.
        const StartValues values = ReadStartValues(ReadStartPage());
        QCOMPARE(values.connection, ConnectionSettings{});
        QCOMPARE(values.connection.startPage, ConnectionPage::Com);
        QCOMPARE(values.deviceId, std::nullopt);
        QCOMPARE(values.languageIndex, LanguageForLocale(QLocale::system()));
        QCOMPARE(ReadSetting(setting::kParameterSavePath), QString());
        QCOMPARE(ReadIntegerSetting(setting::kCommNo), std::nullopt);

        ConnectionSettings settings = values.connection;
        const QStringList comPorts{"COM1", "COM10", "COM2"};
        const QStringList modes{"115200,n,8,1", "19200,e,8,1"};
        // A COM port of 0 makes the first tick pick the last entry of the list as given, which is
        // index 2, "COM2". Index 1 is where the default serial mode is found among the modes.
        const ConnectionPageValues page = PageValuesForFirstTick(settings, comPorts, modes);
        QCOMPARE(page.comPortIndex, 2); // the last COM port of the list
        QCOMPARE(page.serialModeIndex, 1);
        QCOMPARE(page.tcpAddress, QStringLiteral("192.168.1.101"));
        QCOMPARE(page.udpAddress, QStringLiteral("192.168.1.101"));
        QCOMPARE(page.tcpPort, QStringLiteral("5001"));
        QCOMPARE(page.udpDestinationPort, QStringLiteral("5001"));
        QCOMPARE(page.udpLocalPort, QStringLiteral("5001"));

        // Reading never creates the store.
        QVERIFY(!QFile::exists(StoreFile()));
    }

    void readingStopsAtFirstBadType_data()
    {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<int>("localeLanguage");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("deviceId"); // empty: none read
        QTest::addColumn<ConnectionSettings>("expected");

        // Values are read in this order. The first value of the wrong type ends reading, and
        // everything after it keeps its default.
        const Values all{{"LanguageIndex", 1},       {"DeviceID", "12"},       {"CommNo", 3},
                         {"BaudRate", "9600,n,8,1"}, {"NetNo", 6000},          {"NetIP", "10.0.0.5"},
                         {"UdpNo1", 6001},           {"UdpNo2", 6002},         {"UdpIP", "10.0.0.6"}};
        const ConnectionSettings allRead = With([](ConnectionSettings &s) {
            s.comPort = 3;
            s.serialMode = "9600,n,8,1";
            s.tcpPort = 6000;
            s.tcpAddress = "10.0.0.5";
            s.udpDestinationPort = 6001;
            s.udpLocalPort = 6002;
            s.udpAddress = "10.0.0.6";
        });
        // DeviceID "12" is padded to "0012".
        QTest::newRow("every value readable") << all << 0 << 1 << "0012" << allRead;

        Values commNoText = all;
        // Entry 2 is CommNo. LanguageIndex and DeviceID come before it and are still read, but
        // every connection field keeps its default.
        commNoText[2].second = "abc";
        QTest::newRow("CommNo stored as text stops before it")
            << commNoText << 0 << 1 << "0012" << ConnectionSettings{};

        Values udpNo2Text = all;
        // Entry 7 is UdpNo2, which fills udpLocalPort. It and UdpIP, which is read after it, keep
        // their defaults, while every field read earlier keeps the stored value.
        udpNo2Text[7].second = "x";
        QTest::newRow("UdpNo2 stored as text keeps what came before")
            << udpNo2Text << 0 << 1 << "0012" << With([&](ConnectionSettings &s) {
                   s = allRead;
                   s.udpLocalPort = kDefaultNetworkPort;
                   s.udpAddress = kDefaultControllerAddress;
               });

        // A bad first value leaves the locale's language 2 and reads neither DeviceID nor CommNo,
        // although both are valid.
        QTest::newRow("bad LanguageIndex stops everything")
            << Values{{"LanguageIndex", "zh"}, {"DeviceID", "12"}, {"CommNo", 3}} << 2 << 2 << ""
            << ConnectionSettings{};

        // A value that is absent does not stop reading. The next stored value is still taken.
        QTest::newRow("missing values are skipped")
            << Values{{"NetNo", 7000}, {"UdpIP", "10.1.1.1"}} << 1 << 1 << ""
            << With([](ConnectionSettings &s) {
                   s.tcpPort = 7000;
                   s.udpAddress = "10.1.1.1";
               });

        // A number outside the language range gives 0, not the locale's language; these rows pass
        // 2 and 1 as the locale language.
        QTest::newRow("LanguageIndex above range") << Values{{"LanguageIndex", 5}} << 2 << 0 << ""
                                                   << ConnectionSettings{};
        QTest::newRow("LanguageIndex below range") << Values{{"LanguageIndex", -1}} << 1 << 0 << ""
                                                   << ConnectionSettings{};
    }

    void readingStopsAtFirstBadType()
    {
        QFETCH(Values, stored);
        QFETCH(int, localeLanguage);
        QFETCH(int, language);
        QFETCH(QString, deviceId);
        QFETCH(ConnectionSettings, expected);

        Store(stored);
        const auto store = OpenSettingsStore();
        const StartValues values = ReadStartValues(*store, ConnectionPage::Com, localeLanguage);
        QCOMPARE(values.languageIndex, language);
        // An empty column stands for no device ID, so the optional is compared through value_or.
        QCOMPARE(values.deviceId.value_or(QString()), deviceId);
        QCOMPARE(values.connection, expected);
    }

    void storedTypes()
    {
        QCOMPARE(StoredInteger(QVariant(5)), 5);
        // Numeric text is accepted as an integer, but "99999999999" does not fit in an int and
        // reads as none, as does a list.
        QCOMPARE(StoredInteger(QVariant(QStringLiteral("7"))), 7); // a settings file keeps no types
        QCOMPARE(StoredInteger(QVariant(QStringLiteral("abc"))), std::nullopt);
        QCOMPARE(StoredInteger(QVariant(QStringLiteral("99999999999"))), std::nullopt);
        QCOMPARE(StoredInteger(QVariant(QStringList{"1", "2"})), std::nullopt);
        QCOMPARE(StoredText(QVariant(5)), std::nullopt); // a registry number is not text
        QCOMPARE(StoredText(QVariant(QStringLiteral(" a "))), QStringLiteral(" a "));
    }

    // In the INI text an unquoted value with commas is parsed by QSettings as a string list. The
    // reader joins it back into the single text "115200,n,8,1".
    void handEditedSerialModeReadsWhole()
    {
        // Typed into the settings file by hand, without quotes: the commas
        // make it a list, which still reads as the one text.
        QFile file(StoreFile());
        // init removed only the file, and the folder may not exist yet, so it is created before
        // writing.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nCommNo=4\nBaudRate=115200,n,8,1\nNetNo=6000\n");
        file.close();

        const StartValues values = ReadStartValues(ConnectionPage::Com);
        QCOMPARE(values.connection.comPort, 4);
        QCOMPARE(values.connection.serialMode, QStringLiteral("115200,n,8,1"));
        QCOMPARE(values.connection.tcpPort, 6000);
        QCOMPARE(ReadSetting(setting::kBaudRate), QStringLiteral("115200,n,8,1"));
    }

    void textValuesKeepTheirSpaces()
    {
        const QString path = QStringLiteral(" /backups/site A, door 1 ");
        WriteSetting(setting::kParameterSavePath, path);
        QCOMPARE(ReadSetting(setting::kParameterSavePath), path);
        // An empty text is stored and read back as empty, not as missing.
        WriteSetting(setting::kCardNoMin, QString());
        QCOMPARE(ReadSetting(setting::kCardNoMin), QString());
    }

    void deviceIdFormatting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("formatted");
        // Numbers are padded to four digits and surrounding blanks are trimmed. Text, empty,
        // zero-or-less and non-numeric values give "0001". Longer numbers are kept as they are.
        QTest::newRow("two digits") << "12" << "0012";
        QTest::newRow("not a number") << "abc" << "0001";
        QTest::newRow("empty") << "" << "0001";
        QTest::newRow("already four") << "0042" << "0042";
        QTest::newRow("more than four") << "12345" << "12345";
        QTest::newRow("negative") << "-5" << "0001";
        QTest::newRow("surrounding blanks") << " 7 " << "0007";
    }

    void deviceIdFormatting()
    {
        QFETCH(QString, stored);
        QFETCH(QString, formatted);
        QCOMPARE(FormatDeviceId(stored), formatted);

        // Start-up applies the same formatting to the stored DeviceID.
        Store({{"DeviceID", stored}});
        QCOMPARE(ReadStartValues(ConnectionPage::Com).deviceId, formatted);
    }

    void startPage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ConnectionPage>("page");
        // Only "1", "2" and "3" choose a page; any other text, zero included, gives COM.
        QTest::newRow("COM") << "1" << ConnectionPage::Com;
        QTest::newRow("TCP") << "2" << ConnectionPage::Tcp;
        QTest::newRow("UDP") << "3" << ConnectionPage::Udp;
        QTest::newRow("other number") << "7" << ConnectionPage::Com;
        QTest::newRow("zero") << "0" << ConnectionPage::Com;
        QTest::newRow("not a number") << "UDP" << ConnectionPage::Com;
    }

    void startPage()
    {
        QFETCH(QString, stored);
        QFETCH(ConnectionPage, page);
        WriteSetting(setting::kMainActivePage, stored);
        QCOMPARE(ReadStartPage(), page);
    }

    void startPageRoundTrip()
    {
        for (const ConnectionPage page : {ConnectionPage::Com, ConnectionPage::Tcp, ConnectionPage::Udp}) {
            WriteSetting(setting::kMainActivePage, PageText(page));
            QCOMPARE(ReadStartPage(), page);
        }
        // The loop writes UDP last, and PageText writes it as "3".
        QCOMPARE(ReadSetting(setting::kMainActivePage), QStringLiteral("3"));
    }

    void languageForLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("language");
        // Mainland Chinese gives 2, Taiwan and Hong Kong give 1, and every other locale shown
        // gives 0.
        QTest::newRow("mainland China") << "zh_CN" << 2;
        QTest::newRow("Taiwan") << "zh_TW" << 1;
        QTest::newRow("Hong Kong") << "zh_HK" << 1;
        QTest::newRow("English") << "en_US" << 0;
        QTest::newRow("German") << "de_DE" << 0;
        QTest::newRow("Japanese") << "ja_JP" << 0;
    }

    void languageForLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, language);
        QCOMPARE(LanguageForLocale(QLocale(locale)), language);
        // With nothing stored, start-up takes the locale's language.
        QCOMPARE(ReadStartValues(*OpenSettingsStore(), ConnectionPage::Com, language).languageIndex, language);
    }

    void firstTickSelection_data()
    {
        QTest::addColumn<int>("comPort");
        QTest::addColumn<QStringList>("comPorts");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("comIndex");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<int>("comPortAfter");
        const QStringList ports{"COM1", "COM10", "COM7"};
        // The port is matched against the whole entry "COM" plus the number. Port 7 finds "COM7"
        // at index 2, and port 1 finds "COM1" rather than "COM10". A port not listed gives -1 and
        // stays stored.
        QTest::newRow("stored port listed") << 7 << ports << "19200,e,8,1" << 2 << 0 << 7;
        QTest::newRow("stored port gone") << 3 << ports << "19200,e,8,1" << -1 << 0 << 3;
        QTest::newRow("no port: last entry") << 0 << ports << "115200,n,8,1" << 2 << 1 << 0;
        // A negative port is reset to 0 in the settings passed in, and then picks the last entry
        // like port 0.
        QTest::newRow("negative port reset") << -4 << ports << "19200,e,8,1" << 2 << 0 << 0;
        QTest::newRow("empty list") << 0 << QStringList{} << "19200,e,8,1" << -1 << 0 << 0;
        // Modes are matched case for case, so "E" instead of "e" finds no entry and gives -1.
        QTest::newRow("mode not offered") << 1 << ports << "19200,E,8,1" << 0 << -1 << 1;
    }

    void firstTickSelection()
    {
        QFETCH(int, comPort);
        QFETCH(QStringList, comPorts);
        QFETCH(QString, mode);
        QFETCH(int, comIndex);
        QFETCH(int, modeIndex);
        QFETCH(int, comPortAfter);
        ConnectionSettings settings;
        settings.comPort = comPort;
        settings.serialMode = mode;
        const ConnectionPageValues page =
            PageValuesForFirstTick(settings, comPorts, {"19200,e,8,1", "115200,n,8,1"});
        QCOMPARE(page.comPortIndex, comIndex);
        QCOMPARE(page.serialModeIndex, modeIndex);
        QCOMPARE(settings.comPort, comPortAfter);
    }

    void saveConnectionSettings_data()
    {
        QTest::addColumn<ConnectionPage>("page");
        QTest::addColumn<Values>("expected");
        // The page being saved writes its own ports from the working settings. Ports of the other
        // pages are written as 0, except UdpNo2, which is written as 5001. Addresses and the
        // serial mode of the other pages keep the old stored texts. DeviceID and the page number
        // are always written.
        QTest::newRow("COM") << ConnectionPage::Com
                             << Values{{"CommNo", 4},         {"NetNo", 0},          {"UdpNo1", 0},
                                       {"UdpNo2", 5001},      {"BaudRate", "9600,n,8,1"}, {"NetIP", "1.1.1.1"},
                                       {"UdpIP", "2.2.2.2"},  {"DeviceID", "0007"}, {"MainActivePage", "1"}};
        QTest::newRow("TCP") << ConnectionPage::Tcp
                             << Values{{"CommNo", 0},         {"NetNo", 6000},       {"UdpNo1", 0},
                                       {"UdpNo2", 5001},      {"BaudRate", "old"},   {"NetIP", "10.0.0.5"},
                                       {"UdpIP", "2.2.2.2"},  {"DeviceID", "0007"}, {"MainActivePage", "2"}};
        QTest::newRow("UDP") << ConnectionPage::Udp
                             << Values{{"CommNo", 0},         {"NetNo", 0},          {"UdpNo1", 6001},
                                       {"UdpNo2", 6002},      {"BaudRate", "old"},   {"NetIP", "1.1.1.1"},
                                       {"UdpIP", "10.0.0.6"}, {"DeviceID", "0007"}, {"MainActivePage", "3"}};
    }

    void saveConnectionSettings()
    {
        QFETCH(ConnectionPage, page);
        QFETCH(Values, expected);
        // What an earlier connection left behind.
        Store({{"CommNo", 9}, {"NetNo", 9}, {"UdpNo1", 9}, {"UdpNo2", 9}, {"BaudRate", "old"},
               {"NetIP", "1.1.1.1"}, {"UdpIP", "2.2.2.2"}, {"DeviceID", "0003"}});

        const ConnectionSettings working = With([](ConnectionSettings &s) {
            s.comPort = 4;
            s.serialMode = "9600,n,8,1";
            s.tcpPort = 6000;
            s.tcpAddress = "10.0.0.5";
            s.udpDestinationPort = 6001;
            s.udpLocalPort = 6002;
            s.udpAddress = "10.0.0.6";
        });
        WriteConnectionSettings(page, working, QStringLiteral("0007"));

        const auto store = OpenSettingsStore();
        for (const auto &[name, value] : expected) {
            // Integer expectations are read through ReadIntegerSetting and all others as text,
            // matching how each was written.
            if (value.typeId() == QMetaType::Int)
                QCOMPARE(ReadIntegerSetting(name), value.toInt());
            else
                QCOMPARE(ReadSetting(name), value.toString());
        }

        // The next start comes back to the saved values, on the page saved with them.
        const StartValues next = ReadStartValues(ReadStartPage());
        QCOMPARE(next.connection.startPage, page);
        QCOMPARE(next.deviceId, QStringLiteral("0007"));
        QCOMPARE(next.connection.comPort, page == ConnectionPage::Com ? 4 : 0);
        QCOMPARE(next.connection.tcpPort, page == ConnectionPage::Tcp ? 6000 : 0);
        QCOMPARE(next.connection.udpDestinationPort, page == ConnectionPage::Udp ? 6001 : 0);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
