// The Flow Process tab against a virtual controller: what a read lists and
// reports (the count first, then one read per flow), the backup of the
// flow table, Add and Delete with their renumbering, the write that numbers
// the flows by their place, the editor's lists for each event and action
// type, values no list offers, and the delays and times it refuses.

#include "test_parameter_window_fixture.h"

#include "parameters/core/backup_files.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/groups/group_registry.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;

namespace {

const QString kList = QStringLiteral("lv_flow");

// The factory's first three flows as the list shows them.
const QString kRow1 = QStringLiteral("001,01,9,00,00,10,0,00,1,000");
const QString kRow2 = QStringLiteral("002,02,9,00,00,01,1,03,3,002");
const QString kRow3 = QStringLiteral("003,02,9,00,00,02,1,00,1,000");

QString Request(const QString &command) { return QStringLiteral("0001") + command; }

// The requests of a write of `rows`, numbered from 001 in list order.
QStringList FlowWrites(const QStringList &rows, int first = 1)
{
    QStringList requests;
    for (int index = 0; index < rows.size(); ++index)
        requests << Request(QStringLiteral("MD%1").arg(first + index, 3, 10, QLatin1Char('0')) +
                            rows[index].mid(4).remove(u','));
    return requests;
}

} // namespace

class FlowTabTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void readListsTheFlowsCounted_data();
    void readListsTheFlowsCounted();
    void backupKeepsTheEarlierFileWhenTheCountIsLost();
    void deleteRenumbersTheRowsAfterIt();
    void addAppendsTheNextNumber();
    void writeNumbersRowsByPlaceAfterARefusal();
    void typeListsFollowTheChosenTypes();
    void valueNoListOffersIsWrittenBackAsRead();
    void editorRefusesDelaysAndTimesThatDoNotFit_data();
    void editorRefusesDelaysAndTimesThatDoNotFit();
    void itemTextsFollowTheLanguage();

private:
    QComboBox *Box(const char *name) const { return Control<QComboBox>(QLatin1String(name)); }
    QStringList Items(const char *box) const;
    void StoreFlows(const QList<QByteArray> &flows) { m_sim.controller->State().flows = flows; }
};

QStringList FlowTabTest::Items(const char *box) const
{
    QStringList items;
    for (int index = 0; index < Box(box)->count(); ++index)
        items << Box(box)->itemText(index);
    return items;
}

void FlowTabTest::readListsTheFlowsCounted_data()
{
    QTest::addColumn<int>("flows");            // flows stored: the factory's first n
    QTest::addColumn<QByteArray>("refused");   // forced refusal of this command start
    QTest::addColumn<QStringList>("rows");     // first and last row expected
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("message");

    QTest::newRow("count 034: flows 001-034")
        << 34 << QByteArray() << QStringList{kRow1, QStringLiteral("034,01,9,00,00,01,4,02,3,002")} << 34 << "OK!";
    QTest::newRow("count 000: an empty table read") << 0 << QByteArray() << QStringList() << 0 << "OK!";
    QTest::newRow("count refused") << 34 << QByteArray("MB") << QStringList() << 0 << "Error!\n0001MB: the controller refused it (E)";
    QTest::newRow("flow 002 refused: left out") << 3 << QByteArray("MD002") << QStringList{kRow1, kRow3} << 2 << "OK!";
    QTest::newRow("every flow refused") << 3 << QByteArray("MD") << QStringList() << 0 << "Error!\n0001MD001: the controller refused it (E)";
}

void FlowTabTest::readListsTheFlowsCounted()
{
    QFETCH(int, flows);
    QFETCH(QByteArray, refused);
    QFETCH(QStringList, rows);
    QFETCH(int, rowCount);
    QFETCH(QString, message);
    StoreFlows(m_sim.controller->State().flows.mid(0, flows));
    if (!refused.isEmpty())
        m_sim.controller->SetForcedRefusals({{refused, 'E'}});
    Click("btnFlow_GetFlow");
    const QStringList listed = Rows(kList);
    QCOMPARE(listed.size(), rowCount);
    if (!listed.isEmpty())
        QCOMPARE((QStringList{listed.first(), listed.last()}), rows);
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
    // The count comes first; a count that was not read reads no flow.
    const QStringList requests = m_sim.Requests();
    QCOMPARE(requests.first(), Request(QStringLiteral("MB")));
    if (refused == "MB")
        QCOMPARE(requests.filter(QStringLiteral("0001MD")), QStringList());
    else if (refused.isEmpty())
        QCOMPARE(requests.size(), 1 + flows);
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());
}

void FlowTabTest::backupKeepsTheEarlierFileWhenTheCountIsLost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GroupDefinition &flow = GroupOf(ParameterGroup::Flow);
    const QString file = GroupFilePath(dir.path(), flow);
    const QList<QByteArray> earlier{"MD0010190000100001000"};
    QString error;
    QVERIFY(SaveLines(file, earlier, &error));

    // A count that is not read, or is no number, loses the whole table.
    for (const QByteArray &fault : {QByteArray("refused"), QByteArray("A34")}) {
        if (fault == "refused")
            m_sim.controller->SetForcedRefusals({{"MB", 'E'}});
        else
            m_sim.controller->SetFixedReplies({{"MB", fault}});
        const GroupBackupOutcome lost = BackupGroup(flow, dir.path());
        QCOMPARE(lost.lostReads, 1);
        QVERIFY(!lost.saved);
        QCOMPARE(LoadLines(file), earlier);
        m_sim.controller->SetForcedRefusals({});
        m_sim.controller->SetFixedReplies({});
    }

    // A count of 000 is an empty table, read completely.
    const QList<QByteArray> factory = m_sim.controller->State().flows;
    StoreFlows({});
    const GroupBackupOutcome empty = BackupGroup(flow, dir.path());
    QVERIFY(empty.saved);
    QCOMPARE(LoadLines(file), QList<QByteArray>());

    // One line per flow counted, and a flow that cannot be read is lost.
    StoreFlows(factory.mid(0, 2));
    QVERIFY(BackupGroup(flow, dir.path()).saved);
    QCOMPARE(LoadLines(file), (QList<QByteArray>{"MD0010190000100001000", "MD0020290000011033002"}));
    m_sim.controller->SetForcedRefusals({{"MD002", 'E'}});
    QCOMPARE(BackupGroup(flow, dir.path()).lostReads, 1);
    QCOMPARE(LoadLines(file).size(), 2);
}

void FlowTabTest::deleteRenumbersTheRowsAfterIt()
{
    Click("btnDefault_flow");
    const QStringList before = Rows(kList);
    QCOMPARE(before.size(), 34);
    SelectRow(kList, 1);
    Click("btnDel_flow");
    const QStringList after = Rows(kList);
    QCOMPARE(after.size(), 33);
    QCOMPARE(after[0], kRow1);
    for (int row = 1; row < after.size(); ++row)
        QCOMPARE(after[row], QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0')) + before[row + 1].mid(3));
    QCOMPARE(Control<QListWidget>(kList)->currentRow(), 1);
    // The new row 002 (the former 003) is in the editor.
    QCOMPARE(Box("cmbActionTypeNo")->currentIndex(), 1);

    // Deleting the last row selects the new last one.
    SelectRow(kList, 32);
    Click("btnDel_flow");
    QCOMPARE(Rows(kList).size(), 32);
    QCOMPARE(Control<QListWidget>(kList)->currentRow(), 31);
    QCOMPARE(m_sim.Requests(), QStringList()); // nothing sent
}

void FlowTabTest::addAppendsTheNextNumber()
{
    Click("btnDefault_flow");
    SelectRow(kList, 1);
    Click("btnAdd_flow");
    QVERIFY(Control(QStringLiteral("pnlData_flow2"))->isEnabled());
    Control<QLineEdit>(QStringLiteral("edtActionTime"))->setText(QStringLiteral("5"));
    Click("btnOK_flow");
    QCOMPARE(Rows(kList).size(), 35);
    QCOMPARE(Rows(kList).last(), QStringLiteral("035,02,9,00,00,01,1,03,3,005"));
    QCOMPARE(Control<QListWidget>(kList)->currentRow(), 34);
    QVERIFY(!Control(QStringLiteral("pnlData_flow2"))->isEnabled());
    QCOMPARE(m_sim.Requests(), QStringList());
}

void FlowTabTest::writeNumbersRowsByPlaceAfterARefusal()
{
    Click("btnDefault_flow");
    const QStringList rows = Rows(kList);
    // The controller refuses the second row; the third takes its number.
    const QString second = FlowWrites({rows[1]}, 2).first().mid(4);
    m_sim.controller->SetForcedRefusals({{second.toLatin1(), 'E'}});
    Click("btnFlow_SetFlow");
    QStringList expected{Request(QStringLiteral("MC"))};
    expected << FlowWrites({rows[0]}) << QStringList(5, Request(second)) << FlowWrites(rows.mid(2), 2);
    QCOMPARE(m_sim.Requests(), expected);
    QCOMPARE(m_sim.MessageTexts(), QStringList{QStringLiteral("Error!\n%1 002\n%2: the controller refused it (E)")
                                                   .arg(Text(text::kRowsNotWritten), Request(second))});
    QCOMPARE(m_sim.controller->State().flows.size(), 33);
    QCOMPARE(m_sim.Record(records::kFlows, 2), rows[2].mid(4).remove(u',').toLatin1());
}

void FlowTabTest::typeListsFollowTheChosenTypes()
{
    Click("btnDefault_flow");
    Click("btnEdit_flow");
    Box("cmbEventTypeNo")->setCurrentIndex(20); // 21 "Control group status is ON"
    QCOMPARE(Items("cmbEventID"), QStringList{"[00]:"});
    QStringList groups;
    for (int number = 1; number <= 16; ++number)
        groups << QStringLiteral("[%1]:Control group #%1").arg(number, 2, 10, QLatin1Char('0'));
    QCOMPARE(Items("cmbEventCH"), groups);
    QCOMPARE(Box("cmbEventCH")->currentIndex(), 0);
    // The event type starts the action over: the first action type, its lists.
    QCOMPARE(Box("cmbActionTypeNo")->currentIndex(), 0);
    QCOMPARE(Items("cmbActionID").first(), QStringLiteral("[1]:OK KED"));
    QCOMPARE(Control<QLineEdit>(QStringLiteral("edtDelayTime"))->text(), QString());

    Box("cmbActionTypeNo")->setCurrentIndex(9); // 10 "Card checking"
    QCOMPARE(Items("cmbActionID"), QStringList());
    QCOMPARE(Items("cmbActionCH"), QStringList());
    Control<QLineEdit>(QStringLiteral("edtDelayTime"))->setText(QStringLiteral("5"));
    Control<QLineEdit>(QStringLiteral("edtActionTime"))->setText(QStringLiteral("7"));
    Click("btnOK_flow");
    QCOMPARE(Rows(kList).first(), QStringLiteral("001,21,1,01,05,10,0,00,1,007"));
    Click("btnFlow_SetFlow");
    QCOMPARE(m_sim.Requests().mid(0, 2), (QStringList{Request("MC"), Request("MD0012110105100001007")}));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
}

void FlowTabTest::valueNoListOffersIsWrittenBackAsRead()
{
    // Flow 001: source channel 00, which the readers' "[00]:" list has no
    // item for. Flow 002: action type 12 and method 0, which no list covers.
    StoreFlows({"0190000012023002", "0290000127030000"});
    Click("btnFlow_GetFlow");
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    QCOMPARE(Rows(kList), (QStringList{"001,01,9,00,00,01,2,02,3,002", "002,02,9,00,00,12,7,03,0,000"}));
    QCOMPARE(Box("cmbEventCH")->currentIndex(), -1);
    SelectRow(kList, 1);
    QCOMPARE(Box("cmbActionTypeNo")->currentIndex(), -1);
    QCOMPARE(Box("cmbActionMethod")->currentIndex(), -1);
    QCOMPARE(Box("cmbActionID")->count(), 0);
    Click("btnEdit_flow");
    Click("btnOK_flow");
    QCOMPARE(Rows(kList)[1], QStringLiteral("002,02,9,00,00,12,7,03,0,000"));

    SelectRow(kList, 0);
    Click("btnEdit_flow");
    Click("btnOK_flow");
    QCOMPARE(Rows(kList)[0], QStringLiteral("001,01,9,00,00,01,2,02,3,002"));
    Click("btnEdit_flow");
    Box("cmbEventCH")->setCurrentIndex(0); // "[00]:" chosen: its value is 01
    Click("btnOK_flow");
    QCOMPARE(Rows(kList)[0], QStringLiteral("001,01,9,01,00,01,2,02,3,002"));

    m_sim.controller->ClearLog();
    Click("btnFlow_SetFlow");
    QCOMPARE(m_sim.Requests(),
             (QStringList{Request("MC"), Request("MD0010190100012023002"), Request("MD0020290000127030000")}));
}

void FlowTabTest::editorRefusesDelaysAndTimesThatDoNotFit_data()
{
    QTest::addColumn<QString>("button"); // Edit or Add
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("message");

    QTest::newRow("delay 100") << "btnEdit_flow" << "100" << "2" << text::kDelayOutOfRange;
    QTest::newRow("empty delay") << "btnEdit_flow" << "" << "2" << text::kDelayOutOfRange;
    QTest::newRow("time 1000") << "btnEdit_flow" << "0" << "1000" << text::kActionTimeOutOfRange;
    QTest::newRow("time 1000 of a new flow") << "btnAdd_flow" << "99" << "1000" << text::kActionTimeOutOfRange;
}

void FlowTabTest::editorRefusesDelaysAndTimesThatDoNotFit()
{
    QFETCH(QString, button);
    QFETCH(QString, delay);
    QFETCH(QString, time);
    QFETCH(int, message);
    Click("btnDefault_flow");
    SelectRow(kList, 1);
    Control<QPushButton>(button)->click();
    Control<QLineEdit>(QStringLiteral("edtDelayTime"))->setText(delay);
    Control<QLineEdit>(QStringLiteral("edtActionTime"))->setText(time);
    Click("btnOK_flow");
    QCOMPARE(m_sim.MessageTexts(), QStringList{Text(message)});
    // Still editing, the list as it was; Set with the edit pending sends nothing.
    QVERIFY(Control(QStringLiteral("pnlData_flow2"))->isEnabled());
    QCOMPARE(Rows(kList).size(), 34);
    QCOMPARE(Rows(kList)[1], kRow2);
    Click("btnFlow_SetFlow");
    QCOMPARE(m_sim.Requests(), QStringList());
    // The largest values that fit are taken.
    Control<QLineEdit>(QStringLiteral("edtDelayTime"))->setText(QStringLiteral("99"));
    Control<QLineEdit>(QStringLiteral("edtActionTime"))->setText(QStringLiteral("999"));
    Click("btnOK_flow");
    QVERIFY(Rows(kList).contains(QStringLiteral("%1,02,9,00,99,01,1,03,3,999").arg(button == "btnAdd_flow" ? "035" : "002")));
}

void FlowTabTest::itemTextsFollowTheLanguage()
{
    SetLanguageIndex(kTraditionalChinese);
    m_window->ApplyCaptions();
    QCOMPARE(Box("cmbEventTypeNo")->itemText(0), QStringLiteral("[01]:") + Text(text::kProximityCard));
    QCOMPARE(Box("cmbActionMethod")->itemText(3), QStringLiteral("[4]:") + Text(text::kFlashAllTheTime + 3));
    QVERIFY(Text(text::kProximityCard) != Text(text::kProximityCard, kEnglish));
}

QTEST_MAIN(FlowTabTest)
#include "test_flow_tab.moc"
