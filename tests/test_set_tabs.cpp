// The APPSet, DiSet and DoSet tabs against a virtual controller: what a read
// of one set sends and shows, the chain that a failed part stops, what a
// write sends (fields no control shows kept as read, fixed texts only for a
// set never read), time zone references that keep their meaning when some
// time zones cannot be read, and the backup's reads of every set.

#include "test_parameter_window_fixture.h"

#include "parameters/groups/app_set_group.h"
#include "parameters/groups/di_set_group.h"
#include "parameters/groups/do_set_group.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace doralix;
using namespace doralix::parameters;

Q_DECLARE_METATYPE(const doralix::records::RecordShape *)

namespace {

// "FD01" .. "FD60": the reads that fill the time zone lists.
QStringList TimeZoneReads()
{
    QStringList reads;
    for (int number = 1; number <= 60; ++number)
        reads << QStringLiteral("FD%1").arg(number, 2, 10, QLatin1Char('0'));
    return reads;
}

QByteArray Repeated(const char *text, int times) { return QByteArray(text).repeated(times); }

} // namespace

// Each test works on a window opened by init and closed by cleanup. The private fixture supplies
// m_sim, m_window, Control, Click, OpenWindow and CloseWindow. Through m_sim the test sets what
// the virtual controller holds and reads back what was sent and shown.
class SetTabsTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and every data row, and cleanup after each. A
    // failed OpenWindow fails that row before any control is touched.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void appSetReadShowsPartA();
    void firstWriteOfAnUnreadSetSendsFixedTexts_data();
    void firstWriteOfAnUnreadSetSendsFixedTexts();
    void failedPartStopsTheSetsChain_data();
    void failedPartStopsTheSetsChain();
    void closingTheNumberListReadsAgain();
    void diInputsReadAndWrittenBack();
    void doModes_data();
    void doModes();
    void chosenDoSetIsReadAfterTheTimeZones();
    void hiddenFieldsKeptFromTheRead_data();
    void hiddenFieldsKeptFromTheRead();
    void referencesKeepTheirMeaningWhenTimeZonesAreMissing();
    void referencesNeverReadAreNotWritten();
    void backupReadsEverySetsPartsAndChangesNoControl();

private:
    // Index is -1 when a list has no chosen item, as for references no item stands for and for
    // lists a backup leaves unfilled.
    int Index(const QString &list) const { return Control<QComboBox>(list)->currentIndex(); }
    bool Checked(const QString &box) const { return Control<QAbstractButton>(box)->isChecked(); }
    // Requests without the device address whose letters are among `letters`.
    QStringList Sent(const QStringList &letters) const;
};

// Only the order of sending is kept, with retries included. The first four characters are the
// device address, so "0001EB01" becomes "EB01", and only the first two letters of the rest decide
// whether a request is kept.
QStringList SetTabsTest::Sent(const QStringList &letters) const
{
    QStringList sent;
    for (const QString &request : m_sim.Requests()) {
        // Every logged request is taken to start with a four-character address, as in the
        // "0001EB01" of the error messages.
        const QString command = request.mid(4);
        if (letters.contains(command.left(2)))
            sent << command;
    }
    return sent;
}

// Part A of set 1 is filled; parts B and C keep whatever the simulator holds by default.
void SetTabsTest::appSetReadShowsPartA()
{
    m_sim.SetRecord(records::kAppSetA, 1, "A3F0102030401020304");
    Click(QStringLiteral("btnAPPSet_Get"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // All 60 time zone reads go out before the set's three parts, and the parts go in the order A,
    // B, C. A single OK follows the whole chain.
    QCOMPARE(Sent({"FD", "EA", "EB", "EC"}), (TimeZoneReads() + QStringList{"EA01", "EB01", "EC01"}));
    // A = readers 8 and 6, 3 = readers 2 and 1, F = every door.
    for (int reader = 1; reader <= 8; ++reader) {
        const bool expected = reader == 8 || reader == 6 || reader == 2 || reader == 1;
        QCOMPARE(Checked(QStringLiteral("chkReader%1_appset").arg(reader)), expected);
    }
    for (int door = 1; door <= 4; ++door) {
        QVERIFY(Checked(QStringLiteral("chkDoorExit%1").arg(door)));
        // A list's item index is the zone number minus one, so zone 01 of door 1 is item 0 and
        // zone 04 of door 4 is item 3.
        QCOMPARE(Index(QStringLiteral("cmbDoorPINTimeZone%1").arg(door)), door - 1);
        QCOMPARE(Index(QStringLiteral("cmbHolderPINTimeZone%1").arg(door)), door - 1);
    }
    // Each item shows the zone number in brackets, followed by that zone's values as read from the
    // controller.
    QCOMPARE(Control<QComboBox>(QStringLiteral("cmbDoorPINTimeZone1"))->itemText(0), QStringLiteral("[01] 31,00,00"));
}

void SetTabsTest::firstWriteOfAnUnreadSetSendsFixedTexts_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("writes");
    // Three runs of 16 characters each, 48 in all, built from "01" pairs.
    const QByteArray holidays = "0101010101010101" + Repeated("01", 8) + "0101010101010101";
    // Part A of the application set is "000" followed by 8 pairs of "01". Part B also carries
    // three fixed 8-digit groups of ones and zeros. Part C is 7 pairs of "01" followed by seven
    // zeros.
    QTest::newRow("application set")
        << "ts07" << "btnAPPSet_Set"
        << QStringList{"EA01000" + Repeated("01", 8),
                       "EB010101010101010101" + Repeated("01", 8) + "0101010101010101" + "11111111" + "00000000" + "11111111",
                       "EC01" + Repeated("01", 7) + "0000000"};
    QTest::newRow("DI set") << "ts08" << "btnDiSet_Set"
                            << QStringList{"OA01" + holidays, "OB01" + Repeated("01", 7), "OC010000000000000000"};
    QTest::newRow("DO set") << "ts09" << "btnDoSet_Set"
                            << QStringList{"NA01" + holidays, "NB01" + Repeated("01", 7), "NC010"};
}

// Runs once per tab: application, DI and DO set. Each row writes set 01 of a set that was never
// read.
void SetTabsTest::firstWriteOfAnUnreadSetSendsFixedTexts()
{
    QFETCH(QString, tab);
    QFETCH(QString, set);
    QFETCH(QStringList, writes);
    // Every box clear, every list on its first item, nothing read yet.
    for (QComboBox *list : Control(tab)->findChildren<QComboBox *>()) {
        // The lists whose names end in "_no" choose the set number, so they are left alone and the
        // write goes to set 01.
        if (!list->objectName().endsWith(QLatin1String("_no")))
            list->setCurrentIndex(0);
    }
    Click(set);
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // Only writes go out, with no read before them. All three parts are sent even though none was
    // read, and a single OK is shown.
    QCOMPARE(Sent({"EA", "EB", "EC", "OA", "OB", "OC", "NA", "NB", "NC"}), writes);
}

void SetTabsTest::failedPartStopsTheSetsChain_data()
{
    QTest::addColumn<QString>("get");
    QTest::addColumn<const records::RecordShape *>("shape");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("sent");
    // Part A is 18 characters here, one short of the 19 that appSetReadShowsPartA reads without
    // error, so the chain stops after EA01.
    QTest::newRow("application set part A of 18 characters")
        << "btnAPPSet_Get" << &records::kAppSetA << QByteArray("A3F010203040102030") << QStringList{"EA01"};
    // An empty record makes the simulator refuse the read. That produces the "(D)" message, and
    // the chain ends at the refused part.
    QTest::newRow("application set part B refused")
        << "btnAPPSet_Get" << &records::kAppSetB << QByteArray() << QStringList{"EA01", "EB01"};
    QTest::newRow("DI set part B of 13 characters")
        << "btnDiSet_Get" << &records::kDiSetB << QByteArray("0101010101010") << QStringList{"OA01", "OB01"};
    QTest::newRow("DO set part A refused") << "btnDoSet_Get" << &records::kDoSetA << QByteArray() << QStringList{"NA01"};
}

// Each row checks the same things. The message names the last part sent, the parts tried stop at
// the failed one, and the DI inputs are reset even when the read fails.
void SetTabsTest::failedPartStopsTheSetsChain()
{
    QFETCH(QString, get);
    QFETCH(const records::RecordShape *, shape);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, sent);
    m_sim.SetRecord(*shape, 1, data);
    // A read starts the DI inputs from their first items.
    Control<QComboBox>(QStringLiteral("cmbDiSet_SensorCH1"))->setCurrentIndex(3);
    Click(get);
    // The part that failed is named, with why.
    const QString why = data.isEmpty() ? QStringLiteral("the controller refused it (D)") : QStringLiteral("the reply was not the one expected");
    // The failed request is shown with the device address "0001" in front, followed by the reason,
    // which depends on whether the part was refused or was malformed.
    QCOMPARE(m_sim.MessageTexts(), QStringList{QStringLiteral("Error!\n0001%1: %2").arg(sent.last(), why)});
    // A refused read is tried five times.
    QStringList parts = Sent({"EA", "EB", "EC", "OA", "OB", "OC", "NA", "NB", "NC"});
    // A refused part appears five times in the log, so duplicates are folded before comparing.
    // Only the order of the distinct parts is checked.
    parts.removeDuplicates();
    QCOMPARE(parts, sent);
    if (shape == &records::kDiSetB) {
        for (int input = 1; input <= 4; ++input) {
            for (const char *list : {"cmbDiSet_SensorMode", "cmbDiSet_SensorID", "cmbDiSet_SensorCH"})
                QCOMPARE(Index(QLatin1String(list) + QString::number(input)), 0);
        }
    }
}

void SetTabsTest::closingTheNumberListReadsAgain()
{
    // Index 4 stands for set 05.
    auto *number = Control<QComboBox>(QStringLiteral("cbxappset_no"));
    number->setCurrentIndex(4);
    // setCurrentIndex alone sends nothing, because only six part reads are expected. Each
    // activation, even of the item already chosen, runs the whole read again.
    emit number->activated(4);
    emit number->activated(4);
    QCOMPARE(Sent({"EA", "EB", "EC"}), (QStringList{"EA05", "EB05", "EC05", "EA05", "EB05", "EC05"}));
    // Two full reads each send the 60 time zone reads, giving 120.
    QCOMPARE(Sent({"FD"}).size(), 120);
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!"}));
}

void SetTabsTest::diInputsReadAndWrittenBack()
{
    // Set 3 is chosen through index 2 of the DI number list.
    m_sim.SetRecord(records::kDiSetC, 3, "1103200000004912");
    Control<QComboBox>(QStringLiteral("cbxdiset_no"))->setCurrentIndex(2);
    Click(QStringLiteral("btnDiSet_Get"));
    const QList<int> modes{1, 2, 0, 4};
    const QList<int> modules{1, 0, 0, 9}; // 9: the controller itself
    const QList<int> channels{3, 0, 0, 12};
    for (int input = 1; input <= 4; ++input) {
        QCOMPARE(Index(QStringLiteral("cmbDiSet_SensorMode%1").arg(input)), modes[input - 1]);
        QCOMPARE(Index(QStringLiteral("cmbDiSet_SensorID%1").arg(input)), modules[input - 1]);
        QCOMPARE(Index(QStringLiteral("cmbDiSet_SensorCH%1").arg(input)), channels[input - 1]);
    }
    QCOMPARE(Control<QComboBox>(QStringLiteral("cmbDiSet_SensorID4"))->currentText(), QStringLiteral("9\u3001Controll"));
    // The log is cleared so that Sent sees only the write.
    m_sim.controller->ClearLog();
    Click(QStringLiteral("btnDiSet_Set"));
    // With no control changed, the write sends back the 16 characters exactly as they were read,
    // under "OC03".
    QCOMPARE(Sent({"OC"}), QStringList{"OC031103200000004912"});
}

void SetTabsTest::doModes_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("written");
    QTest::newRow("0: no use") << QByteArray("0") << "rbDoSet_Mode1" << "NC010";
    // Any read value other than 1 or 2, whether a digit or a letter, ticks the first button and is
    // written back as 0.
    QTest::newRow("3: no use, written as 0") << QByteArray("3") << "rbDoSet_Mode1" << "NC010";
    QTest::newRow("a letter: no use, written as 0") << QByteArray("X") << "rbDoSet_Mode1" << "NC010";
    QTest::newRow("1: start and end") << QByteArray("1") << "rbDoSet_Mode2" << "NC011";
    QTest::newRow("2: every minute") << QByteArray("2") << "rbDoSet_Mode3" << "NC012";
}

void SetTabsTest::doModes()
{
    QFETCH(QByteArray, read);
    QFETCH(QString, checked);
    QFETCH(QString, written);
    m_sim.SetRecord(records::kDoSetC, 1, read);
    // Mode 3 is ticked first, so each row shows that the read chose the button rather than leaving
    // the one already ticked.
    Control<QRadioButton>(QStringLiteral("rbDoSet_Mode3"))->setChecked(true);
    Click(QStringLiteral("btnDoSet_Get"));
    QVERIFY(Checked(checked));
    Click(QStringLiteral("btnDoSet_Set"));
    // One OK for the read and one for the write.
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!"}));
    // The read sent NC01 earlier, so the last NC request is the write.
    QCOMPARE(Sent({"NC"}).last(), written);
}

void SetTabsTest::chosenDoSetIsReadAfterTheTimeZones()
{
    // The DO number list offers 64 sets, although the backup below reads only 16 of them.
    QCOMPARE(Control<QComboBox>(QStringLiteral("cbxdoset_no"))->count(), 64);
    Control<QComboBox>(QStringLiteral("cbxdoset_no"))->setCurrentIndex(39);
    Click(QStringLiteral("btnDoSet_Get"));
    // Index 39 is set 40. The time zones are read first, then its three parts.
    QCOMPARE(Sent({"FD", "NA", "NB", "NC"}), (TimeZoneReads() + QStringList{"NA40", "NB40", "NC40"}));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

void SetTabsTest::hiddenFieldsKeptFromTheRead_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QString>("set");
    QTest::addColumn<const records::RecordShape *>("shape");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("written");
    // The three rows differ from their reads only in one pair, "01" turning into "10" when the
    // list moves to time zone 10. Every other character, including those no control shows, is
    // written back exactly as read.
    QTest::newRow("application set part B")
        << "cbxappset_no" << "btnAPPSet_Get" << "btnAPPSet_Set" << &records::kAppSetB
        << QByteArray("1212121212121212" "0102030405060708" "3434343434343434" "56565656" "10101010" "78787878")
        << "cmbHolidayTimeZone1"
        << QByteArray("1212121212121212" "1002030405060708" "3434343434343434" "56565656" "10101010" "78787878");
    QTest::newRow("DI set part A")
        << "cbxdiset_no" << "btnDiSet_Get" << "btnDiSet_Set" << &records::kDiSetA
        << QByteArray("9999999999999999" "0102030405060708" "0000000000000099") << "cmbDiSet_Holiday1"
        << QByteArray("9999999999999999" "1002030405060708" "0000000000000099");
    QTest::newRow("DO set part A")
        << "cbxdoset_no" << "btnDoSet_Get" << "btnDoSet_Set" << &records::kDoSetA
        << QByteArray("1234567890123456" "0102030405060708" "6543210987654321") << "cmbDoSet_Holiday1"
        << QByteArray("1234567890123456" "1002030405060708" "6543210987654321");
}

void SetTabsTest::hiddenFieldsKeptFromTheRead()
{
    QFETCH(QString, number);
    QFETCH(QString, get);
    QFETCH(QString, set);
    QFETCH(const records::RecordShape *, shape);
    QFETCH(QByteArray, read);
    QFETCH(QString, list);
    QFETCH(QByteArray, written);
    // Set 2 is used, so the number list is put on index 1.
    m_sim.SetRecord(*shape, 2, read);
    Control<QComboBox>(number)->setCurrentIndex(1);
    Click(get);
    // The read value 01 lands on item 0.
    QCOMPARE(Index(list), 0);
    Control<QComboBox>(list)->setCurrentIndex(9); // time zone 10
    Click(set);
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!"}));
    QCOMPARE(m_sim.Record(*shape, 2), written);
    // Part B's flag group "10101010" ticks types 1, 3, 5 and 7, the odd ones.
    if (shape == &records::kAppSetB) {
        // Exit flags: any digit but 0 ticks the box.
        for (int type = 1; type <= 8; ++type)
            QCOMPARE(Checked(QStringLiteral("chkHolidayExit%1").arg(type)), type % 2 == 1);
    }
}

void SetTabsTest::referencesKeepTheirMeaningWhenTimeZonesAreMissing()
{
    // Zone 7 is refused and zone 8 reads as "010203".
    m_sim.SetRecord(records::kTimeZones, 7, {});
    m_sim.SetRecord(records::kTimeZones, 8, "010203");
    // Door PIN zones 08, 07, 01, 01; holder PIN zones 00, 99, 01, 01.
    const QByteArray partA = "000" "08070101" "00990101";
    m_sim.SetRecord(records::kAppSetA, 1, partA);
    Click(QStringLiteral("btnAPPSet_Get"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    auto *door1 = Control<QComboBox>(QStringLiteral("cmbDoorPINTimeZone1"));
    // All 60 items stay even though zone 7 could not be read, so item k still means zone k+1. That
    // is why zone 08 stays on index 7 and zone 07 on index 6.
    QCOMPARE(door1->count(), 60);
    QCOMPARE(door1->currentIndex(), 7);
    QCOMPARE(door1->currentText(), QStringLiteral("[08] 01,02,03"));
    QCOMPARE(door1->itemText(6), QStringLiteral("[07] not read"));
    QCOMPARE(Index(QStringLiteral("cmbDoorPINTimeZone2")), 6);
    // References no item stands for are shown as read and written back as read.
    auto *holder1 = Control<QComboBox>(QStringLiteral("cmbHolderPINTimeZone1"));
    auto *holder2 = Control<QComboBox>(QStringLiteral("cmbHolderPINTimeZone2"));
    // Zones 00 and 99 have no item. The list is left with no choice and shows the raw reference as
    // its placeholder.
    QCOMPARE(holder1->currentIndex(), -1);
    QCOMPARE(holder1->placeholderText(), QStringLiteral("[00]"));
    QCOMPARE(holder2->placeholderText(), QStringLiteral("[99]"));
    Click(QStringLiteral("btnAPPSet_Set"));
    // An unchanged write gives part A back character for character, 00 and 99 included.
    QCOMPARE(m_sim.Record(records::kAppSetA, 1), partA);
    // Until the user picks another item.
    holder1->setCurrentIndex(4);
    Click(QStringLiteral("btnAPPSet_Set"));
    // Index 4 is zone 05. Only the first holder reference changes, from "00" to "05".
    QCOMPARE(m_sim.Record(records::kAppSetA, 1), QByteArray("000" "08070101" "05990101"));
    // One OK for the read and one for each of the two writes.
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!", "OK!"}));
}

void SetTabsTest::referencesNeverReadAreNotWritten()
{
    // Refusing part B stops the chain, so part C is never read either.
    m_sim.SetRecord(records::kAppSetB, 1, {});
    Click(QStringLiteral("btnAPPSet_Get"));
    m_sim.controller->ClearLog();
    Click(QStringLiteral("btnAPPSet_Set"));
    // The write is refused as a whole and no part goes out, not even part A, which was read.
    QCOMPARE(Sent({"EA", "EB", "EC"}), QStringList());
    const QStringList messages = m_sim.MessageTexts();
    // The first message comes from the failed read, the second from the refused write.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0], QStringLiteral("Error!\n0001EB01: the controller refused it (D)"));
    QStringList lines = messages[1].split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QStringLiteral("Error!"));
    QCOMPARE(lines.takeLast(), QStringLiteral("Nothing was written to the controller."));
    // Part A was read; the holiday and week lists of the parts not read have no value.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.first(), QStringLiteral("Holiday Control, Holiday Type #1: no value selected"));
    QCOMPARE(lines.last(), QStringLiteral("Weekly Plan, SAT: no value selected"));
}

void SetTabsTest::backupReadsEverySetsPartsAndChangesNoControl()
{
    // Set 1 holds part A data that a Get would show, so the checks at the end can prove the backup
    // leaves the controls untouched.
    m_sim.SetRecord(records::kAppSetA, 1, "A3F0102030401020304");
    m_window->SetInteractive(false);
    struct Expected
    {
        const GroupDefinition *group;
        QStringList letters;
        int sets;
    };
    for (const Expected &expected : {Expected{&kAppSetGroup, {"EA", "EB", "EC"}, 64},
                                     Expected{&kDiSetGroup, {"OA", "OB", "OC"}, 4},
                                     Expected{&kDoSetGroup, {"NA", "NB", "NC"}, 16}}) {
        m_sim.controller->ClearLog();
        m_window->RxAll(*expected.group);
        QStringList reads;
        // Reads go set by set, with parts A, B and C of set 01 before set 02. For example, the DI
        // group expects 4 sets × 3 parts = 12 requests.
        for (int number = 1; number <= expected.sets; ++number) {
            for (const QString &letters : expected.letters)
                reads << letters + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
        }
        // Comparing the full request count shows that no time zone read or anything else is sent
        // during a backup.
        QCOMPARE(m_sim.Requests().size(), reads.size());
        QCOMPARE(Sent(expected.letters), reads);
    }
    // No tick, no chosen zone and no message box, even though the controller held readable data
    // for set 1.
    QVERIFY(!Checked(QStringLiteral("chkReader8_appset")));
    QCOMPARE(Index(QStringLiteral("cmbDoorPINTimeZone1")), -1);
    QCOMPARE(m_sim.MessageTexts(), QStringList());
}

QTEST_MAIN(SetTabsTest)
#include "test_set_tabs.moc"
