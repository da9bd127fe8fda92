// The Elevator tab against a virtual controller: the floor boxes a set's row
// ticks, what Ok changes in a row, what a write and a restore send, and a
// floor character other than "1" that is only written once an edit turns it
// into "0".

#include "test_parameter_window_fixture.h"

#include "parameters/core/backup_files.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;

namespace {

const QString kList = QStringLiteral("lv_elevator");
const QByteArray kAllFloors(64, '1');

QString FloorBox(int floor) { return QStringLiteral("chkFloor%1").arg(floor, 3, 10, QLatin1Char('0')); }

// "0001EE" + nn + data for sets first..last.
QStringList SetWrites(int first, int last, const QByteArray &data)
{
    QStringList requests;
    for (int number = first; number <= last; ++number)
        requests << QStringLiteral("0001EE%1").arg(number, 2, 10, QLatin1Char('0')) + QString::fromLatin1(data);
    return requests;
}

} // namespace

class ElevatorTabTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void readListsTheSetsReadAndWriteSendsThemBack();
    void okTakesTheTickedFloorsIntoTheSelectedRowOnly();
    void floorOtherThanOneIsWrittenOnlyAfterAnEdit();
    void restoreSendsTheLinesOfItsFile();

private:
    // The floors whose box is ticked.
    QList<int> Ticked() const;
};

QList<int> ElevatorTabTest::Ticked() const
{
    QList<int> floors;
    for (int floor = 1; floor <= 64; ++floor) {
        if (Control<QCheckBox>(FloorBox(floor))->isChecked())
            floors << floor;
    }
    return floors;
}

void ElevatorTabTest::readListsTheSetsReadAndWriteSendsThemBack()
{
    const QByteArray set3 = "101" + QByteArray(61, '0');
    m_sim.SetRecord(records::kElevatorFloors, 1, {});
    m_sim.SetRecord(records::kElevatorFloors, 2, {});
    m_sim.SetRecord(records::kElevatorFloors, 3, set3);
    Click("btnElevator_GetElevator");
    const QStringList rows = Rows(kList);
    QCOMPARE(rows.size(), 62);
    QCOMPARE(rows.first(), QStringLiteral("03,") + QString::fromLatin1(set3));
    QCOMPARE(rows.last(), QStringLiteral("64,") + QString::fromLatin1(kAllFloors));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    // The first row is loaded at once; clicking a row loads its floors.
    QCOMPARE(Ticked(), (QList<int>{1, 3}));
    SelectRow(kList, 1);
    QCOMPARE(Ticked().size(), 64);
    SelectRow(kList, 0);
    QCOMPARE(Ticked(), (QList<int>{1, 3}));
    QCOMPARE(Control<QCheckBox>(FloorBox(64))->text(), QStringLiteral("064"));

    // Every row goes back under its own set number, with no opening
    // command; the status counts list positions.
    QStringList statuses;
    auto *statusBar = Control<QStatusBar>(QStringLiteral("sbMain"));
    const auto recording = connect(&Link(), &DeviceLink::Exchanged, statusBar, [&] {
        for (const QLabel *panel : statusBar->findChildren<QLabel *>()) {
            if (!panel->text().isEmpty())
                statuses << panel->text();
        }
    });
    m_sim.controller->ClearLog();
    Click("btnElevator_SetElevator");
    disconnect(recording);
    QCOMPARE(m_sim.Requests(), SetWrites(3, 3, set3) + SetWrites(4, 64, kAllFloors));
    QCOMPARE(statuses.size(), 62);
    QCOMPARE(statuses.first(), QStringLiteral("Writing ...  00"));
    QCOMPARE(statuses.last(), QStringLiteral("Writing ...  61"));
    QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("OK!"));
}

void ElevatorTabTest::okTakesTheTickedFloorsIntoTheSelectedRowOnly()
{
    const QByteArray set5 = QByteArray(63, '1') + '0';
    m_sim.SetRecord(records::kElevatorFloors, 5, set5);
    Click("btnElevator_GetElevator");
    const QStringList before = Rows(kList);
    for (const char *hidden : {"btnAdd_elevator", "btnDel_elevator", "btnDefault_elevator"})
        QVERIFY2(Control(QLatin1String(hidden))->isHidden(), hidden);
    QVERIFY(!Control(QStringLiteral("pnlData_elevator2"))->isEnabled());

    SelectRow(kList, 4);
    Click("btnEdit_elevator");
    QVERIFY(Control(QStringLiteral("pnlData_elevator2"))->isEnabled());
    QVERIFY(!Control(QStringLiteral("pnlView_elevator"))->isEnabled());
    QVERIFY(!Control(QStringLiteral("btnEdit_timer"))->isEnabled()); // every list tab at once
    Control<QCheckBox>(FloorBox(64))->click();
    Click("btnOK_elevator");
    QStringList expected = before;
    expected[4] = QStringLiteral("05,") + QString::fromLatin1(kAllFloors);
    QCOMPARE(Rows(kList), expected);
    QVERIFY(Control(QStringLiteral("pnlView_elevator"))->isEnabled());
    QCOMPARE(m_sim.Requests().filter(QStringLiteral("0001EE05")), QStringList{"0001EE05"}); // the read only

    // Cancel puts the row's floors back.
    Click("btnEdit_elevator");
    Control<QCheckBox>(FloorBox(2))->click();
    Click("btnCancel_elevator");
    QCOMPARE(Ticked().size(), 64);
}

void ElevatorTabTest::floorOtherThanOneIsWrittenOnlyAfterAnEdit()
{
    // A controller that answers floor 1 of set 07 with "2": shown as a
    // cleared box, written back as it came only if it fits the set, which
    // it does not, so it is reported and never sent.
    const QByteArray set7 = "2" + QByteArray(63, '1');
    m_sim.SetRecord(records::kElevatorFloors, 7, set7);
    Click("btnElevator_GetElevator");
    QCOMPARE(Rows(kList)[6], QStringLiteral("07,") + QString::fromLatin1(set7));
    SelectRow(kList, 6);
    QVERIFY(!Control<QCheckBox>(FloorBox(1))->isChecked());
    m_sim.controller->ClearLog();
    Click("btnElevator_SetElevator");
    QCOMPARE(m_sim.Requests(), SetWrites(1, 6, kAllFloors) + SetWrites(8, 64, kAllFloors));
    QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("Error!\nRows not written: 07"));
    QCOMPARE(m_sim.Record(records::kElevatorFloors, 7), set7);

    // Edit and Ok without a change: the floor becomes "0" and the set is written.
    SelectRow(kList, 6);
    Click("btnEdit_elevator");
    Click("btnOK_elevator");
    const QByteArray written = "0" + QByteArray(63, '1');
    QCOMPARE(Rows(kList)[6], QStringLiteral("07,") + QString::fromLatin1(written));
    m_sim.controller->ClearLog();
    Click("btnElevator_SetElevator");
    QCOMPARE(m_sim.Requests()[6], SetWrites(7, 7, written).first());
    QCOMPARE(m_sim.Record(records::kElevatorFloors, 7), written);
    QCOMPARE(m_sim.MessageTexts().last(), QStringLiteral("OK!"));
}

void ElevatorTabTest::restoreSendsTheLinesOfItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray set5 = QByteArray(32, '0') + QByteArray(32, '1');
    QFile file(QDir(dir.path()).filePath(QStringLiteral("10.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("EE05" + set5 + "\r\n");
    file.close();
    Control<QLineEdit>(QStringLiteral("edPath02"))->setText(WithTrailingSeparator(dir.path()));
    m_window->btnRestoreClick();
    // The line, then the restore's read-back of the group: every set read.
    QCOMPARE(m_sim.Requests(), SetWrites(5, 5, set5) + SetWrites(1, 64, QByteArray()));
    QCOMPARE(m_sim.Record(records::kElevatorFloors, 5), set5);
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

QTEST_MAIN(ElevatorTabTest)
#include "test_elevator_tab.moc"
