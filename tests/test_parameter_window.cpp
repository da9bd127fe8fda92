// The parameter window against a virtual controller: what each read shows,
// what each write sends, the start-up sequence that hides what the
// controller does not answer, plug-and-play, and the captions.

#include "test_parameter_window_fixture.h"

#include "link/protocol_waits.h"
#include "parameters/core/plug_and_play.h"
#include "parameters/window/parameter_window.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

using namespace doralix;
using namespace doralix::parameters;
using doralix::records::RecordShape;

// Registers the pointer type with Qt's meta-type system so that QTest can hold it in a data
// column; rows whose button reads no record pass a null pointer.
Q_DECLARE_METATYPE(const RecordShape *)

namespace {

constexpr char kNone[] = "<none>";
// Serves as both the QTRY limit for the main window's connection and the single-shot deadline that
// closes a stuck modal window.
constexpr int kOpenLimitMs = 15000; // reached only when a test fails

// A control's state as text: a box's selection (or <none>), a check box's
// 1/0, an edit's text, a memo's lines joined by "|".
QString StateOf(const QWidget *control)
{
    // qobject_cast of a null control gives null, so a missing control falls through every branch
    // to "?", which fails any comparison against a real state.
    if (const auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentIndex() < 0 ? QString::fromLatin1(kNone) : box->currentText();
    if (const auto *check = qobject_cast<const QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    // Newlines become "|" so that a memo fits into one value of the name=value format; the module
    // table, for example, is compared as "QXRDS1 ID:1|QMDIDO-1S ID:2|QMPRINT ID:3".
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|'));
    return QStringLiteral("?");
}

void SetState(QWidget *control, const QString &value)
{
    if (auto *box = qobject_cast<QComboBox *>(control))
        box->setCurrentIndex(value == QLatin1String(kNone) ? -1 : box->findText(value));
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setChecked(value == QLatin1String("1"));
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
}

// "name=value;name=value" as pairs.
QList<std::pair<QString, QString>> Pairs(const QString &text)
{
    QList<std::pair<QString, QString>> pairs;
    // Empty segments are skipped, so "" gives no pairs and a trailing ";" is harmless.
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits, so a value may itself hold '='. "mem_system_save=" gives an
        // empty value, which checks that the memo is empty.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        pairs.append({pair.left(equals), pair.mid(equals + 1)});
    }
    return pairs;
}

} // namespace

// Private inheritance gives the slots m_sim, m_window, Control and Click. QtTest runs init before
// each test function and cleanup after it, so every test works with a freshly started controller
// and a new window.
class ParameterWindowTest : public QObject, private ParameterWindowFixture
{
    Q_OBJECT

private slots:
    // Captions stay unapplied here; captionsFollowLanguage applies them itself. A controller that
    // cannot be started fails the test before its body runs.
    void init() { QVERIFY(OpenWindow(Captions::NotApplied)); }
    void cleanup() { CloseWindow(); }

    void readsShowReplies_data();
    void readsShowReplies();
    void writesSendRecords_data();
    void writesSendRecords();
    void startupHidesUnansweredItems();
    void startupWithoutWiegandHidesAboutAndModuleTabs();
    void refusedCommandIsTriedFiveTimes();
    void plugAndPlayWaitsAndReports();
    void pinReadStopsOnlyItsOwnKind();
    void pinWritesPaddedAndStopsOnlyItsOwnKind();
    void pinsReadOnOpeningAndWhenTheTabIsShown();
    void captionsFollowLanguage();
    void opensFromMainWindow();
};

// Each row names the button to click, and the record shape and number whose stored value the
// virtual controller answers with. An empty QByteArray leaves the record unanswered. Each row also
// gives the control states expected afterwards and the single message expected.
void ParameterWindowTest::readsShowReplies_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<const RecordShape *>("shape");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    // A reply that no item of the box matches leaves the box without a selection, and the raw
    // command and reply "AF1430" is put into mem_system_save. The accepted reply "0030" in the
    // next row leaves the memo empty.
    QTest::newRow("item 14 reply 30 is not offered")
        << "btn114" << &records::kPinLockTime << 14 << QByteArray("30")
        << "cbx14=<none>;mem_system_save=AF1430" << "Error!\n0001AF14: the reply was not the one expected";
    QTest::newRow("item 14 reply 0030") << "btn114" << &records::kPinLockTime << 14 << QByteArray("0030")
                                        << "cbx14=0030;mem_system_save=" << "OK!";
    QTest::newRow("item 76 on the module tab") << "btn176" << &records::kModulePlusMode << 76 << QByteArray("0")
                                               << "cbx76=0" << "OK!";
    // An unanswered record is reported as a refusal with code D, and the box stays unselected.
    QTest::newRow("unanswered item") << "btn111" << &records::kSameCardTime << 11 << QByteArray()
                                     << "cbx11=<none>;mem_system_save=" << "Error!\n0001AF11: the controller refused it (D)";
    QTest::newRow("port 4A 1002") << "btnAE100" << &records::kSerialPorts << 0 << QByteArray("1002")
                                  << "cbxBaudRate4A=19200,e,8,1" << "OK!";
    QTest::newRow("port 4R 0801") << "btnAE101" << &records::kSerialPorts << 1 << QByteArray("0801")
                                  << "cbxBaudRate4R=9600,n,8,1" << "OK!";
    // According to the row's name, 600 baud is not among the box's items, so the box gets no
    // selection and the reply is reported as unexpected.
    QTest::newRow("port 4A 0100 is 600 baud, not offered")
        << "btnAE100" << &records::kSerialPorts << 0 << QByteArray("0100") << "cbxBaudRate4A=<none>" << "Error!\n0001AE00: the reply was not the one expected";
    QTest::newRow("push buttons 012100003004")
        << "btnJG_Get" << &records::kPushButtons << 1 << QByteArray("012100003004")
        << QString::fromUtf8("cbxJG101=0、Controll;cbxJG102=Channel #12;cbxJG201=1、Module #1;cbxJG202=\u3000;"
                             "cbxJG301=0、Controll;cbxJG302=Channel #03;cbxJG402=Channel #04;mem_system_save=")
        << "OK!";
    // A reply three characters longer than the accepted twelve is rejected as a whole: the boxes
    // are left unselected rather than filled in part.
    QTest::newRow("push buttons of 15 characters")
        << "btnJG_Get" << &records::kPushButtons << 1 << QByteArray("012100003004000")
        << "cbxJG101=<none>;cbxJG102=<none>;cbxJG402=<none>;mem_system_save=" << "Error!\n0001JG: the reply was not the one expected";
    QTest::newRow("Wiegand 12X0") << "btnGetWie" << &records::kWiegandIds << 71 << QByteArray("12X0")
                                  << "edWie1=ID 1;edWie2=ID 2;edWie3=Disable;edWie4=Disable" << "OK!";
    QTest::newRow("Wiegand unanswered") << "btnGetWie" << &records::kWiegandIds << 71 << QByteArray()
                                        << "edWie1=<none>;edWie4=<none>" << "Error!\n0001AF71: the controller refused it (D)";
    QTest::newRow("keypad 81") << "btn177" << &records::kKeypadMask << 77 << QByteArray("81")
                               << "chkKeypad1=1;chkKeypad2=0;chkKeypad7=0;chkKeypad8=1" << "OK!";
    // Unlike item boxes, which become unselected, an unanswered keypad read leaves every check box
    // checked.
    QTest::newRow("keypad unanswered checks all")
        << "btn177" << &records::kKeypadMask << 77 << QByteArray() << "chkKeypad1=1;chkKeypad2=1;chkKeypad8=1"
        << "Error!\n0001AF77: the controller refused it (D)";
    // A reply that is not a number changes no check box. The raw reply still goes into the memo,
    // and the failure is shown.
    QTest::newRow("keypad reply that is no number: boxes kept, failure shown")
        << "btn177" << &records::kKeypadMask << 77 << QByteArray("G1")
        << "chkKeypad1=1;chkKeypad8=1;mem_system_save=AF77G1" << "Error!\n0001AF77: the reply was not the one expected";
    // A null shape with stored text means the module table. readsShowReplies turns each three
    // characters of the stored text into one module of the virtual controller.
    QTest::newRow("module table A11B21E31") << "btnGetModule" << static_cast<const RecordShape *>(nullptr) << 0 << QByteArray("A11B21E31")
                                            << "moModule=QXRDS1 ID:1|QMDIDO-1S ID:2|QMPRINT ID:3" << "OK!";
    // Null shape and empty text: no setup is needed. The edit shows the controller's address,
    // "0001", which also starts every request.
    QTest::newRow("controller ID") << "btnGetID" << static_cast<const RecordShape *>(nullptr) << 0 << QByteArray()
                                   << "edSetID=0001;mem_system_save=" << "OK!";
}

void ParameterWindowTest::readsShowReplies()
{
    QFETCH(QString, button);
    QFETCH(const RecordShape *, shape);
    QFETCH(int, number);
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    // Three setups: the module table, a record, or none at all (the controller ID row).
    if (!shape && !stored.isEmpty()) {
        // The module table.
        m_sim.controller->State().modules.clear();
        // Only whole triples are taken, since i + 2 must be in range. "A11B21E31" gives the
        // modules (A,1,1), (B,2,1) and (E,3,1), each with serial "10230001"; a trailing one or two
        // characters would be dropped.
        for (qsizetype i = 0; i + 2 < stored.size(); i += 3)
            m_sim.controller->State().modules.append({stored[i], stored[i + 1], stored[i + 2], "10230001"});
    } else if (shape) {
        m_sim.SetRecord(*shape, number, stored);
    }
    Click(button);
    for (const auto &[name, value] : Pairs(expected))
        QCOMPARE(StateOf(Control(name)), value);
    // Exactly one message per click. The caption and the re-enabled tab control show that the
    // command finished with the window usable again.
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
    QCOMPARE(m_sim.dialogs->messages.first().caption, QStringLiteral("System Message"));
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());
}

// The settings are applied to the controls before the click. The request is the exact single
// record expected to be sent, and the after list checks the controls once the write is done.
void ParameterWindowTest::writesSendRecords_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request"); // empty: nothing may be sent
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    QTest::newRow("port 4R 115200,n,8,1") << "cbxBaudRate4R=115200,n,8,1" << "btnAE201" << "0001AE011400" << "OK!"
                                          << "";
    // An ID of 12 is sent and shown padded to four digits: the request is 0001AC0012 and the edit
    // shows 0012.
    QTest::newRow("controller ID 12") << "edSetID=12" << "btnSetID" << "0001AC0012" << "OK!" << "edSetID=0012";
    // 0000 is the broadcast address, no controller's own.
    QTest::newRow("controller ID 0000") << "edSetID=0000" << "btnSetID" << "" << "Error!\nNothing was written to the controller." << "edSetID=0000";
    // The request "83" for readers 1, 2 and 8, and "00" for none, are consistent with the read row
    // in which "81" checks readers 1 and 8.
    QTest::newRow("keypad readers 1, 2 and 8")
        << "chkKeypad1=1;chkKeypad2=1;chkKeypad3=0;chkKeypad4=0;chkKeypad5=0;chkKeypad6=0;chkKeypad7=0;chkKeypad8=1"
        << "btn277" << "0001AF7783" << "OK!" << "";
    QTest::newRow("keypad none") << "chkKeypad1=0;chkKeypad2=0;chkKeypad3=0;chkKeypad4=0;chkKeypad5=0;chkKeypad6=0;"
                                    "chkKeypad7=0;chkKeypad8=0"
                                 << "btn277" << "0001AF7700" << "OK!" << "";
    QTest::newRow("module bus ID") << "cmbMDType=QXRDS1/S5/L5;edMDSN=10230001;edMDID=2" << "btnSetMDID"
                                   << "0001DDA0C102300012" << "OK!" << "";
    // A module serial number of only four characters is refused before anything is sent.
    QTest::newRow("module serial number too short") << "edMDSN=1023" << "btnSetMDID" << "" << "Error!\nNothing was written to the controller." << "";
    QTest::newRow("Wiegand IDs") << "edWie3=ID 8" << "btnSetWie" << "0001AF711280" << "OK!" << "";
    QTest::newRow("Wiegand box without selection") << "edWie2=<none>" << "btnSetWie" << "" << "Error!\nNothing was written to the controller." << "";
    QTest::newRow("item 11") << "cbx11=255" << "btn211" << "0001AF11255" << "OK!" << "";
    QTest::newRow("item box without selection") << "cbx14=<none>" << "btn214" << "" << "Error!\nNothing was written to the controller." << "";
    // The settings are empty, so the request is built from the selections the window starts with.
    QTest::newRow("push buttons as designed") << "" << "btnJG_Set" << "0001JG001001001001" << "OK!" << "";
    QTest::newRow("push button without selection") << "cbxJG202=<none>" << "btnJG_Set" << "" << "Error!\nNothing was written to the controller." << "";
    QTest::newRow("port box without selection") << "cbxBaudRate4A=<none>" << "btnAE200" << "" << "Error!\nNothing was written to the controller." << "";
    QTest::newRow("item 73 lowest value") << "cbx73=001" << "btn273" << "0001AF73001" << "OK!" << "";
}

void ParameterWindowTest::writesSendRecords()
{
    QFETCH(QString, settings);
    QFETCH(QString, button);
    QFETCH(QString, request);
    QFETCH(QString, message);
    QFETCH(QString, after);

    for (const auto &[name, value] : Pairs(settings))
        SetState(Control(name), value);
    Click(button);
    // OpenWindow empties the controller's log, so an empty request column means that no request at
    // all may have been sent.
    QCOMPARE(m_sim.Requests(), request.isEmpty() ? QStringList() : QStringList{request});
    QCOMPARE(m_sim.MessageTexts(), QStringList{message});
    for (const auto &[name, value] : Pairs(after))
        QCOMPARE(StateOf(Control(name)), value);
}

// Items 3, 49 and 73, the 4R port and the push buttons are left unanswered. tmrStartTimer then
// runs the start-up read directly instead of waiting for a timer.
void ParameterWindowTest::startupHidesUnansweredItems()
{
    m_sim.SetRecord(records::kReaderDidoMode, 3, {});
    m_sim.SetRecord(records::kButtonInOutMode, 49, {});
    m_sim.SetRecord(records::kPollingDelay, 73, {});
    m_sim.SetRecord(records::kSerialPorts, 1, {});
    m_sim.SetRecord(records::kPushButtons, 1, {});
    m_window->tmrStartTimer();

    // For each unanswered item, its label, box and both buttons are hidden; the unanswered
    // push-button record hides its whole group box.
    const QStringList hidden{"lbl03", "cbx03", "btn103", "btn203", "lbl49", "cbx49", "btn149", "btn249",
                             "lbl73", "cbx73", "btn173", "btn273", "lblBaudRate4R", "cbxBaudRate4R", "btnAE101",
                             "btnAE201", "gboxPushButton"};
    for (const QString &name : hidden)
        QVERIFY2(Control(name)->isHidden(), qPrintable(name));
    // Answered items and items that are always there stay.
    const QStringList shown{"lbl43", "cbx43", "btn143", "btn243", "cbxBaudRate4A", "btnAE100", "cbx14", "cbx76",
                            "cbx11", "edSetID"};
    for (const QString &name : shown)
        QVERIFY2(!Control(name)->isHidden(), qPrintable(name));

    // Tabs 0 and 3 stay visible here because the Wiegand record is answered;
    // startupWithoutWiegandHidesAboutAndModuleTabs shows the opposite case.
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("pcMain"));
    QVERIFY(tabs->isTabVisible(0));
    QVERIFY(tabs->isTabVisible(3));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(tabs->isEnabled());
    QVERIFY(m_window->InteractiveFlag());
    // The start-up read is silent and leaves the save memo empty.
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    QCOMPARE(StateOf(Control(QStringLiteral("mem_system_save"))), QString());
    // The start-up read still fills the answered boxes: cbx14 gets 0030 from the virtual
    // controller's initial records without any setup in this test.
    QCOMPARE(StateOf(Control(QStringLiteral("cbx14"))), QStringLiteral("0030"));
}

// With the Wiegand record unanswered, the about tab (0) and the module tab (3) are hidden, and the
// window moves its current tab to ts01. The read stays silent.
void ParameterWindowTest::startupWithoutWiegandHidesAboutAndModuleTabs()
{
    m_sim.SetRecord(records::kWiegandIds, 71, {});
    m_window->tmrStartTimer();
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("pcMain"));
    QVERIFY(!tabs->isTabVisible(0));
    QVERIFY(!tabs->isTabVisible(3));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("ts01"));
    QCOMPARE(m_sim.MessageTexts(), QStringList());
}

void ParameterWindowTest::refusedCommandIsTriedFiveTimes()
{
    // Every AF command is refused with code E. One click therefore sends the same request five
    // times before giving up, and shows a single warning.
    m_sim.controller->SetForcedRefusals({{"AF", 'E'}});
    Click(QStringLiteral("btn101"));
    QCOMPARE(m_sim.Requests(), QStringList(5, QStringLiteral("0001AF01")));
    // The fixed first line, then which command failed and why, as a warning.
    QCOMPARE(m_sim.MessageTexts(), QStringList{"Error!\n0001AF01: the controller refused it (E)"});
    QCOMPARE(m_sim.dialogs->messages.first().icon, QMessageBox::Warning);
    QCOMPARE(m_sim.dialogs->messages.first().caption, QStringLiteral("System Message"));
    QCOMPARE(StateOf(Control(QStringLiteral("cbx01"))), QString::fromLatin1(kNone));
}

void ParameterWindowTest::plugAndPlayWaitsAndReports()
{
    // The plug-and-play wait is cut to 150 ms for this scope. The caption still reads "15 Sec", so
    // the caption does not follow the wait's length.
    const ScopedTestWaits shortWait({.plugAndPlayWait = std::chrono::milliseconds(150)});
    auto *progress = m_window->findChild<TfrmProcess *>();
    QVERIFY(progress);
    Click(QStringLiteral("btnModulePnP"));
    QCOMPARE(m_sim.Requests(), QStringList{"0001AZ01"});
    QCOMPARE(m_sim.controller->State().plugAndPlayStarts, 1);
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    QCOMPARE(SharedProgress().ProgressCaption, QStringLiteral("Module PlugPlay (15 Sec)"));
    // A maximum of 0 is checked on the shared progress state, and the progress window must be
    // hidden again once the wait is over.
    QCOMPARE(SharedProgress().ProgressMax, 0);
    QVERIFY(!progress->isVisible());

    // A controller that does not start the search: no wait, "Error!".
    m_sim.controller->SetForcedRefusals({{"AZ", 'E'}});
    const ScopedTestWaits longWait({.plugAndPlayWait = std::chrono::seconds(60)});
    Click(QStringLiteral("btnModulePnP"));
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "Error!\n0001AZ01: the controller refused it (E)"}));
    QCOMPARE(m_sim.dialogs->messages.first().icon, QMessageBox::Information);
    QCOMPARE(m_sim.dialogs->messages.last().icon, QMessageBox::Warning);
    QVERIFY(!progress->isVisible());
}

// Anti-forced PIN 3 is unanswered. In the expected log, BD01 and BD02 are read, BD03 is tried five
// times, and BD04 is never asked for. The door-open PINs 1 to 16 are all still read, so a failure
// stops only its own kind.
void ParameterWindowTest::pinReadStopsOnlyItsOwnKind()
{
    m_sim.SetRecord(records::kAntiForcedPins, 1, "1111");
    m_sim.SetRecord(records::kAntiForcedPins, 3, {});
    m_sim.SetRecord(records::kAntiForcedPins, 4, "4444");
    m_sim.SetRecord(records::kDoorOpenPins, 16, "9876");
    SetState(Control(QStringLiteral("edtDuressPin04")), QStringLiteral("abcd"));
    Click(QStringLiteral("btnPin_GetPin"));

    QStringList expected{"0001BD01", "0001BD02"};
    expected << QStringList(5, QStringLiteral("0001BD03"));
    // The door-open number is padded to four digits: n = 7 gives "0001BE0007", while the
    // anti-forced numbers use two.
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("0001BE%1").arg(n, 4, 10, QLatin1Char('0'));
    QCOMPARE(m_sim.Requests(), expected);
    QCOMPARE(StateOf(Control(QStringLiteral("edtDuressPin01"))), QStringLiteral("1111"));
    QCOMPARE(StateOf(Control(QStringLiteral("edtDuressPin03"))), QStringLiteral("0000"));
    // A PIN that is never read shows 0000, which also overwrites the "abcd" typed into
    // edtDuressPin04 before the click.
    QCOMPARE(StateOf(Control(QStringLiteral("edtDuressPin04"))), QStringLiteral("0000"));
    QCOMPARE(StateOf(Control(QStringLiteral("edtOpenPin16"))), QStringLiteral("9876"));
    // A PIN that could not be read is a failed read, whichever kind it is.
    const QString failed = QStringLiteral("Error!\n0001BD03: the controller refused it (D)");
    QCOMPARE(m_sim.MessageTexts(), QStringList{failed});

    // Once PIN 3 answers, the second click reads BD04 as well, reports OK! and leaves mem_pin_save
    // empty.
    m_sim.SetRecord(records::kAntiForcedPins, 3, "3333");
    Click(QStringLiteral("btnPin_GetPin"));
    QCOMPARE(StateOf(Control(QStringLiteral("edtDuressPin04"))), QStringLiteral("4444"));
    QCOMPARE(m_sim.MessageTexts(), (QStringList{failed, "OK!"}));
    QCOMPARE(StateOf(Control(QStringLiteral("mem_pin_save"))), QString());
    QVERIFY(Control(QStringLiteral("pcMain"))->isEnabled());
}

void ParameterWindowTest::pinWritesPaddedAndStopsOnlyItsOwnKind()
{
    // "12" is sent padded on the right to "1200", and an empty PIN is sent as "0000".
    SetState(Control(QStringLiteral("edtOpenPin05")), QStringLiteral("12"));
    SetState(Control(QStringLiteral("edtDuressPin02")), QString());
    Click(QStringLiteral("btnPin_SetPin"));
    // The log holds 20 requests, consistent with four anti-forced PINs followed by sixteen
    // door-open PINs. Index 1 is BD02, and index 8 is the fifth door-open PIN (indices 0–3 BD, 4–8
    // BE0001–BE0005).
    QCOMPARE(m_sim.Requests().size(), 20);
    QCOMPARE(m_sim.Requests().at(1), QStringLiteral("0001BD020000"));
    QCOMPARE(m_sim.Requests().at(8), QStringLiteral("0001BE00051200"));
    QCOMPARE(m_sim.Record(records::kDoorOpenPins, 5), QByteArray("1200"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});

    m_sim.controller->ClearLog();
    // Refusals are set for the second anti-forced PIN and the third door-open PIN. In the expected
    // log, BD02 is tried five times and BD stops there, while BE goes on to 0003, tries it five
    // times and then stops. Only the first failure, BD02, is reported.
    m_sim.controller->SetForcedRefusals({{"BD02", 'C'}, {"BE0003", 'C'}});
    Click(QStringLiteral("btnPin_SetPin"));
    QStringList expected{"0001BD010000"};
    expected << QStringList(5, QStringLiteral("0001BD020000")) << "0001BE00010000" << "0001BE00020000"
             << QStringList(5, QStringLiteral("0001BE00030000"));
    QCOMPARE(m_sim.Requests(), expected);
    QCOMPARE(m_sim.MessageTexts(), (QStringList{"OK!", "Error!\n0001BD020000: the controller refused it (C)"}));
}

void ParameterWindowTest::pinsReadOnOpeningAndWhenTheTabIsShown()
{
    m_sim.SetRecord(records::kDoorOpenPins, 7, "7777");
    // At start-up, all sixteen door-open PINs are read (BE0016 is among the requests) without any
    // message.
    m_window->tmrStartTimer();
    QCOMPARE(StateOf(Control(QStringLiteral("edtOpenPin07"))), QStringLiteral("7777"));
    QCOMPARE(m_sim.MessageTexts(), QStringList());
    QVERIFY(m_sim.Requests().contains(QStringLiteral("0001BE0016")));

    m_sim.SetRecord(records::kDoorOpenPins, 7, "1357");
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("pcMain"));
    // Showing the PIN tab reads the PINs again. Unlike the start-up read, this read reports OK!
    // and picks up the changed record.
    tabs->setCurrentWidget(Control(QStringLiteral("ts12")));
    QCOMPARE(StateOf(Control(QStringLiteral("edtOpenPin07"))), QStringLiteral("1357"));
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    QVERIFY(m_window->InteractiveFlag());
}

void ParameterWindowTest::captionsFollowLanguage()
{
    // init left the captions unapplied, so they are applied here before anything is compared.
    m_window->ApplyCaptions();
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("pcMain"));
    QCOMPARE(tabs->count(), kTabCount);
    QCOMPARE(tabs->tabText(2), QStringLiteral("System Process"));
    QCOMPARE(tabs->tabText(12), QStringLiteral("Anti-Forced/Open PIN"));
    QCOMPARE(qobject_cast<QLabel *>(Control(QStringLiteral("lbl14")))->text(), QStringLiteral("PIN Lock Time(second):"));
    QCOMPARE(qobject_cast<QLabel *>(Control(QStringLiteral("lbl101")))->text(), QStringLiteral("Export Path:"));
    // One memo exists per language, and only the memo of the current language is visible. Its
    // lines are compared joined by "|".
    QVERIFY(!Control(QStringLiteral("DoorSet_Memo00"))->isHidden());
    QVERIFY(Control(QStringLiteral("DoorSet_Memo01"))->isHidden());
    const QString english = StateOf(Control(QStringLiteral("DoorSet_Memo00")));
    QVERIFY(english.startsWith(QStringLiteral("1.default value (the default) check, DI1 ~ DI4")));
    QVERIFY(english.contains(QStringLiteral("|6. the factory default date is: January 1, 2011.|")));
    // The program and its version head the about tab, the same in every language.
    auto *version = qobject_cast<QLabel *>(Control(QStringLiteral("lblProgramVersion")));
    const QString versionLine = QStringLiteral("Doralix " DORALIX_EXPECTED_VERSION);
    QCOMPARE(version->text(), versionLine);
    // The version label is the first widget of the about tab's layout.
    QCOMPARE(Control(QStringLiteral("ts00"))->layout()->itemAt(0)->widget(), version);

    SelectLanguage(kSimplifiedChinese);
    QCOMPARE(tabs->tabText(2), Text(text::kSystemProcess, kSimplifiedChinese));
    QCOMPARE(m_window->windowTitle(), Text(text::kParameterSet, kSimplifiedChinese));
    // The memo names are built from the language index as a single digit, DoorSet_Memo00 upward.
    for (int language = 0; language < kLanguageCount; ++language)
        QCOMPARE(Control(QStringLiteral("DoorSet_Memo0%1").arg(language))->isHidden(), language != kSimplifiedChinese);
    QCOMPARE(version->text(), versionLine);
    // Returns to English, the language OpenWindow also sets.
    SelectLanguage(kEnglish);
}

void ParameterWindowTest::opensFromMainWindow()
{
    // The main window connects by itself to the controller stored for the UDP page.
    m_window.reset();
    Link().CloseLink();
    Link().SetDeviceIdentified(false);
    {
        const auto store = OpenSettingsStore();
        store->clear();
        store->setValue(QStringLiteral("MainActivePage"), QStringLiteral("3"));
        store->setValue(QStringLiteral("UdpIP"), QStringLiteral("127.0.0.1"));
        store->setValue(QStringLiteral("UdpNo1"), int(m_sim.server->UdpPort()));
        store->setValue(QStringLiteral("UdpNo2"), 0);
    }
    m_sim.SetRecord(records::kPinLockTime, 14, "4321");
    TfrmQX440NT main;
    AttachParameterWindow(main);
    main.show();
    QTRY_VERIFY_WITH_TIMEOUT(Link().DeviceIdentified(), kOpenLimitMs);

    // The window is modal: look at it from a timer once its start-up read
    // (which ends with the module table) is over, then close it.
    QString pinLockTime;
    bool backupEnabled = false;
    bool ownProgressWindow = true;
    // Clicking btnParameter runs the modal window's event loop and only returns once it closes, so
    // a 10 ms probe inspects the window from inside that loop.
    QTimer probe;
    probe.setInterval(10);
    connect(&probe, &QTimer::timeout, this, [&] {
        auto *window = qobject_cast<TfrmParameter *>(QApplication::activeModalWidget());
        // The exact request "0001DC" marks the end of the start-up read. The probe also waits
        // until the window is interactive and its tabs are enabled before it reads anything.
        if (!window || !m_sim.Requests().contains(QStringLiteral("0001DC")) || !window->InteractiveFlag()
            || !window->findChild<QTabWidget *>(QStringLiteral("pcMain"))->isEnabled())
            return;
        probe.stop();
        pinLockTime = window->ItemBox(14)->currentText();
        backupEnabled = window->findChild<QPushButton *>(QStringLiteral("btnBackup"))->isEnabled();
        ownProgressWindow = window->findChild<TfrmProcess *>() != nullptr;
        window->findChild<QPushButton *>(QStringLiteral("btnExit01"))->click();
    });
    // Closes any modal window after the limit, so that a failing probe ends the test instead of
    // leaving it hanging.
    QTimer::singleShot(kOpenLimitMs, &main, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    probe.start();
    main.findChild<QPushButton *>(QStringLiteral("btnParameter"))->click();
    QCOMPARE(pinLockTime, QStringLiteral("4321"));
    QVERIFY(backupEnabled);
    // It shares the main window's progress window.
    QVERIFY(!ownProgressWindow);
    // Once its exit button has been clicked, no parameter window is left among the main window's
    // children.
    QVERIFY(!main.findChild<TfrmParameter *>());
}

QTEST_MAIN(ParameterWindowTest)
#include "test_parameter_window.moc"
