// The card window's "add card" tab against a virtual controller: starting
// the controller's enrolment (the card number box normalised, the monitor
// opened, the tabs locked), the learnt card shown, Stop, a refused start or
// stop, the stop sent whenever the monitor goes away, deleting one card and
// the card-ID length.

#include "test_card_window_fixture.h"

#include "cards/window/add_card_page.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>

using namespace doralix;
using namespace doralix::cards;

namespace {

// The enrolment command without the four-digit card number that a start carries; the tests expect
// it as the last HM request after every stop that reaches the controller.
constexpr char kStop[] = "0001HM";

// Notes the window's state each time a box is shown.
class WatchingDialogs : public ScriptedDialogs
{
public:
    // Runs while a box is being shown, before the box is recorded, so a test can capture the
    // window's state during an exchange; left empty, the class only records like its base.
    std::function<void()> onMessage;
    // The hook runs first, then the base records the request and gives its scripted answer, so
    // message lists and answers behave as with the plain ScriptedDialogs.
    QMessageBox::StandardButton Message(const MessageRequest &request) override
    {
        if (onMessage)
            onMessage();
        return ScriptedDialogs::Message(request);
    }
};

} // namespace

// Each test starts from f.Reset(); cleanup then puts back whatever a test took away (the window,
// the dialog service, the TCP link, a running enrolment), so one test's ending does not leak into
// the next.
class TestCardWindowEnrolment : public QObject
{
    Q_OBJECT
    CardWindowFixture f;

    // Dereferences f.window, so it is only usable while the window exists;
    // monitorGoingAwayStopsEnrolment checks f.window before calling it after the "destroy" row.
    AddCardPage &Page() const { return *f.window->ts02; }
    bool MonitorOpen() const { return Page().pnlAddCard_CardData->isVisible(); }
    // Only the page timer running with tag 1 counts as polling; the same timer running under any
    // other tag does not.
    bool Polling() const
    {
        return Page().tmrAddCard.isActive() && Page().tmrAddCard.property("tag").toInt() == 1;
    }
    // Shows the "add card" tab before touching its box, then presses Start rather than Auto, so
    // the typed number (after normalisation) is the one requested.
    void StartAt(const QString &cardNo)
    {
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        Page().edAddCard->setText(cardNo);
        Page().btnStartAddCard->click();
    }
    // The link as the fixture opened it, after a test took it away.
    void Reconnect()
    {
        // Reopens the TCP link on loopback to the simulated server's port, waits up to 5000 ms for
        // the connection, then marks the device identified again; a failed wait makes QVERIFY
        // return from Reconnect and fail the cleanup.
        Link().OpenTcpLink(QStringLiteral("127.0.0.1"), f.server->TcpPort());
        QVERIFY(QTest::qWaitFor([] { return Link().IsTcpConnected(); }, 5000));
        Link().SetDeviceIdentified(true);
    }

private slots:
    void initTestCase() { QVERIFY(f.Start()); }
    void cleanupTestCase() { f.Stop(); }
    void init() { f.Reset(); }
    // The window goes first, so a monitor still open sends its stop while the link is up. The
    // fixture's dialog service is then restored because commandFrameDuringTheExchange installs a
    // local WatchingDialogs that no longer exists. The link is reopened if a test closed or
    // dropped it. StopEnrolment ends any enrolment that a refused stop or a lost link left running
    // on the simulated controller.
    void cleanup()
    {
        f.window.reset();
        SetDialogService(&f.dialogs);
        if (!Link().IsTcpConnected())
            Reconnect();
        f.controller->Cards()->StopEnrolment();
    }

    void startSendsTheNormalisedNumber_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("boxAfter");
        // Start pads the box to four digits and sends it after "0001HM": "7" becomes 0007 in both
        // the request and the box.
        QTest::newRow("short number") << "7" << false << QByteArray("0001HM0007") << "0007";
        // Text that is no number is sent and shown as 0001.
        QTest::newRow("letters") << "ab" << false << QByteArray("0001HM0001") << "0001";
        // Zero stays 0000, the same request the Auto button sends.
        QTest::newRow("zero: as automatic") << "0000" << false << QByteArray("0001HM0000") << "0000";
        // Auto always requests 0000, yet the box is still normalised, here to 0007.
        QTest::newRow("automatic") << "7" << true << QByteArray("0001HM0000") << "0007";
    }
    void startSendsTheNormalisedNumber()
    {
        QFETCH(QString, box);
        QFETCH(bool, automatic);
        QFETCH(QByteArray, request);
        QFETCH(QString, boxAfter);
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        Page().edAddCard->setText(box);
        (automatic ? Page().btnAutoAddCard : Page().btnStartAddCard)->click();

        QCOMPARE(f.Requests("HM"), QList<QByteArray>{request});
        QCOMPARE(Page().edAddCard->text(), boxAfter);
        // Exactly one box, "OK!", which confirms the start.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].caption, Text(text::kSystemMessage));
        QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("OK!"));
        QVERIFY(f.controller->Cards()->Enrolling());
        QVERIFY(MonitorOpen());
        // The monitor's card number stays empty until a first card is learnt.
        QVERIFY(Page().edtAddCard_CardNo->text().isEmpty());
        QVERIFY(Polling());
        // The tabs are locked while enrolling, but the "add card" tab stays current.
        QVERIFY(!f.window->pcCardData->isEnabled());
        QCOMPARE(f.window->pcCardData->currentWidget(), f.window->ts02);
        // Centred, 10 pixels above the window's centre.
        const QRect monitor = Page().pnlAddCard_CardData->geometry();
        // Integer centring: for a window 801 wide with a 300-wide monitor, the left edge is (801 -
        // 300) / 2 = 250.
        QCOMPARE(monitor.left(), (f.window->width() - monitor.width()) / 2);
        QCOMPARE(monitor.top(), (f.window->height() - monitor.height()) / 2 - 10);
    }

    void commandFrameDuringTheExchange()
    {
        WatchingDialogs watching;
        QString status;
        bool contentEnabled = true;
        // Captures the state at the moment the box appears. contentEnabled ends up false only if
        // both the button panel and the tabs were disabled then.
        watching.onMessage = [&] {
            status = f.window->StatusText(1);
            contentEnabled = f.window->pnlButtons->isEnabled() || f.window->pcCardData->isEnabled();
        };
        SetDialogService(&watching);
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        Page().btnDelCard->click();
        QCOMPARE(watching.messages.size(), 1);
        // During the exchange the status shows the writing text followed by two spaces. Once the
        // box has been answered, both status fields are cleared and both areas are enabled again.
        QCOMPARE(status, Text(text::kWriting) + QStringLiteral("  "));
        QVERIFY(!contentEnabled);
        QCOMPARE(f.window->StatusText(0), QString());
        QCOMPARE(f.window->StatusText(1), QString());
        QVERIFY(f.window->pnlButtons->isEnabled());
        QVERIFY(f.window->pcCardData->isEnabled());
    }

    void monitorShowsTheLearntCardsAndStopUnlocks_data()
    {
        QTest::addColumn<bool>("stopRefused");
        QTest::newRow("stop taken") << false;
        QTest::newRow("stop refused: the monitor still closes") << true;
    }
    void monitorShowsTheLearntCardsAndStopUnlocks()
    {
        QFETCH(bool, stopRefused);
        StartAt("7");
        QVERIFY(MonitorOpen());
        // A learnt card's ID is padded to 16 hex digits with leading zeros and keeps the started
        // number 0007. The next learnt card gets 0008, one higher.
        QVERIFY(f.controller->Cards()->PresentCard("BEEF"));
        QTRY_COMPARE(Page().edtAddCard_CardID->text(), QStringLiteral("000000000000BEEF"));
        QCOMPARE(Page().edtAddCard_CardNo->text(), QStringLiteral("0007"));
        QVERIFY(f.controller->Cards()->PresentCard("CAFE"));
        QTRY_COMPARE(Page().edtAddCard_CardID->text(), QStringLiteral("000000000000CAFE"));
        QCOMPARE(Page().edtAddCard_CardNo->text(), QStringLiteral("0008"));

        if (stopRefused) {
            // The simulated controller answers HM with refusal 'C'. The stop then fails and
            // enrolment keeps running, yet the monitor still closes and the tabs unlock.
            sim::FaultOptions faults;
            faults.refusals.insert("HM", 'C');
            f.server->SetFaults(faults);
        }
        Page().BitBtn1->click();
        QCOMPARE(f.Requests("HM").last(), QByteArray(kStop));
        QCOMPARE(f.MessageTexts().last(),
                 stopRefused ? QStringLiteral("Error!\nthe controller refused it (C)") : QStringLiteral("OK!"));
        QCOMPARE(f.controller->Cards()->Enrolling(), stopRefused);
        QVERIFY(!MonitorOpen());
        QVERIFY(!Polling());
        QVERIFY(f.window->pcCardData->isEnabled());
        // No poll after the stop.
        const qsizetype polls = f.Requests("HN").size();
        QTest::qWait(400);
        QCOMPARE(f.Requests("HN").size(), polls);
    }

    // A poll whose card ID is not hexadecimal is no card: the monitor keeps
    // what it showed.
    void pollWithoutACardChangesNothing()
    {
        StartAt("7");
        QVERIFY(f.controller->Cards()->PresentCard("BEEF"));
        QTRY_COMPARE(Page().edtAddCard_CardID->text(), QStringLiteral("000000000000BEEF"));
        sim::FaultOptions faults;
        // The card ID in this reply contains a G, so it is not hexadecimal. Waiting for two more
        // polls makes sure at least one such reply was handled before the monitor is checked.
        faults.replies.insert("HN", "0009000000000000CAFG");
        f.server->SetFaults(faults);
        const qsizetype polls = f.Requests("HN").size();
        QTRY_VERIFY(f.Requests("HN").size() >= polls + 2);
        QCOMPARE(Page().edtAddCard_CardNo->text(), QStringLiteral("0007"));
        QCOMPARE(Page().edtAddCard_CardID->text(), QStringLiteral("000000000000BEEF"));
    }

    // Stop pressed while a poll waits for its reply: the stop goes out after
    // it, instead of being refused by the busy link.
    void stopDuringAPollWaitsForIt()
    {
        StartAt("7");
        sim::FaultOptions faults;
        // Holds back each HN reply by 150. The watcher, firing every millisecond, clicks Stop as
        // soon as a new poll has been sent, which falls inside that delay. Two boxes are then
        // expected: the start's OK and the stop's OK.
        faults.lateCommands.insert("HN", 150);
        f.server->SetFaults(faults);
        const qsizetype polls = f.Requests("HN").size();
        bool clicked = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (!clicked && f.Requests("HN").size() > polls) {
                clicked = true;
                Page().BitBtn1->click();
            }
        });
        watcher.start(1);
        QTRY_VERIFY(clicked);
        QTRY_COMPARE(f.dialogs.messages.size(), 2);
        QCOMPARE(f.MessageTexts().last(), QStringLiteral("OK!"));
        QVERIFY(!f.controller->Cards()->Enrolling());
        QVERIFY(!MonitorOpen());
    }

    void refusedStartOpensNoMonitor()
    {
        sim::FaultOptions faults;
        // A refused start sends HM once, shows a warning box and leaves the monitor closed and the
        // tabs usable.
        faults.refusals.insert("HM", 'C');
        f.server->SetFaults(faults);
        StartAt("7");
        QCOMPARE(f.MessageTexts(), QStringList{"Error!\nthe controller refused it (C)"});
        QCOMPARE(f.dialogs.messages.first().icon, QMessageBox::Warning);
        QVERIFY(!MonitorOpen());
        QVERIFY(!Polling());
        QVERIFY(f.window->pcCardData->isEnabled());
        QCOMPARE(f.Requests("HM").size(), 1);
    }

    void monitorGoingAwayStopsEnrolment_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stopReachesController");
        // The four UI ways of closing let the stop reach the controller without a new box. When
        // the link is closed or the connection dropped, no stop can go out, so the window says
        // enrolment may still run and the controller is still enrolling.
        QTest::newRow("close box") << "close" << true;
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("Exit") << "exit" << true;
        QTest::newRow("window destroyed") << "destroy" << true;
        QTest::newRow("link closed") << "close link" << false;
        QTest::newRow("TCP connection dropped") << "drop" << false;
    }
    void monitorGoingAwayStopsEnrolment()
    {
        QFETCH(QString, how);
        QFETCH(bool, stopReachesController);
        StartAt("7");
        QVERIFY(MonitorOpen());
        const qsizetype messages = f.dialogs.messages.size();
        if (how == u"close") {
            f.window->close();
        } else if (how == u"escape") {
            QTest::keyClick(f.window.get(), Qt::Key_Escape);
        } else if (how == u"exit") {
            f.window->btnExit->click();
        } else if (how == u"destroy") {
            f.window.reset();
        } else if (how == u"close link") {
            Link().CloseLink();
        } else {
            sim::FaultOptions faults;
            faults.disconnectAfter = 1;
            f.server->SetFaults(faults);
        }
        if (stopReachesController) {
            QTRY_COMPARE(f.Requests("HM").last(), QByteArray(kStop));
            QVERIFY(!f.controller->Cards()->Enrolling());
            QCOMPARE(f.dialogs.messages.size(), messages);
        } else {
            // The truth: the controller may still be enrolling.
            QTRY_COMPARE(f.MessageTexts().value(messages), Text(text::kEnrolmentMayStillRun));
            QVERIFY(f.controller->Cards()->Enrolling());
        }
        // After the "destroy" row no window is left to inspect.
        if (f.window) {
            QVERIFY(!MonitorOpen());
            QVERIFY(!Polling());
            QVERIFY(f.window->pcCardData->isEnabled());
        }
    }

    void deleteOneCard()
    {
        f.StoreCard(12, "00000000DEADBEEF");
        f.StoreCard(13, "0000000012345678");
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        // "12" becomes the request "0001HJ0012" and the box shows 0012. Only card 12 is removed;
        // card 13 remains.
        Page().edAddCard->setText("12");
        Page().btnDelCard->click();
        QCOMPARE(f.Requests("HJ"), QList<QByteArray>{"0001HJ0012"});
        QCOMPARE(f.MessageTexts(), QStringList{"OK!"});
        QCOMPARE(Page().edAddCard->text(), QStringLiteral("0012"));
        QVERIFY(!f.controller->Cards()->Get(12));
        QVERIFY(f.controller->Cards()->Get(13));
    }

    void setCardIdBits_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<QString>("message");
        // The request ends with the list index: index 1 (24 bits) sends "0001AF721" and index 0
        // (32 bits) sends "0001AF720".
        QTest::newRow("24 bits") << 1 << QList<QByteArray>{"0001AF721"} << "OK!";
        QTest::newRow("32 bits") << 0 << QList<QByteArray>{"0001AF720"} << "OK!";
        // After a Get read a length the list does not offer.
        QTest::newRow("no selection: nothing sent") << -1 << QList<QByteArray>{} << "Error!\nNothing was written to the controller.";
    }
    void setCardIdBits()
    {
        QFETCH(int, index);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(QString, message);
        // Stores the opposite of the chosen length so the check below proves the write changed it.
        // With index -1, 0 is stored and nothing is sent.
        f.controller->Cards()->SetCardIdBits(index == 0 ? 1 : 0);
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        Page().cmbCardBits->setCurrentIndex(index);
        Page().btnCardIdBits->click();
        QCOMPARE(f.Requests("AF"), requests);
        QCOMPARE(f.MessageTexts(), QStringList{message});
        if (index >= 0)
            QCOMPARE(f.controller->Cards()->CardIdBits(), index);
    }

    void getCardIdBits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The stored value selects the entry: 1 shows 24 bits and 0 shows 32 bits. startIndex is
        // the other entry, so the change is visible.
        QTest::newRow("24 bits") << 1 << 0 << "OK!" << "CARD ID 24 bits";
        QTest::newRow("32 bits") << 0 << 1 << "OK!" << "CARD ID 32 bits";
        // A stored 12 answers with two characters. The reply is rejected and the list keeps its
        // start entry, index 0, which is 32 bits.
        QTest::newRow("two characters") << 12 << 0 << "Error!\nthe reply was not the one expected" << "CARD ID 32 bits";
    }
    void getCardIdBits()
    {
        QFETCH(int, stored);
        QFETCH(int, startIndex);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        f.controller->Cards()->SetCardIdBits(stored);
        f.window->pcCardData->setCurrentWidget(f.window->ts02);
        Page().cmbCardBits->setCurrentIndex(startIndex);
        Page().btnGetCardIdBits->click();
        QCOMPARE(f.Requests("AF"), QList<QByteArray>{"0001AF72"});
        QCOMPARE(f.MessageTexts(), QStringList{message});
        QCOMPARE(Page().cmbCardBits->currentText(), shown);
    }
};

QTEST_MAIN(TestCardWindowEnrolment)
#include "test_card_window_enrolment.moc"
