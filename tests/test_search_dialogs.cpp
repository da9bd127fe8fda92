// The search dialogs, headless, against virtual controllers on loopback
// addresses and pseudo-terminals mapped to COM names: the main window's
// Search buttons open them and connect to the controller found, the network
// dialog lists every controller found and the one chosen is connected, the
// address boxes' keys, and Cancel. No test touches a serial device of this
// machine or any network beyond 127.0.0.x.

#include "link/device_link.h"
#include "maintenance/search_window/com_search_dialog.h"
#include "maintenance/search_window/net_search_dialog.h"
#include "maintenance/search_window/search_dialogs.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/main_window/main_window.h"
#include "support/loopback_controllers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace doralix;
using doralix::test::LoopbackControllers;

namespace {

constexpr int kWaitMs = 20000; // only reached when a test fails
// The main window's status label puts this one character before its text, so the expected status
// texts add it.
const QString kPrefix = QString(QChar(0x3000));

template <typename T> T *Child(QWidget *window, const char *name)
{
    // A missing control aborts the test program through qFatal rather than returning null, so
    // callers use the result without checks.
    T *widget = window->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void Click(QWidget *window, const char *button)
{
    // A real mouse click through QTest, so the button's clicked signal fires as it would for a
    // user.
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

void SetText(QWidget *window, const char *box, const QString &text)
{
    // Sets the text directly with no key events, so key handlers do not run; netSearchAddressBoxes
    // types keys where those handlers matter.
    Child<QLineEdit>(window, box)->setText(text);
}

// Acts on the modal dialog of type T while it is shown: `step` runs every
// 10 ms with the dialog and a stage counter that starts at 0, and says
// whether it is done.
template <typename T> class ModalScript
{
public:
    explicit ModalScript(std::function<bool(T *dialog, int &stage)> step)
    {
        m_timer.setInterval(10);
        // The timer also ticks inside the modal dialog's own event loop, so steps run while the
        // click that opened the dialog has not yet returned.
        QObject::connect(&m_timer, &QTimer::timeout, [this, step] {
            // A tick when no modal widget of type T is active does nothing. Once step returns true
            // the timer stops for good.
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()); dialog && step(dialog, m_stage))
                m_timer.stop();
        });
        m_timer.start();
    }
    // Stays true once set; callers check it right after the click that opened the dialog returns.
    bool Done() const { return !m_timer.isActive(); }

private:
    QTimer m_timer;
    // Kept across ticks, so a step can tell its first call from the later ones.
    int m_stage = 0;
};

} // namespace

class SearchDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowShowsComAndTcpSearch();
    void netSearchListsEveryControllerAndTheChosenOneIsConnected();
    void netSearchAddressBoxes();
    void netSearchCancel();
    void comSearchFoundControllerIsConnected();
    void comSearchCancel();

private:
    TfrmQX440NT *StartMainWindow(const QString &page);
    QStringList MessageTexts() const;
    // A controller at `address` on a pseudo-terminal mapped as `comName`.
    sim::VirtualController &PtyController(const QString &comName, const QByteArray &address);

    std::unique_ptr<TfrmQX440NT> m_window;
    ScriptedDialogs m_dialogs;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<sim::VirtualController>> m_controllers;
    std::vector<std::unique_ptr<sim::SimServer>> m_servers;
};

void SearchDialogsTest::init()
{
    OpenSettingsStore()->clear();
    // English captions and texts let the comparisons below use literal English strings.
    SetLanguageIndex(kEnglish);
    Link().CloseLink();
    m_dialogs = ScriptedDialogs();
    // A fresh ScriptedDialogs per test, installed as the dialog service, so message boxes are
    // recorded in m_dialogs.messages instead of shown.
    SetDialogService(&m_dialogs);
}

void SearchDialogsTest::cleanup()
{
    // The window is destroyed before the link is closed and before the servers it may be talking
    // to. The dialog service is removed last.
    m_window.reset();
    Link().CloseLink();
    m_servers.clear();
    m_controllers.clear();
    SetDialogService(nullptr);
}

TfrmQX440NT *SearchDialogsTest::StartMainWindow(const QString &page)
{
    // The page is stored before the window is built, so the window starts on it; the COM tests
    // pass "1" and the TCP test "2".
    OpenSettingsStore()->setValue(QStringLiteral("MainActivePage"), page);
    m_window = std::make_unique<TfrmQX440NT>();
    // Hooks the search dialogs onto the window's Search buttons.
    AttachSearchDialogs(*m_window);
    m_window->show();
    // An enabled btnComConnect is taken as the sign that the window has finished starting.
    if (!QTest::qWaitFor([this] { return Child<QPushButton>(m_window.get(), "btnComConnect")->isEnabled(); }, kWaitMs))
        qFatal("the main window did not start");
    return m_window.get();
}

QStringList SearchDialogsTest::MessageTexts() const
{
    QStringList texts;
    // One "caption|text" entry per recorded message, in the order shown.
    for (const MessageRequest &m : m_dialogs.messages)
        texts << m.caption + u'|' + m.text;
    return texts;
}

sim::VirtualController &SearchDialogsTest::PtyController(const QString &comName, const QByteArray &address)
{
    // Each controller is held by its own unique_ptr, so the returned reference stays valid when
    // the vector grows.
    m_controllers.push_back(std::make_unique<sim::VirtualController>());
    sim::ControllerIdentity identity = m_controllers.back()->State().identity;
    identity.address = address;
    m_controllers.back()->SetIdentity(identity);
    m_servers.push_back(std::make_unique<sim::SimServer>(*m_controllers.back()));
    // Unlike MapPty in the search tests, a failure here aborts at once.
    if (!m_servers.back()->OpenPty(m_dir.filePath(comName.toLower())))
        qFatal("no pseudo-terminal");
    OpenSettingsStore()->setValue(QStringLiteral("SerialPorts/") + comName, m_servers.back()->PtyLink());
    return *m_controllers.back();
}

void SearchDialogsTest::mainWindowShowsComAndTcpSearch()
{
    TfrmQX440NT *window = StartMainWindow(QStringLiteral("1"));
    QVERIFY(Child<QPushButton>(window, "btnComSearch")->isVisible());
    QCOMPARE(Child<QPushButton>(window, "btnComSearch")->text(), QStringLiteral("Search Device"));
    // isVisibleTo(window) checks the button's own visibility, not whether its page or window is
    // shown.
    QVERIFY(!Child<QPushButton>(window, "btnUdpSearch")->isVisibleTo(window));
}

void SearchDialogsTest::netSearchListsEveryControllerAndTheChosenOneIsConnected()
{
    LoopbackControllers net;
    QVERIFY(net.AddController(41, "0001", "44000041"));
    QVERIFY(net.AddController(44, "0002", "44000044"));
    QVERIFY(net.AddSilent(42));
    const QString port = QString::number(net.Port());
    TfrmQX440NT *window = StartMainWindow(QStringLiteral("2"));

    QStringList listed;
    QString firstSelected, rangeAfterSearch;
    ModalScript<TfrmNetSearch> script([&](TfrmNetSearch *dialog, int &stage) {
        // The first step fills in hosts 40 to 45, the port and an upper ID of 2, then starts the
        // search.
        if (stage == 0) {
            SetText(dialog, "edtIP01", QStringLiteral("127"));
            SetText(dialog, "edtIP02", QStringLiteral("0"));
            SetText(dialog, "edtIP03", QStringLiteral("0"));
            SetText(dialog, "edtIP04", QStringLiteral("40"));
            SetText(dialog, "edtIP05", QStringLiteral("45"));
            SetText(dialog, "edtPort", port);
            SetText(dialog, "edID02", QStringLiteral("2"));
            Click(dialog, "btnSearch");
            ++stage;
            return false;
        }
        // Polls until the search has ended and its result message has been recorded.
        if (dialog->IsSearching() || m_dialogs.messages.isEmpty())
            return false;
        auto *list = Child<QTreeWidget>(dialog, "lvFound");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(2) + u' '
                          + list->topLevelItem(i)->text(3);
        firstSelected = list->currentItem() ? list->currentItem()->text(0) : QString();
        rangeAfterSearch = Child<QLineEdit>(dialog, "edtIP04")->text() + u'~' + Child<QLineEdit>(dialog, "edtIP05")->text();
        // The user picks the other controller.
        const QString other = firstSelected == u"127.0.0.41" ? QStringLiteral("127.0.0.44") : QStringLiteral("127.0.0.41");
        list->setCurrentItem(list->findItems(other, Qt::MatchExactly).value(0));
        // Exit with the other controller selected: that is the one the main window must connect
        // to.
        Click(dialog, "btnExit");
        return true;
    });
    // The click returns only after the dialog closes, so Done can be checked at once.
    Click(window, "btnTcpSearch");
    QVERIFY(script.Done());

    // Sorted, because the order of the finds is not fixed.
    listed.sort();
    QCOMPARE(listed, (QStringList{"127.0.0.41 01 44000041", "127.0.0.44 02 44000044"}));
    // The first found was selected and reported, its host number in both range boxes.
    const QString host = firstSelected.section(u'.', 3);
    QVERIFY(host == u"41" || host == u"44");
    QCOMPARE(rangeAfterSearch, host + u'~' + host);
    QCOMPARE(MessageTexts(), QStringList{QStringLiteral("System Message|Succeeded in Finding  %1:%2  %3 ")
                                             .arg(firstSelected, port, host == u"41" ? "01" : "02")});

    const QString chosen = host == u"41" ? QStringLiteral("127.0.0.44") : QStringLiteral("127.0.0.41");
    // The connection goes to the controller picked by hand, not the first one found.
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(window, "lblStatus")->text(),
                              kPrefix + QStringLiteral("Communication ok.  ") + chosen + u':' + port, kWaitMs);
    QCOMPARE(Child<QLineEdit>(window, "edTcpIP")->text(), chosen);
    // The device ID is the chosen controller's four-digit address.
    QCOMPARE(Child<QLineEdit>(window, "edTcpDeviceID")->text(), chosen.endsWith(u"41") ? "0001" : "0002");
    QCOMPARE(OpenSettingsStore()->value(QStringLiteral("NetIP")).toString(), chosen);
}

void SearchDialogsTest::netSearchAddressBoxes()
{
    TfrmNetSearch dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *fourth = Child<QLineEdit>(&dialog, "edtIP04");
    auto *fifth = Child<QLineEdit>(&dialog, "edtIP05");

    // Only digits are typed; every key released in the first-value box keeps
    // the last value from falling below it.
    fourth->clear();
    fourth->setFocus();
    // The letter is dropped; 2 is below 101, so the last box keeps its value.
    QTest::keyClicks(fourth, QStringLiteral("2a"));
    QCOMPARE(fourth->text(), QStringLiteral("2"));
    QCOMPARE(fifth->text(), QStringLiteral("101"));
    // The first box now reads 200, so the last box is raised to 200.
    QTest::keyClicks(fourth, QStringLiteral("00"));
    QCOMPARE(fifth->text(), QStringLiteral("200"));
    // A dot is not typed: it moves on to the next box, the last to the port.
    QTest::keyClick(fourth, Qt::Key_Period);
    QCOMPARE(fourth->text(), QStringLiteral("200"));
    QVERIFY(fifth->hasFocus());
    QTest::keyClick(fifth, Qt::Key_Period);
    QVERIFY(Child<QLineEdit>(&dialog, "edtPort")->hasFocus());
    // Leaving the last box with 0.
    fifth->setText(QStringLiteral("0"));
    fifth->setFocus();
    // Moving focus away applies the leave rule: 0 becomes 1, and the first box is lowered from 200
    // to 1.
    Child<QLineEdit>(&dialog, "edtPort")->setFocus();
    QCOMPARE(fifth->text(), QStringLiteral("1"));
    QCOMPARE(fourth->text(), QStringLiteral("1"));

    // A search rewrites the boxes; nothing listens on these addresses.
    SetText(&dialog, "edtIP01", QStringLiteral("127"));
    SetText(&dialog, "edtIP02", QStringLiteral("000"));
    SetText(&dialog, "edtIP03", QStringLiteral("0"));
    fourth->setText(QStringLiteral("250"));
    fifth->setText(QStringLiteral("300"));
    SetText(&dialog, "edID01", QStringLiteral("7"));
    SetText(&dialog, "edID02", QString());
    // Search normalises the boxes before it starts: 000 becomes 0, 300 becomes 255, 7 becomes 07
    // and the empty ID becomes 01.
    Click(&dialog, "btnSearch");
    QCOMPARE(Child<QLineEdit>(&dialog, "edtIP02")->text(), QStringLiteral("0"));
    QCOMPARE(fifth->text(), QStringLiteral("255"));
    QCOMPARE(Child<QLineEdit>(&dialog, "edID01")->text(), QStringLiteral("07"));
    QCOMPARE(Child<QLineEdit>(&dialog, "edID02")->text(), QStringLiteral("01"));
    QTRY_COMPARE_WITH_TIMEOUT(MessageTexts(), QStringList{QStringLiteral("System Message|couldn't find!")}, kWaitMs);
    QVERIFY(!dialog.Found());
    QVERIFY(Child<QPushButton>(&dialog, "btnSearch")->isVisible());
}

void SearchDialogsTest::netSearchCancel()
{
    LoopbackControllers net;
    QVERIFY(net.AddSilent(60));
    TfrmNetSearch dialog;
    dialog.show();
    SetText(&dialog, "edtIP01", QStringLiteral("127"));
    SetText(&dialog, "edtIP02", QStringLiteral("0"));
    SetText(&dialog, "edtIP03", QStringLiteral("0"));
    SetText(&dialog, "edtIP04", QStringLiteral("60"));
    SetText(&dialog, "edtIP05", QStringLiteral("60"));
    SetText(&dialog, "edtPort", QString::number(net.Port()));
    // IDs 1 to 99 at a silent address keep the search running well past the cancel.
    SetText(&dialog, "edID02", QStringLiteral("99"));
    Click(&dialog, "btnSearch");
    auto *cancel = Child<QPushButton>(&dialog, "btnCancel");
    QVERIFY(cancel->isVisible());
    // While searching, Cancel is shown and Exit is disabled.
    QVERIFY(!Child<QPushButton>(&dialog, "btnExit")->isEnabled());
    // The silent address is being asked: the dialog answers the click.
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(&dialog, "lblStatus")->text().contains(QLatin1String(" ID:")), kWaitMs);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The search has stopped when the click returns.
    QVERIFY(!dialog.IsSearching());
    // A cancelled search reports the same message as one that found nothing.
    QTRY_COMPARE(MessageTexts(), QStringList{QStringLiteral("System Message|couldn't find!")});
    QVERIFY(!cancel->isVisible());
    QVERIFY(Child<QPushButton>(&dialog, "btnExit")->isEnabled());
}

void SearchDialogsTest::comSearchFoundControllerIsConnected()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    sim::VirtualController &controller = PtyController(QStringLiteral("COM3"), "0001");
    TfrmQX440NT *window = StartMainWindow(QStringLiteral("1"));
    // Starting the main window sent nothing to COM3.
    QCOMPARE(controller.Log().size(), 0);
    // One port and one mode: no other serial device of this machine is asked.
    // The mode is one the main window's list does not offer.
    ModalScript<TfrmComSearch> script([&](TfrmComSearch *dialog, int &stage) {
        if (stage == 0) {
            // With both check boxes cleared, only the port and mode set in the combo boxes are
            // searched.
            Child<QCheckBox>(dialog, "lblPort01")->setChecked(false);
            Child<QCheckBox>(dialog, "lblBaudRate")->setChecked(false);
            Child<QComboBox>(dialog, "cbxCommNo")->setCurrentText(QStringLiteral("COM3"));
            Child<QComboBox>(dialog, "cbxBaudRate")->setCurrentText(QStringLiteral("460800,e,8,1"));
            // Upper ID 2; the controller at 0001 answers to 01.
            SetText(dialog, "edID02", QStringLiteral("2"));
            Click(dialog, "btnSearch");
            ++stage;
            return false;
        }
        if (dialog->IsSearching() || m_dialogs.messages.isEmpty())
            return false;
        // After a search the mode list is back at its default.
        if (Child<QComboBox>(dialog, "cbxBaudRate")->currentText() != u"19200,e,8,1")
            qWarning("the serial mode was not reset");
        Click(dialog, "btnExit");
        return true;
    });
    Click(window, "btnComSearch");
    QVERIFY(script.Done());
    // The message names the port, the mode and ID 01.
    QCOMPARE(MessageTexts().value(0), QStringLiteral("System Message|Succeeded in Finding  COM3  460800,e,8,1  01 "));
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(window, "lblStatus")->text(),
                              kPrefix + QStringLiteral("Communication ok.  COM:3"), kWaitMs);
    QCOMPARE(Child<QComboBox>(window, "cbxComPort")->currentText(), QStringLiteral("COM3"));
    // The main window takes the port, the mode and the four-digit ID, and stores the mode under
    // BaudRate.
    QCOMPARE(Child<QComboBox>(window, "cbxBaudRate")->currentText(), QStringLiteral("460800,e,8,1"));
    QCOMPARE(Child<QLineEdit>(window, "edComDeviceID")->text(), QStringLiteral("0001"));
    QCOMPARE(OpenSettingsStore()->value(QStringLiteral("BaudRate")).toString(), QStringLiteral("460800,e,8,1"));
    // The first request the controller saw was the AU probe to 01.
    QCOMPARE(controller.Log().value(0).text, QByteArray("01AU"));
#endif
}

void SearchDialogsTest::comSearchCancel()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals exist on Unix-like systems only");
#else
    // Silent to 01 in every mode: all sixteen would take 24 seconds.
    sim::VirtualController &silent = PtyController(QStringLiteral("COM5"), "0009");
    // COM1 is mapped to a path that cannot be opened.
    OpenSettingsStore()->setValue(QStringLiteral("SerialPorts/COM1"), m_dir.filePath(QStringLiteral("gone")));
    // The second argument supplies the port list; with it the dialog shows COM5.
    TfrmComSearch dialog(nullptr, [] { return QStringList{QStringLiteral("COM1"), QStringLiteral("COM5")}; });
    dialog.show();
    QCOMPARE(Child<QComboBox>(&dialog, "cbxCommNo")->currentText(), QStringLiteral("COM5"));
    // The search runs inside a timer tick; Cancel is clicked from the events
    // it lets through once the first probe has gone out.
    QString modeShown, statusShown;
    QTimer watcher;
    watcher.setInterval(10);
    // Checks every 10 ms and acts once the controller has logged the first probe, then stops
    // itself so Cancel is clicked only once.
    connect(&watcher, &QTimer::timeout, [&] {
        if (silent.Log().isEmpty())
            return;
        watcher.stop();
        modeShown = Child<QComboBox>(&dialog, "cbxBaudRate")->currentText();
        statusShown = Child<QLabel>(&dialog, "lblStatus")->text();
        Click(&dialog, "btnCancel");
    });
    watcher.start();
    Click(&dialog, "btnSearch");
    QTRY_COMPARE_WITH_TIMEOUT(MessageTexts(), QStringList{QStringLiteral("System Message|couldn't find!")}, kWaitMs);
    // Only the one probe ever reached the controller.
    QCOMPARE(silent.Log().size(), 1);
    // 921600,e,8,1 is shown first because the modes run from last to first.
    QCOMPARE(modeShown, QStringLiteral("921600,e,8,1"));
    QCOMPARE(statusShown, QStringLiteral("Scanning ... COM:5 921600,e,8,1 01"));
    QVERIFY(!dialog.Found());
    // After Cancel, the port is unchanged, Search is back and the status line is empty.
    QCOMPARE(Child<QComboBox>(&dialog, "cbxCommNo")->currentText(), QStringLiteral("COM5"));
    QVERIFY(Child<QPushButton>(&dialog, "btnSearch")->isVisible());
    QVERIFY(Child<QLabel>(&dialog, "lblStatus")->text().isEmpty());
#endif
}

QTEST_MAIN(SearchDialogsTest)
#include "test_search_dialogs.moc"
