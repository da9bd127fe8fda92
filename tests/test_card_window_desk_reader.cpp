// "Quick add card" through the real card window: the search behind mapped
// COM names (one that cannot be opened first), the panel and the grid while
// the reader is polled, the pending card through Stop, the "add card" tab and
// closing the window, and the box when no reader answers. The reader is the
// virtual desk reader on a pseudo-terminal in this process; the ports
// searched are only names the test maps itself (the directory would hand out
// a free number to each serial device of the machine, which a test must not
// probe).

#include "cards/core/desk_reader_ports.h"
#include "cards/window/add_card_page.h"
#include "cards/window/desk_reader_controller.h"
#include "platform/settings_store.h"
#include "shell/progress/circle_indicator.h"
#include "support/recording_desk_reader.h"
#include "test_card_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

using namespace doralix;
using namespace doralix::cards;

namespace {
constexpr int kWaitMs = 10000; // only reached when a test fails
const QString kCardA = "000000A1B2C3D4E5";
const QString kCardB = "000000A1B2C3D4E6";
} // namespace

class TestCardWindowDeskReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(f.Start()); }
    void cleanupTestCase() { f.Stop(); }
    void init()
    {
#ifndef Q_OS_UNIX
        QSKIP("the virtual desk reader needs pseudo-terminals");
#endif
        OpenSettingsStore()->remove("SerialPorts");
        desk = std::make_unique<test::RecordingDeskReader>('A');
        QString error;
        QVERIFY2(desk->Open(f.Path("desk"), &error), qPrintable(error));
        OpenSettingsStore()->setValue("SerialPorts/COM5", f.Path("desk"));
        OpenSettingsStore()->setValue("SerialPorts/COM6", f.Path("gone"));
        OpenSettingsStore()->setValue("SerialPorts/COM7", f.Path("gone"));
        f.Reset();
        UsePorts({"COM5", "COM7"});
    }
    void cleanup()
    {
        f.window.reset();
        desk.reset();
    }

    void findsTheReaderAndCollectsCards()
    {
        StartReader();
        auto &w = *f.window;
        QCOMPARE(w.DeskReaderPollCommand, QString("A00F"));
        QCOMPARE(desk->requests.value(0), QByteArray("A00B"));
        QVERIFY(w.pnlCardID->isVisible());
        QCOMPARE(w.StatusText(1), QString("Please punch card"));
        QVERIFY(w.shpStatus->isVisible());
        QVERIFY(!w.pnlButtons->isEnabled());
        QVERIFY(!w.ts01->isEnabled());
        QVERIFY(w.pcCardData->isEnabled());
        QCOMPARE(w.pnlCardID->edtCardNo->text(), QString("0001"));
        // Centred, ten pixels above the centre.
        QVERIFY(qAbs(w.pnlCardID->geometry().center().y() - (w.rect().center().y() - 10)) <= 1);
        QVERIFY(qAbs(w.pnlCardID->geometry().center().x() - w.rect().center().x()) <= 1);

        Present(kCardA);
        QTRY_COMPARE_WITH_TIMEOUT(w.pnlCardID->edtCardID->text(), kCardA, kWaitMs);
        QCOMPARE(w.Grid().CardCount(), 0);
        Present(kCardB);
        QTRY_COMPARE_WITH_TIMEOUT(w.pnlCardID->edtCardID->text(), kCardB, kWaitMs);
        QCOMPARE(w.Grid().CardCount(), 1);
        QCOMPARE(f.GridRow(0), (QStringList{"0001", kCardA, "01", "0", "XXXX", "0", ""}));
        // The number card A took is no longer proposed.
        QCOMPARE(w.pnlCardID->edtCardNo->text(), QString("0002"));

        // The pending card again: added once, none pending.
        Present(kCardB);
        QTRY_COMPARE_WITH_TIMEOUT(w.pnlCardID->edtCardID->text(), QString(), kWaitMs);
        QCOMPARE(w.Grid().CardCount(), 2);
        QCOMPARE(f.GridRow(1), (QStringList{"0002", kCardB, "01", "0", "XXXX", "0", ""}));
        // A card the grid holds: ignored.
        Present(kCardA);
        AwaitPolls(2);
        QCOMPARE(w.Grid().CardCount(), 2);
        QCOMPARE(w.pnlCardID->edtCardID->text(), QString());
        QVERIFY(desk->Count("A00F") > 0);
        QCOMPARE(desk->Count("H00B") + desk->Count("K00B"), 0);

        w.pnlCardID->btnStop->click();
        QVERIFY(!w.pnlCardID->isVisible());
        QVERIFY(!Controller().Channel().IsOpen());
        QVERIFY(!w.shpStatus->isVisible());
        QVERIFY(w.pnlButtons->isEnabled());
        QVERIFY(w.ts01->isEnabled());
        QCOMPARE(w.StatusText(1), QString());
        QCOMPARE(w.Grid().CardCount(), 2);
    }

    void stopAddsThePendingCardAsTheUserSetIt()
    {
        StartReader();
        auto &panel = *f.window->pnlCardID;
        Present(kCardA);
        QTRY_COMPARE_WITH_TIMEOUT(panel.edtCardID->text(), kCardA, kWaitMs);
        panel.edtCardNo->setText("42");
        panel.edtAppNo->setText("7");
        panel.cbxAPB->setCurrentIndex(1);
        panel.edtPIN->setText("12");
        panel.btnStop->click();
        QCOMPARE(f.window->Grid().CardCount(), 1);
        QCOMPARE(f.GridRow(0), (QStringList{"0042", kCardA, "07", "0", "12XX", "1", ""}));
        QCOMPARE(panel.edtCardID->text(), QString());
        QVERIFY(!Controller().IsPolling());
    }

    // The grid read from a file holds card A as number 1: A is not taken
    // again, and showing the "add card" tab stops the reader with B added.
    void addCardTabStopsTheReader()
    {
        f.LoadGrid(QStringLiteral("1,%1,01,0,XXXX,0\r\n").arg(kCardA).toLatin1());
        QCOMPARE(f.window->Grid().CardCount(), 1);
        StartReader();
        auto &w = *f.window;
        Present(kCardA);
        AwaitPolls(2);
        QCOMPARE(w.pnlCardID->edtCardID->text(), QString());
        Present(kCardB);
        QTRY_COMPARE_WITH_TIMEOUT(w.pnlCardID->edtCardID->text(), kCardB, kWaitMs);
        QCOMPARE(w.pnlCardID->edtCardNo->text(), QString("0002"));
        w.pcCardData->setCurrentWidget(w.ts02);
        QVERIFY(!Controller().IsPolling());
        QVERIFY(!Controller().Channel().IsOpen());
        QCOMPARE(w.Grid().CardCount(), 2);
        QCOMPARE(f.GridRow(1).mid(0, 2), (QStringList{"0002", kCardB}));
    }

    void closingTheWindowStopsTheReader()
    {
        StartReader();
        Present(kCardA);
        QTRY_COMPARE_WITH_TIMEOUT(f.window->pnlCardID->edtCardID->text(), kCardA, kWaitMs);
        f.window->close();
        QVERIFY(!Controller().IsPolling());
        QVERIFY(!Controller().Channel().IsOpen());
        QCOMPARE(f.window->Grid().CardCount(), 1);
        const int polls = desk->Count("A00F");
        QTest::qWait(1000);
        QCOMPARE(desk->Count("A00F"), polls);
    }

    // Closed while the ports are still being tried: the search ends quietly.
    void closingTheWindowEndsTheSearch()
    {
        f.window->btnAddCard->click();
        QVERIFY(Controller().IsSearching());
        f.window->close();
        QVERIFY(!Controller().IsSearching());
        QVERIFY(!Controller().Channel().IsOpen());
        QVERIFY(f.window->pnlButtons->isEnabled());
        QTest::qWait(200);
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!Controller().IsPolling());
    }

    void noReaderAnswers()
    {
        UsePorts({"COM6", "COM7"});
        auto &w = *f.window;
        w.btnAddCard->click();
        QVERIFY(!w.pnlButtons->isEnabled()); // searching
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages.size(), 1, kWaitMs);
        QCOMPARE(f.dialogs.messages[0].caption, QString("System Message"));
        QCOMPARE(f.dialogs.messages[0].text, QString("couldn't find QXRWU5!"));
        QVERIFY(!Controller().Channel().IsOpen());
        QVERIFY(!Controller().IsSearching());
        QVERIFY(!w.pnlCardID->isVisible());
        QVERIFY(w.pnlButtons->isEnabled());
        QVERIFY(w.ts01->isEnabled());
        QCOMPARE(w.StatusText(1), QString());
        QVERIFY(desk->requests.isEmpty());
    }

private:
    DeskReaderController &Controller() const
    {
        return *f.window->findChild<DeskReaderController *>(QStringLiteral("deskReader"));
    }
    void UsePorts(const QStringList &names)
    {
        Controller().SetPortNames([names] { return DeskReaderPortOrder(names); });
    }
    void StartReader()
    {
        f.window->btnAddCard->click();
        QTRY_VERIFY_WITH_TIMEOUT(Controller().IsPolling(), kWaitMs);
    }
    void Present(const QString &cardId) { QVERIFY(desk->reader.PresentCard(cardId.toLatin1())); }
    // Until the card waiting was taken and `count` more polls went out, so
    // the reply to the one that took it has been handled.
    void AwaitPolls(int count)
    {
        QTRY_COMPARE_WITH_TIMEOUT(desk->reader.WaitingCards(), 0, kWaitMs);
        const int polls = desk->Count("A00F");
        QTRY_VERIFY_WITH_TIMEOUT(desk->Count("A00F") >= polls + count, kWaitMs);
    }

    CardWindowFixture f;
    std::unique_ptr<test::RecordingDeskReader> desk;
};

QTEST_MAIN(TestCardWindowDeskReader)
#include "test_card_window_desk_reader.moc"
