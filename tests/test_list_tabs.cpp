// The Timer and TimeZone tabs against a virtual controller: what a read
// lists and reports, what Default and a write send, editing one row, the
// entries the editor refuses, and period values that keep meaning their
// timer when some timers cannot be read.

#include "test_parameter_window_fixture.h"

#include "parameters/core/backup_files.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;

using Records = QMap<int, QByteArray>; // record number -> stored data ("" refuses the read)

// Registers Records with Qt's meta-type system, which QTest::addColumn<Records> and QFETCH need
// before a test row can carry a record map.
Q_DECLARE_METATYPE(Records)

namespace {

// Requests "0001" + letters + nn + data for records first..last.
QStringList RowRequests(const char *letters, int first, int last, const QByteArray &data)
{
    // Builds one request per record in order, with the number padded to two digits. For example,
    // RowRequests("FA", 1, 30, "00000000") gives 30 strings from "0001FA0100000000" to
    // "0001FA3000000000". If first is greater than last, the list is empty.
    QStringList requests;
    for (int number = first; number <= last; ++number)
        requests << QStringLiteral("0001%1%2").arg(QLatin1String(letters)).arg(number, 2, 10, QLatin1Char('0')) +
                        QString::fromLatin1(data);
    return requests;
}

} // namespace

// Each slot works on a fixture window opened by init and closed by cleanup. Private inheritance
// gives the slots the fixture's simulator (m_sim) and its Click, Rows, Control and SelectRow
// helpers without exposing them.
class ListTabsTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    // QVERIFY makes the test fail when the fixture cannot open its window, so no slot runs against
    // a missing window.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void timerReadListsTheTimersRead_data();
    void timerReadListsTheTimersRead();
    void timeZoneReadListsTheZonesRead_data();
    void timeZoneReadListsTheZonesRead();
    void defaultAndWriteSendOpeningThenEveryRow_data();
    void defaultAndWriteSendOpeningThenEveryRow();
    void failedRowsDoNotStopTheWrite_data();
    void failedRowsDoNotStopTheWrite();
    void rowThatDoesNotFitItsRecordIsNeverSent();
    void timerEditChangesOneRowAndWriteCommitsIt();
    void timerEditorRefusesWhatIsNoTime_data();
    void timerEditorRefusesWhatIsNoTime();
    void timeZoneRowSelectsItsPeriods();
    void periodValuesKeepTheirTimerWhenTimersAreMissing();
    void showingTheTabsReadsWithoutRewritingFiles();

private:
    void Store(const records::RecordShape &shape, const Records &records);
};

// Copies each map entry into the simulator as a record of the given shape. An empty value makes
// that record's read refused. Record numbers not in the map keep whatever the simulator already
// held.
void ListTabsTest::Store(const records::RecordShape &shape, const Records &records)
{
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        m_sim.SetRecord(shape, it.key(), it.value());
}

// In the first row only timer 1 carries data, and timers 11 to 30 are refused. The expected rows
// stop at [10], so the listing ends before the first refused timer and the read still reports
// "OK!". Timers 2 to 10 are left as the simulator had them and list as 00:00~00:00. In the second
// row every timer is refused, so the list stays empty and the error names the first request, FA01,
// with refusal code D.
void ListTabsTest::timerReadListsTheTimersRead_data()
{
    QTest::addColumn<Records>("timers");
    QTest::addColumn<QStringList>("rows");       // the rows expected, in full
    QTest::addColumn<QString>("message");

    // The stored value "08301745" splits into four two-character fields and shows as "[01]
    // 08:30~17:45".
    Records onlyTen{{1, "08301745"}};
    for (int number = 11; number <= 30; ++number)
        onlyTen.insert(number, QByteArray());
    QStringList tenRows{"[01] 08:30~17:45"};
    for (int number = 2; number <= 10; ++number)
        tenRows << QStringLiteral("[%1] 00:00~00:00").arg(number, 2, 10, QLatin1Char('0'));
    QTest::newRow("only timers 1-10 answered") << onlyTen << tenRows << "OK!";

    Records none;
    for (int number = 1; number <= 30; ++number)
        none.insert(number, QByteArray());
    QTest::newRow("no timer answered") << none << QStringList() << "Error!\n0001FA01: the controller refused it (D)";
}

void ListTabsTest::timerReadListsTheTimersRead()
{
    QFETCH(Records, timers);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    Store(records::kTimers, timers);
    Click(QStringLiteral("btnTimer_Get"));
    QCOMPARE(Rows(QStringLiteral("lv_timer")), rows);
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
    // These checks run only when the read listed something, since with no rows there is nothing to
    // select or edit.
    if (!rows.isEmpty()) {
        // The first row is selected and in the editor; the memo is emptied after "OK!".
        QCOMPARE(Control<QListWidget>(QStringLiteral("lv_timer"))->currentRow(), 0);
        // edt01 holds the first field of "08301745" (the start hour), and edt04 holds the last
        // (the end minute).
        QCOMPARE(Control<QLineEdit>(QStringLiteral("edt01_timer"))->text(), QStringLiteral("08"));
        QCOMPARE(Control<QLineEdit>(QStringLiteral("edt04_timer"))->text(), QStringLiteral("45"));
        QCOMPARE(Control<QPlainTextEdit>(QStringLiteral("mem_timer_save"))->toPlainText(), QString());
    }
    // This is checked after a success and after a failure alike, so the tab widget must be enabled
    // again however the read ended.
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());
}

// In the first row, zone replies of 5 and 7 characters are left out of both the list and the memo,
// so 60 zones give 58 rows. In the second row, zones are still listed when every timer is refused.
// In the third, a refusal of zone 01 leaves no rows and an error naming FD01.
void ListTabsTest::timeZoneReadListsTheZonesRead_data()
{
    QTest::addColumn<Records>("timers");
    QTest::addColumn<Records>("zones");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("absent"); // rows that must not be listed
    QTest::addColumn<QString>("message");

    QTest::newRow("replies of 5 and 7 characters left out")
        << Records{} << Records{{2, "01020"}, {3, "0102030"}} << 58
        << QStringList{"[02]", "[03]"} << "OK!";
    Records noTimers;
    for (int number = 1; number <= 30; ++number)
        noTimers.insert(number, QByteArray());
    QTest::newRow("no timer answered: the zones still are") << noTimers << Records{} << 60 << QStringList{} << "OK!";
    Records noZones;
    for (int number = 1; number <= 60; ++number)
        noZones.insert(number, QByteArray());
    QTest::newRow("timers answered, no zone") << Records{} << noZones << 0 << QStringList{} << "Error!\n0001FD01: the controller refused it (D)";
}

void ListTabsTest::timeZoneReadListsTheZonesRead()
{
    QFETCH(Records, timers);
    QFETCH(Records, zones);
    QFETCH(int, rowCount);
    QFETCH(QStringList, absent);
    QFETCH(QString, message);
    Store(records::kTimers, timers);
    Store(records::kTimeZones, zones);
    // Read without boxes, so that the memo keeps the backup lines it collected.
    m_window->SetInteractive(false);
    Click(QStringLiteral("btnTimezone_Get"));
    const QStringList rows = Rows(QStringLiteral("lv_timezone"));
    QCOMPARE(rows.size(), rowCount);
    // SkipEmptyParts drops the empty piece after a trailing newline, so the line count matches the
    // backup lines. Each line is "FD", a two-digit number and six characters, for example
    // "FD01000000", which makes 10 characters.
    const QStringList lines = Control<QPlainTextEdit>(QStringLiteral("mem_timezone_save"))->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), rowCount);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QLatin1String("FD")) && line.size() == 10, qPrintable(line));
    for (const QString &label : absent) {
        // A label such as "[02]" gives "02" through mid(1, 2), so neither the row nor the memo
        // line "FD02..." may appear.
        QVERIFY(!rows.join(u'|').contains(label));
        QVERIFY(!lines.join(u'|').contains(QLatin1String("FD") + label.mid(1, 2)));
    }
    // With boxes off, even a failed read leaves no message text, so the outcome is checked only on
    // the interactive read that follows.
    QCOMPARE(m_sim.MessageTexts(), QStringList());

    // The same read is repeated with boxes on so that the row's expected message can be compared.
    // The memo content from the first read has already been checked.
    m_window->SetInteractive(true);
    Click(QStringLiteral("btnTimezone_Get"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
}

// Each tab writes its opening request ("0001FC" for timers, "0001FF" for zones), then every row in
// order. After Default, every row holds zeros: 8 digits for a timer and 6 for a zone.
void ListTabsTest::defaultAndWriteSendOpeningThenEveryRow_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("timers") << "timer" << "btnTimer_Set" << QStringList{"0001FC"} + RowRequests("FA", 1, 30, "00000000")
                            << "[01] 00:00~00:00";
    QTest::newRow("time zones") << "timezone" << "btnTimezone_Set"
                                << QStringList{"0001FF"} + RowRequests("FD", 1, 60, "000000") << "[01] 00,00,00";
}

void ListTabsTest::defaultAndWriteSendOpeningThenEveryRow()
{
    QFETCH(QString, tab);
    QFETCH(QString, set);
    QFETCH(QStringList, requests);
    QFETCH(QString, firstRow);
    Click(QStringLiteral("btnDefault_") + tab);
    QCOMPARE(m_sim.Requests(), QStringList()); // Default only fills the list
    // There is one row fewer than requests because the opening request carries no row: 30 timers
    // and 60 zones.
    QCOMPARE(Rows(QStringLiteral("lv_") + tab).size(), requests.size() - 1);
    QCOMPARE(Rows(QStringLiteral("lv_") + tab).first(), firstRow);
    Click(set);
    // The requests are compared in full and in order, so the opening request must go first and no
    // row may be skipped or repeated.
    QCOMPARE(m_sim.Requests(), requests);
    // Writing the timers leaves zone 01 at its stored "310000". Only the zone write replaces it
    // with zeros.
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // The factory time zone 01 (the whole day) is now empty.
    QCOMPARE(m_sim.Record(records::kTimeZones, 1), QByteArray(tab == QLatin1String("timer") ? "310000" : "000000"));
}

// Each forced refusal is retried, which is why the refused request appears five times in sent.
// When the opening is refused, no row follows. When timer 5 is refused, timers 6 to 30 are still
// written, and the message lists the unwritten row before the controller's error.
void ListTabsTest::failedRowsDoNotStopTheWrite_data()
{
    QTest::addColumn<QByteArray>("refused");   // forced refusal of this command start
    QTest::addColumn<QStringList>("sent");     // requests, each once unless counted
    QTest::addColumn<QString>("message");
    QTest::newRow("opening refused: nothing written")
        << QByteArray("FC") << QStringList(5, QStringLiteral("0001FC")) << "Error!\n0001FC: the controller refused it (E)";
    QStringList timer5{"0001FC"};
    timer5 << RowRequests("FA", 1, 4, "00000000") << QStringList(5, QStringLiteral("0001FA0500000000"))
           << RowRequests("FA", 6, 30, "00000000");
    QTest::newRow("timer 5 refused: the others written")
        << QByteArray("FA05") << timer5 << QStringLiteral("Error!\nRows not written: [05]\n0001FA0500000000: the controller refused it (E)");
}

void ListTabsTest::failedRowsDoNotStopTheWrite()
{
    QFETCH(QByteArray, refused);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    // Default fills the list first so that the write has 30 rows to send.
    Click(QStringLiteral("btnDefault_timer"));
    // The forced refusal matches requests whose command starts with `refused` and answers with
    // code E, which the expected message quotes as "(E)".
    m_sim.controller->SetForcedRefusals({{refused, 'E'}});
    Click(QStringLiteral("btnTimer_Set"));
    QCOMPARE(m_sim.Requests(), sent);
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
}

// The stored "0A301745" does not fit a timer record, yet the read still lists it unchanged.
void ListTabsTest::rowThatDoesNotFitItsRecordIsNeverSent()
{
    // A controller that answers a timer with letters: shown as it came, never written back.
    m_sim.SetRecord(records::kTimers, 4, "0A301745");
    Click(QStringLiteral("btnTimer_Get"));
    QCOMPARE(Rows(QStringLiteral("lv_timer"))[3], QStringLiteral("[04] 0A:30~17:45"));
    SelectRow(QStringLiteral("lv_timer"), 3);
    QCOMPARE(Control<QLineEdit>(QStringLiteral("edt01_timer"))->text(), QStringLiteral("0A"));
    // Clearing the log leaves only the write's requests to count, not the read's.
    m_sim.controller->ClearLog();
    Click(QStringLiteral("btnTimer_Set"));
    const QStringList requests = m_sim.Requests();
    QCOMPARE(requests.size(), 30); // FC and 29 timers
    QVERIFY(!requests.join(u'|').contains(QLatin1String("FA04")));
    // Only the row list appears, with no controller error line, because FA04 never went out.
    QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("Error!\nRows not written: [04]"));
}

// Row index 2 is timer [03]. While one list tab is in edit mode, the Edit and view controls of
// both tabs stay disabled until Ok, Cancel or a write ends the edit.
void ListTabsTest::timerEditChangesOneRowAndWriteCommitsIt()
{
    Click(QStringLiteral("btnDefault_timer"));
    SelectRow(QStringLiteral("lv_timer"), 2);
    Click(QStringLiteral("btnEdit_timer"));
    // Edit mode holds for every list tab at once.
    for (const char *name : {"btnEdit_timer", "btnDefault_timer", "pnlView_timer", "btnEdit_timezone", "pnlView_timezone"})
        QVERIFY2(!Control(QLatin1String(name))->isEnabled(), name);
    for (const char *name : {"pnlData_timer2", "btnOK_timer", "btnCancel_timer", "pnlData_timerzone2"})
        QVERIFY2(Control(QLatin1String(name))->isEnabled(), name);

    auto *fromHour = Control<QLineEdit>(QStringLiteral("edt01_timer"));
    auto *fromMinute = Control<QLineEdit>(QStringLiteral("edt02_timer"));
    fromHour->clear();
    // A single typed digit shows as "08" in the row, because each field is padded to two digits
    // when Ok commits it.
    QTest::keyClicks(fromHour, QStringLiteral("8"));
    fromMinute->clear();
    QTest::keyClicks(fromMinute, QStringLiteral("-5")); // the sign cannot be typed
    QCOMPARE(fromMinute->text(), QStringLiteral("5"));
    Click(QStringLiteral("btnOK_timer"));
    QCOMPARE(Rows(QStringLiteral("lv_timer"))[2], QStringLiteral("[03] 08:05~00:00"));
    // The zone tab's Edit button is enabled again, so Ok ended edit mode for every tab.
    QVERIFY(Control(QStringLiteral("btnEdit_timezone"))->isEnabled());
    // No requests are expected, because Ok only commits to the list.
    QCOMPARE(m_sim.Requests(), QStringList()); // Ok changes the window only

    // Cancel drops what was typed; a write while editing commits it first.
    Click(QStringLiteral("btnEdit_timer"));
    Control<QLineEdit>(QStringLiteral("edt03_timer"))->setText(QStringLiteral("23"));
    Click(QStringLiteral("btnCancel_timer"));
    // Cancel puts back the row's value, "00", not the "23" that was set.
    QCOMPARE(Control<QLineEdit>(QStringLiteral("edt03_timer"))->text(), QStringLiteral("00"));
    Click(QStringLiteral("btnEdit_timer"));
    Control<QLineEdit>(QStringLiteral("edt03_timer"))->setText(QStringLiteral("17"));
    // Set is clicked while still editing. The edit is committed before the requests go out, so
    // FA03 carries "08051700" and the simulator stores it.
    Click(QStringLiteral("btnTimer_Set"));
    QCOMPARE(Rows(QStringLiteral("lv_timer"))[2], QStringLiteral("[03] 08:05~17:00"));
    QVERIFY(m_sim.Requests().contains(QStringLiteral("0001FA0308051700")));
    QCOMPARE(m_sim.Record(records::kTimers, 3), QByteArray("08051700"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

// An empty box, a sign and letters are each refused. The last case shows that the write applies
// the same check when it commits the edit first.
void ListTabsTest::timerEditorRefusesWhatIsNoTime_data()
{
    QTest::addColumn<QString>("button"); // Ok, or the write that commits first
    QTest::addColumn<QString>("entry");
    QTest::newRow("empty box on Ok") << "btnOK_timer" << "";
    QTest::newRow("negative entry on Ok") << "btnOK_timer" << "-1";
    QTest::newRow("letters on write") << "btnTimer_Set" << "x7";
}

void ListTabsTest::timerEditorRefusesWhatIsNoTime()
{
    QFETCH(QString, button);
    QFETCH(QString, entry);
    Click(QStringLiteral("btnDefault_timer"));
    Click(QStringLiteral("btnEdit_timer"));
    // Set as a paste or a program would, past the box's filter.
    Control<QLineEdit>(QStringLiteral("edt02_timer"))->setText(entry);
    // A refused entry leaves the row as Default set it, sends nothing, and stays in edit mode, so
    // the entry can be corrected.
    Click(button);
    QCOMPARE(m_sim.MessageTexts(), QStringList{Text(text::kEnterOneOrTwoDigits)});
    QCOMPARE(Rows(QStringLiteral("lv_timer")).first(), QStringLiteral("[01] 00:00~00:00"));
    QCOMPARE(m_sim.Requests(), QStringList());
    QVERIFY(Control(QStringLiteral("btnOK_timer"))->isEnabled()); // still editing
}

// Zone 05 "013100" splits into the period values 01, 31 and 00.
void ListTabsTest::timeZoneRowSelectsItsPeriods()
{
    m_sim.SetRecord(records::kTimers, 1, "06000700");
    m_sim.SetRecord(records::kTimeZones, 5, "013100");
    Click(QStringLiteral("btnTimezone_Get"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // Zone 05 is the fifth row, at index 4.
    QCOMPARE(Rows(QStringLiteral("lv_timezone"))[4], QStringLiteral("[05] 01,31,00"));
    SelectRow(QStringLiteral("lv_timezone"), 4);
    const QList<std::pair<const char *, QString>> expected{{"cbx01_TimeZone", "[01] 06:00~07:00"},
                                                           {"cbx02_TimeZone", "[31] 00:00~23:59"},
                                                           {"cbx03_TimeZone", "[00] 00:00~00:00"}};
    // Each index equals the period value, because the boxes hold items 0 to 31 in order. Item 31
    // shows 00:00~23:59 although no timer 31 was stored, and item 0 shows zeros.
    const QList<int> indexes{1, 31, 0};
    for (int i = 0; i < 3; ++i) {
        auto *box = Control<QComboBox>(QLatin1String(expected[i].first));
        QCOMPARE(box->currentIndex(), indexes[i]);
        QCOMPARE(box->currentText(), expected[i].second);
    }
}

// Timers 2 and 7 are refused while timer 8 answers. Zone 01 "080745" asks for periods 08, 07 and
// 45.
void ListTabsTest::periodValuesKeepTheirTimerWhenTimersAreMissing()
{
    m_sim.SetRecord(records::kTimers, 2, {});
    m_sim.SetRecord(records::kTimers, 7, {});
    m_sim.SetRecord(records::kTimers, 8, "08001700");
    m_sim.SetRecord(records::kTimeZones, 1, "080745"); // 45 is no period value
    Click(QStringLiteral("btnTimezone_Get"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});

    auto *first = Control<QComboBox>(QStringLiteral("cbx01_TimeZone"));
    // There are still 32 items. An unread timer keeps its place as "not read" instead of dropping
    // out, so item 8 remains timer 08 and the value 8 selects it.
    QCOMPARE(first->count(), 32);
    QCOMPARE(first->itemText(7), QStringLiteral("[07] not read"));
    QCOMPARE(first->itemText(8), QStringLiteral("[08] 08:00~17:00"));
    QCOMPARE(first->itemText(31), QStringLiteral("[31] 00:00~23:59"));

    // The first row is loaded after the read: every value selects its own item.
    QCOMPARE(first->currentIndex(), 8);
    QCOMPARE(Control<QComboBox>(QStringLiteral("cbx02_TimeZone"))->currentIndex(), 7);
    auto *third = Control<QComboBox>(QStringLiteral("cbx03_TimeZone"));
    // The value 45 has no item, so nothing is selected, and the placeholder keeps the raw value in
    // brackets so it is not lost.
    QCOMPARE(third->currentIndex(), -1);
    QCOMPARE(third->placeholderText(), QStringLiteral("[45]"));

    // Choosing the second period only: the others are written as they were read.
    Click(QStringLiteral("btnEdit_timezone"));
    // Index 9 is period 09. The other two boxes are left alone, including the unmatched 45.
    Control<QComboBox>(QStringLiteral("cbx02_TimeZone"))->setCurrentIndex(9);
    Click(QStringLiteral("btnOK_timezone"));
    QCOMPARE(Rows(QStringLiteral("lv_timezone")).first(), QStringLiteral("[01] 08,09,45"));
    Click(QStringLiteral("btnTimezone_Set"));
    // The slice starting at "0001FF" holds the opening and the first row. FD01 carries 08, 09 and
    // the unchanged 45.
    QCOMPARE(m_sim.Requests().mid(m_sim.Requests().indexOf(QStringLiteral("0001FF")), 2),
             (QStringList{"0001FF", "0001FD01080945"}));
    QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("OK!"));

    // Translated with the rest of the window.
    SetLanguageIndex(kTraditionalChinese);
    // After the language index changes, ApplyCaptions relabels the window, and the "not read"
    // items follow it.
    m_window->ApplyCaptions();
    QCOMPARE(first->itemText(7), QStringLiteral("[07] ") + Text(text::kNotRead));
    QVERIFY(first->itemText(7) != QStringLiteral("[07] not read"));
}

// The backup writes 03.txt with 30 timer lines and 04.txt with 60 zone lines. Showing tabs ts05
// and ts06 then reads each list, one "OK!" per tab.
void ListTabsTest::showingTheTabsReadsWithoutRewritingFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The backup directory is entered in edPath01 with a trailing separator, and the two file
    // names are taken inside it.
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath01"))->setText(WithTrailingSeparator(dir.path()));
    m_window->btnBackupClick();
    const QString timers = QDir(dir.path()).filePath(QStringLiteral("03.txt"));
    const QString zones = QDir(dir.path()).filePath(QStringLiteral("04.txt"));
    const QList<QByteArray> timerLines = LoadLines(timers);
    const QList<QByteArray> zoneLines = LoadLines(zones);
    QCOMPARE(timerLines.size(), 30);
    QCOMPARE(zoneLines.size(), 60);

    // The records change after the backup, so a file rewritten by a tab's read would no longer
    // equal the lines kept.
    m_sim.SetRecord(records::kTimers, 1, "07001900");
    m_sim.SetRecord(records::kTimeZones, 1, "010000");
    auto *tabs = Control<QTabWidget>(QStringLiteral("pcMain"));
    tabs->setCurrentWidget(Control(QStringLiteral("ts05")));
    QCOMPARE(Rows(QStringLiteral("lv_timer")).first(), QStringLiteral("[01] 07:00~19:00"));
    tabs->setCurrentWidget(Control(QStringLiteral("ts06")));
    QCOMPARE(Rows(QStringLiteral("lv_timezone")).first(), QStringLiteral("[01] 01,00,00"));
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "OK!"}));
    QCOMPARE(LoadLines(timers), timerLines);
    QCOMPARE(LoadLines(zones), zoneLines);
}

QTEST_MAIN(ListTabsTest)
#include "test_list_tabs.moc"
