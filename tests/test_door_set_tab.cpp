// The Door Set tab against a virtual controller: what a read shows (PINs,
// relays, sensors and the contact buttons derived from the contact strings),
// what a write sends and in which order, where a read or a write stops, the
// writes refused before anything is sent, the OFF button and the sensor
// channel choice, the opening read, and a backup line restored as read.

#include "test_parameter_window_fixture.h"

#include "parameters/groups/door_set_group.h"
#include "parameters/groups/group_registry.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace doralix;
using namespace doralix::parameters;

namespace {

// An ED record with no PIN on any door: each of the four doors has an eight-character field, and
// an all-F field shows as an empty PIN. kZeros is a module's 16-character contact string with
// every channel at '0'. In a contact string, character n stands for channel n: '1' marks a
// normally open sensor and '0' a normally closed one. The writes therefore send kZeros for modules
// that no normally open door uses.
const QByteArray kNoPins(32, 'F');
const QByteArray kZeros(16, '0');
// Door d opens relay d of the controller for 5 s; no door sensors.
const QByteArray kFactoryIo("001005002005003005004005000000000000");

// Builds a control's object name from its prefix and a two-digit door number; Door("edtDoor_Pin",
// 2) gives "edtDoor_Pin02".
QString Door(const char *prefix, int door) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(door, 2, 10, QLatin1Char('0')); }

// The request texts of the whole door set write, as the controller gets them.
QStringList WriteRequests(const QByteArray &apb, const QByteArray &pins, const QByteArray &io,
                          const QList<QByteArray> &contacts)
{
    // Each request is the address "0001" followed by the command and its data.
    QStringList requests;
    // The order is DI (A.P.B levels), then ED (PINs), then JE (relays and sensors), then one DJ
    // per module.
    for (const QByteArray &command : {"DI" + apb, "ED" + pins, "JE" + io})
        requests << QStringLiteral("0001") + QString::fromLatin1(command);
    // contacts needs one string per module index, from 0 to kModuleCount - 1; a shorter list would
    // index out of range.
    for (int module = 0; module < kModuleCount; ++module)
        requests << QStringLiteral("0001DJ%1").arg(module) + QString::fromLatin1(contacts[module]);
    return requests;
}

// The same chain without data, as the tab's read sends it. The failed-read rows use its first
// seven entries, DI through DJ3, as the prefix that precedes DJ4.
QStringList ReadRequests()
{
    QStringList requests{"0001DI", "0001ED", "0001JE"};
    for (int module = 0; module < kModuleCount; ++module)
        requests << QStringLiteral("0001DJ%1").arg(module);
    return requests;
}

} // namespace

// Each slot drives the Door Set tab of a window opened by the fixture. It checks controls by
// object name and looks at m_sim for what the simulated controller received and which messages
// were shown.
class DoorSetTabTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts from a freshly opened
    // window.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void pinFieldsShowTheirDigits_data();
    void pinFieldsShowTheirDigits();
    void readShowsRelaysAndSensors_data();
    void readShowsRelaysAndSensors();
    void failedReadKeepsWhatEarlierStepsShowed_data();
    void failedReadKeepsWhatEarlierStepsShowed();
    void writeSendsEveryRecordInOrder();
    void writeStopsAtItsFirstFailure_data();
    void writeStopsAtItsFirstFailure();
    void writesThatCannotBeSentAreRefused_data();
    void writesThatCannotBeSentAreRefused();
    void offButtonAndSensorChannelChoice();
    void openingReadFillsTheDoors();
    void backupLineWithLowerCaseFRestores();

private:
    // Looks up a door's combo box; Box("cbxDoor_SID", 1) finds "cbxDoor_SID01".
    QComboBox *Box(const char *prefix, int door) const { return Control<QComboBox>(Door(prefix, door)); }
    // Which of a door's contact buttons is down: "OFF", "NO" or "NC".
    QString ContactOf(int door) const;
    void Get();
    void Set();
};

// The button names carry the door and a button number with no padding: "btnDoor_Status12" is door
// 1's second button. The tests use button 1 as OFF, 2 as NO and 3 as NC.
QString DoorSetTabTest::ContactOf(int door) const
{
    QStringList down;
    for (int button = 1; button <= 3; ++button) {
        auto *contact = Control<QPushButton>(QStringLiteral("btnDoor_Status%1%2").arg(door).arg(button));
        if (contact->isChecked())
            down << contact->text();
    }
    // Joining every pressed button's text means two pressed buttons read as, say, "NO+NC", and
    // none as an empty string. A comparison with a single name therefore also proves that exactly
    // one button is down.
    return down.join(QLatin1Char('+'));
}

// Get clicks the tab's read button and Set its write button; every request and message they cause
// goes through m_sim.
void DoorSetTabTest::Get() { Click(QStringLiteral("btnDoorSet_Get")); }
void DoorSetTabTest::Set() { Click(QStringLiteral("btnDoorSet_Set")); }

void DoorSetTabTest::pinFieldsShowTheirDigits_data()
{
    // field is door 2's eight-character PIN field; shown is what its edit must hold after the
    // read.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits then F") << QByteArray("1234FFFF") << "1234";
    QTest::newRow("no PIN") << QByteArray("FFFFFFFF") << "";
    QTest::newRow("eight digits") << QByteArray("12345678") << "12345678";
    QTest::newRow("lower-case f") << QByteArray("1234ffff") << "1234";
    // Only the characters before the first F or f are shown, so the "4" after the f is dropped.
    QTest::newRow("up to the first f") << QByteArray("12f4FFFF") << "12";
}

void DoorSetTabTest::pinFieldsShowTheirDigits()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, shown);
    // Doors 1 to 4 take eight characters each. Door 1 has no PIN, door 3 has "1" followed by
    // padding, and door 4 has no PIN.
    m_sim.SetRecord(records::kDoorPins, 1, "FFFFFFFF" + field + "1FFFFFFF" + "FFFFFFFF");
    Get();
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 2))->text(), shown);
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 1))->text(), QString());
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 3))->text(), QStringLiteral("1"));
    // A plain read sends DI, ED, JE and every DJ exactly once, in that order, and shows one "OK!".
    QCOMPARE(m_sim.Requests(), ReadRequests());
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

void DoorSetTabTest::readShowsRelaysAndSensors_data()
{
    // A sensor field is three characters: the module digit, then a two-digit channel.
    QTest::addColumn<QByteArray>("door1Sensor"); // sensor field of door 1 in JE
    QTest::addColumn<QByteArray>("module2");     // contact string of module 2
    QTest::addColumn<int>("sensorModule");        // item indexes shown for door 1 (-1: none)
    QTest::addColumn<int>("sensorChannel");
    QTest::addColumn<QString>("contact");

    // "205" is module 2, channel 05. Character 5 of module 2's string is '1' in the first row (NO)
    // and '0' in the second (NC).
    QTest::newRow("normally open") << QByteArray("205") << QByteArray("0000100000000000") << 2 << 5 << "NO";
    QTest::newRow("normally closed") << QByteArray("205") << QByteArray("1111011111111111") << 2 << 5 << "NC";
    QTest::newRow("no channel: no sensor whatever the string") << QByteArray("200") << QByteArray(16, '1') << 2 << 0
                                                               << "OFF";
    // Module 9 has no contact string: the door shows a normally closed
    // sensor and its module box stays empty, so a write asks for a module.
    QTest::newRow("module above 8") << QByteArray("905") << QByteArray(16, '1') << -1 << 5 << "NC";
    // Channel 17 is past the last channel, so the channel box has no selection (-1) and the door
    // shows no sensor.
    QTest::newRow("channel above 16: no sensor") << QByteArray("217") << QByteArray(16, '1') << 2 << -1 << "OFF";
    // A channel that does not parse ends up at item 0, and the door shows no sensor.
    QTest::newRow("channel not a number") << QByteArray("2X5") << QByteArray(16, '1') << 2 << 0 << "OFF";
}

void DoorSetTabTest::readShowsRelaysAndSensors()
{
    QFETCH(QByteArray, door1Sensor);
    QFETCH(QByteArray, module2);
    QFETCH(int, sensorModule);
    QFETCH(int, sensorChannel);
    QFETCH(QString, contact);

    // One level digit per door, so door d shows level index d - 1.
    m_sim.SetRecord(records::kDoorApb, 1, "0123");
    // Each door's relay field is six characters: module digit, two-digit channel and three-digit
    // open time. "112030" is module 1, channel 12, 030 s; "800999" is module 8, channel 00 (shown
    // as "Disable"), 999 s. After the four relay fields come the four sensor fields.
    m_sim.SetRecord(records::kDoorIo, 1, "112030" "800999" "003005" "004005" + door1Sensor + "116" "000" "000");
    m_sim.SetRecord(records::kDoorContacts, 2, module2);
    // Module 1's string has '1' at character 16, which makes door 2 ("116") normally open.
    m_sim.SetRecord(records::kDoorContacts, 1, "0000000000000001");
    Get();

    for (int door = 1; door <= kDoorCount; ++door)
        QCOMPARE(Box("cbxDoor_APB", door)->currentIndex(), door - 1);
    QCOMPARE(Box("cbxDoor_RID", 1)->currentText(), QString::fromUtf8("1、Module #1"));
    QCOMPARE(Box("cbxDoor_RCH", 1)->currentText(), QStringLiteral("Channel #12"));
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Time", 1))->text(), QStringLiteral("030"));
    // Module digit 8 selects item 8 of the relay module box.
    QCOMPARE(Box("cbxDoor_RID", 2)->currentIndex(), 8);
    QCOMPARE(Box("cbxDoor_RCH", 2)->currentText(), QStringLiteral("Disable"));
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Time", 2))->text(), QStringLiteral("999"));
    QCOMPARE(Box("cbxDoor_SID", 1)->currentIndex(), sensorModule);
    QCOMPARE(Box("cbxDoor_SCH", 1)->currentIndex(), sensorChannel);
    QCOMPARE(ContactOf(1), contact);
    // Door 2 uses channel 16 of module 1, normally open; doors 3 and 4 have no sensor.
    QCOMPARE(ContactOf(2), QStringLiteral("NO"));
    // Door 3's sensor field is "000", so its contact is OFF.
    QCOMPARE(ContactOf(3), QStringLiteral("OFF"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // A read from the tab leaves the mem_doorset_save text empty.
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("mem_doorset_save"))->property("plainText").toString(),
             QString());
}

void DoorSetTabTest::failedReadKeepsWhatEarlierStepsShowed_data()
{
    // The read that fails. It either gets a reply of the wrong length or is refused with 'C'.
    QTest::addColumn<QByteArray>("faultyCommand");
    QTest::addColumn<bool>("wrongLength"); // else refused
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("ioShown");

    QStringList toJe{"0001DI", "0001ED", "0001JE"};
    // JE data is 36 characters long, so a 35-character reply is the wrong one. The read ends at JE
    // after a single request, without repeating it.
    QTest::newRow("JE answered with 35 characters") << QByteArray("JE") << true << toJe << false;
    QStringList toDj4 = ReadRequests().mid(0, 7);
    // A refused DJ4 shows up five times in the log, and nothing is requested after it.
    toDj4 << QStringList(5, QStringLiteral("0001DJ4"));
    QTest::newRow("DJ4 refused") << QByteArray("DJ4") << false << toDj4 << true;
}

void DoorSetTabTest::failedReadKeepsWhatEarlierStepsShowed()
{
    QFETCH(QByteArray, faultyCommand);
    QFETCH(bool, wrongLength);
    QFETCH(QStringList, requests);
    QFETCH(bool, ioShown);

    m_sim.SetRecord(records::kDoorApb, 1, "2222");
    m_sim.SetRecord(records::kDoorPins, 1, "1111FFFF" + QByteArray(24, 'F'));
    // Door 1 has a normally open sensor on channel 3 of the controller.
    m_sim.SetRecord(records::kDoorIo, 1, "009007" + kFactoryIo.mid(6, 18) + "003000000000");
    m_sim.SetRecord(records::kDoorContacts, 0, "0010000000000000");
    if (wrongLength)
        m_sim.controller->SetFixedReplies({{faultyCommand, QByteArray(35, '0')}});
    else
        m_sim.controller->SetForcedRefusals({{faultyCommand, 'C'}});
    Get();

    QCOMPARE(m_sim.Requests(), requests);
    // The first read that failed is named, with why.
    QCOMPARE(m_sim.MessageTexts(), QStringList{QStringLiteral("Error!\n0001%1: %2")
                                                   .arg(QString::fromLatin1(faultyCommand),
                                                        wrongLength ? QStringLiteral("the reply was not the one expected")
                                                                    : QStringLiteral("the controller refused it (C)"))});
    // DI and ED were read before the failure, so level "2" and PIN "1111" stay on display.
    QCOMPARE(Box("cbxDoor_APB", 1)->currentIndex(), 2);
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 1))->text(), QStringLiteral("1111"));
    // The JE values (channel item 9, time 007) are shown only when JE itself was read; after a bad
    // JE reply, door 1 does not show them.
    QCOMPARE(Box("cbxDoor_RCH", 1)->currentIndex(), ioShown ? 9 : 1);
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Time", 1))->text(), ioShown ? QStringLiteral("007") : QStringLiteral("000"));
    // The contact buttons are derived from a complete read only.
    QCOMPARE(ContactOf(1), QStringLiteral("OFF"));
    // The main control is enabled again once the failed read is over.
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());
}

void DoorSetTabTest::writeSendsEveryRecordInOrder()
{
    Get();
    // The read's own requests are cleared, so only the write's requests are compared.
    m_sim.controller->ClearLog();
    // Door 1: sensor module 2, channel 5, normally open; a PIN that is no number.
    Box("cbxDoor_SID", 1)->setCurrentIndex(2);
    Box("cbxDoor_SCH", 1)->setCurrentIndex(5);
    Control<QPushButton>(QStringLiteral("btnDoor_Status12"))->click();
    // "12AB" is not a number. It is written as no PIN ("FFFFFFFF"), and its edit is empty after
    // the write.
    Control<QLineEdit>(Door("edtDoor_Pin", 1))->setText(QStringLiteral("12AB"));
    Control<QLineEdit>(Door("edtDoor_Pin", 2))->setText(QStringLiteral("1234"));
    // Door 3: channel chosen, then no sensor after all; door 4 normally closed on channel 1.
    Box("cbxDoor_SCH", 3)->setCurrentIndex(7);
    Box("cbxDoor_SCH", 4)->setCurrentIndex(1);
    // NC for door 4 keeps character 1 of module 0's string at '0', so contacts[0] stays kZeros.
    Control<QPushButton>(QStringLiteral("btnDoor_Status43"))->click();
    Box("cbxDoor_APB", 4)->setCurrentIndex(3);
    // The time "30" goes out padded to three digits, as "002030" in door 2's relay field.
    Control<QLineEdit>(Door("edtDoor_Time", 2))->setText(QStringLiteral("30"));
    Set();

    // Only module 2 differs from all-zero: door 1's normally open channel 5 puts a '1' at its
    // character 5.
    QList<QByteArray> contacts(kModuleCount, kZeros);
    contacts[2] = "0000100000000000";
    QCOMPARE(m_sim.Requests(), WriteRequests("0003", "FFFFFFFF1234FFFF" + QByteArray(16, 'F'),
                                             "001005002030003005004005" "205" "000" "000" "001", contacts));
    // The first "OK!" belongs to the read before the write, the second to the write.
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!"}));
    QCOMPARE(m_sim.Record(records::kDoorContacts, 2), contacts[2]);
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 1))->text(), QString());
    // After the write, door 3's sensor channel box shows "Disable", matching the "000" it sent.
    QCOMPARE(Box("cbxDoor_SCH", 3)->currentText(), QStringLiteral("Disable"));
    QCOMPARE(ContactOf(1), QStringLiteral("NO"));
    QCOMPARE(ContactOf(3), QStringLiteral("OFF"));
    QCOMPARE(ContactOf(4), QStringLiteral("NC"));

    // What was written reads back the same.
    m_sim.controller->ClearLog();
    // Reading back proves the record round-trips: the time is shown as "030", and door 1 reads as
    // NO because module 2's stored string has '1' at channel 5.
    Get();
    QCOMPARE(Box("cbxDoor_SID", 1)->currentIndex(), 2);
    QCOMPARE(Box("cbxDoor_SCH", 1)->currentIndex(), 5);
    QCOMPARE(ContactOf(1), QStringLiteral("NO"));
    QCOMPARE(ContactOf(4), QStringLiteral("NC"));
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 2))->text(), QStringLiteral("1234"));
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Time", 2))->text(), QStringLiteral("030"));
}

void DoorSetTabTest::writeStopsAtItsFirstFailure_data()
{
    QTest::addColumn<QByteArray>("refused");
    // sentBefore is also the refused request's index in WriteRequests: ED is at 1, JE at 2 and DJ3
    // at 6, since DJ0 follows JE at index 3.
    QTest::addColumn<int>("sentBefore"); // commands of the chain that went through

    QTest::newRow("ED refused") << QByteArray("ED") << 1;
    QTest::newRow("JE refused") << QByteArray("JE") << 2;
    QTest::newRow("DJ3 refused") << QByteArray("DJ3") << 6;
}

void DoorSetTabTest::writeStopsAtItsFirstFailure()
{
    QFETCH(QByteArray, refused);
    QFETCH(int, sentBefore);
    Get();
    m_sim.controller->ClearLog();
    m_sim.controller->SetForcedRefusals({{refused, 'C'}});
    Set();
    // The simulator's records as the read found them: every level 0, no PINs, factory I/O and
    // all-zero contact strings. Set writes them back unchanged.
    const QStringList all = WriteRequests("0000", kNoPins, kFactoryIo, QList<QByteArray>(kModuleCount, kZeros));
    // The requests before the refused one go out once, the refused one shows up five times, and
    // nothing follows it.
    QCOMPARE(m_sim.Requests(), all.mid(0, sentBefore) + QStringList(5, all[sentBefore]));
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "Error!\n" + all[sentBefore] + ": the controller refused it (C)"}));
}

void DoorSetTabTest::writesThatCannotBeSentAreRefused_data()
{
    QTest::addColumn<QString>("control");
    // A combo row gives an item index as text; "-1" leaves the box with no selection.
    QTest::addColumn<QString>("text");   // an edit's text, or a box's item index
    QTest::addColumn<bool>("normallyClosed"); // door 1's contact
    // Each row changes one control, and refusals lists the message lines for that change. An empty
    // list means the write must go out.
    QTest::addColumn<QStringList>("refusals"); // message lines; none: the write goes out

    const QString time = QStringLiteral("Open Door Relay Time: not a number from 1 to 999");
    QTest::newRow("open time 0") << "edtDoor_Time02" << "0" << false << QStringList{"Door #2, " + time};
    QTest::newRow("open time not a number") << "edtDoor_Time03" << "5s" << false << QStringList{"Door #3, " + time};
    QTest::newRow("open time empty") << "edtDoor_Time01" << "" << false << QStringList{"Door #1, " + time};
    QTest::newRow("level without selection") << "cbxDoor_APB04" << "-1" << false
                                             << QStringList{"Door #4, A.P.B Level: no value selected"};
    QTest::newRow("relay channel without selection")
        << "cbxDoor_RCH02" << "-1" << false << QStringList{"Door #2, Open Door Relay Channel: no value selected"};
    QTest::newRow("relay module without selection")
        << "cbxDoor_RID01" << "-1" << false << QStringList{"Door #1, Open Door Relay Module ID: no value selected"};
    QTest::newRow("sensor module without selection")
        << "cbxDoor_SID01" << "-1" << true << QStringList{"Door #1, Door Sensor Module ID: no value selected"};
    QTest::newRow("sensor channel without selection")
        << "cbxDoor_SCH01" << "-1" << true << QStringList{"Door #1, Door Sensor Channel: no value selected"};
    // A door without sensor writes "000" whatever its sensor boxes hold.
    QTest::newRow("no sensor, module without selection") << "cbxDoor_SID01" << "-1" << false << QStringList{};
}

void DoorSetTabTest::writesThatCannotBeSentAreRefused()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, normallyClosed);
    QFETCH(QStringList, refusals);

    Get();
    m_sim.controller->ClearLog();
    // Choosing a channel this way, without an activated signal, does not give door 1 a sensor.
    // Only the NC click turns one on, and only with a sensor are the sensor boxes checked.
    Box("cbxDoor_SCH", 1)->setCurrentIndex(4);
    if (normallyClosed)
        Control<QPushButton>(QStringLiteral("btnDoor_Status13"))->click();
    // Edit rows and combo rows share one column, so the control's actual type decides how text is
    // applied.
    if (auto *edit = qobject_cast<QLineEdit *>(Control(control)))
        edit->setText(text);
    else
        Control<QComboBox>(control)->setCurrentIndex(text.toInt());
    Set();

    if (refusals.isEmpty()) {
        // The request at index 2 is JE, after DI and ED. Door 1 still writes "000" as its sensor,
        // so the factory I/O goes out unchanged.
        QCOMPARE(m_sim.Requests().at(2), QStringLiteral("0001JE") + QString::fromLatin1(kFactoryIo));
        QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("OK!"));
        return;
    }
    // A refused write sends no request at all, not even DI.
    QCOMPARE(m_sim.Requests(), QStringList());
    QCOMPARE(m_sim.MessageTexts().last(),
             (QStringList{"Error!"} + refusals + QStringList{"Nothing was written to the controller."}).join('\n'));
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());

    // Several at once are all named, door by door, in the current language.
    Control<QLineEdit>(Door("edtDoor_Time", 4))->setText(QStringLiteral("0"));
    SelectLanguage(kTraditionalChinese);
    Set();
    const QStringList lines = m_sim.MessageTexts().last().split('\n');
    QCOMPARE(lines.size(), refusals.size() + 3);
    const int chinese = kTraditionalChinese;
    // Door 4's time line comes just before the closing line, with each part taken from the
    // catalogue in the selected language.
    QCOMPARE(lines.mid(lines.size() - 2),
             (QStringList{Text(text::kDoor4, chinese) + QStringLiteral(", ") + Text(text::kOpenDoorRelay, chinese)
                              + QLatin1Char(' ') + Text(text::kDoorOpenTime, chinese) + QStringLiteral(": ")
                              + Text(text::kNotOneTo999, chinese),
                          Text(text::kNothingWrittenToController, chinese)}));
    SelectLanguage(kEnglish);
    // The second, still refused write sent nothing either.
    QCOMPARE(m_sim.Requests(), QStringList());
}

void DoorSetTabTest::offButtonAndSensorChannelChoice()
{
    Get();
    // OFF takes the channel away.
    Box("cbxDoor_SCH", 2)->setCurrentIndex(6);
    Control<QPushButton>(QStringLiteral("btnDoor_Status22"))->click();
    Control<QPushButton>(QStringLiteral("btnDoor_Status21"))->click();
    QCOMPARE(Box("cbxDoor_SCH", 2)->currentText(), QStringLiteral("Disable"));
    QCOMPARE(ContactOf(2), QStringLiteral("OFF"));

    // Choosing a channel for a door without sensor makes it normally open;
    // the other doors without a channel stay without sensor.
    QComboBox *channel = Box("cbxDoor_SCH", 1);
    // setCurrentIndex alone changes no contact. Emitting activated is the user's choice that the
    // tab reacts to.
    channel->setCurrentIndex(3);
    emit channel->activated(3);
    QCOMPARE(ContactOf(1), QStringLiteral("NO"));
    // Only the door whose box was activated changes. Door 2, without a channel, stays OFF.
    QCOMPARE(ContactOf(2), QStringLiteral("OFF"));
    // A door already normally closed stays so.
    Control<QPushButton>(QStringLiteral("btnDoor_Status13"))->click();
    emit channel->activated(3);
    QCOMPARE(ContactOf(1), QStringLiteral("NC"));
    // Only the read at the start showed a message; the button clicks and channel choices show
    // none.
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

void DoorSetTabTest::openingReadFillsTheDoors()
{
    m_sim.SetRecord(records::kDoorPins, 1, "FFFFFFFFFFFFFFFFFFFFFFFF4321FFFF");
    // The first 24 characters are the factory relays. The sensor fields are "000" for doors 1 to 3
    // and "816" for door 4 (module 8, channel 16). Module 8's string has '1' at character 16, so
    // door 4 reads as normally open.
    m_sim.SetRecord(records::kDoorIo, 1, kFactoryIo.left(24) + "000" "000" "000" "816");
    m_sim.SetRecord(records::kDoorContacts, 8, "0000000000000001");
    // The start timer's handler runs the tab's read with no button click.
    m_window->tmrStartTimer();
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Pin", 4))->text(), QStringLiteral("4321"));
    QCOMPARE(Control<QLineEdit>(Door("edtDoor_Time", 3))->text(), QStringLiteral("005"));
    QCOMPARE(ContactOf(4), QStringLiteral("NO"));
    QCOMPARE(ContactOf(1), QStringLiteral("OFF"));
    // The opening read goes on to DJ8 and derives the contact buttons from it.
    QVERIFY(m_sim.Requests().contains(QStringLiteral("0001DJ8")));
    // The opening read, unlike a read from the tab, shows no message.
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("mem_doorset_save"))->property("plainText").toString(),
             QString());
}

void DoorSetTabTest::backupLineWithLowerCaseFRestores()
{
    // A controller that pads PINs with a lower-case f: its backup line is
    // sent back as it was read, and the controller takes it.
    const QByteArray pins = "1234ffff" + QByteArray(24, 'F');
    m_sim.SetRecord(records::kDoorPins, 1, pins);
    const GroupReadResult read = ReadGroup(GroupOf(ParameterGroup::DoorSet));
    QCOMPARE(read.failedReads, 0);
    // Twelve lines: DI, ED and JE, then one DJ per module.
    QCOMPARE(read.lines.size(), 12);
    // The backup keeps the ED line exactly as read, with the lower-case f.
    QCOMPARE(read.lines[1], "ED" + pins);

    // The simulator's PINs are cleared first, so the check after the restore can only pass if the
    // restore wrote them.
    m_sim.SetRecord(records::kDoorPins, 1, kNoPins);
    const GroupRestoreOutcome restored = m_window->TxAllLines(GroupOf(ParameterGroup::DoorSet), read.lines);
    QCOMPARE(restored.linesFailed, 0);
    // The lower-case padding came back unchanged, and the controller accepted it.
    QCOMPARE(m_sim.Record(records::kDoorPins, 1), pins);
}

QTEST_MAIN(DoorSetTabTest)
#include "test_door_set_tab.moc"
