// The card window against a virtual controller: the grid and its state,
// range edits, captions, reading a range of cards (and the numbers a faulty
// controller leaves unread), writing cards one at a time and in batches (bad
// rows listed before anything is sent), delete-all, its question and its wait.

#include "test_card_window_fixture.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

using namespace doralix;
using namespace doralix::cards;

namespace {
// Two 16-character card IDs, used as stored IDs and compared against grid cells.
constexpr char kIdA[] = "00000000DEADBEEF";
constexpr char kIdB[] = "0000000012345678";
}

// The same fixture as the sync tests: a card window wired to a simulated controller, reset before
// each test function and data row.
class TestCardWindow : public QObject
{
    Q_OBJECT
    CardWindowFixture f;

private slots:
    void initTestCase() { QVERIFY(f.Start()); }
    void cleanupTestCase() { f.Stop(); }
    void init() { f.Reset(); }

    void controlsAreNamedAndCaptioned();
    void deviceButtonsFollowIdentification();
    void captionsFollowTheLanguage();
    void emptyGridShowsPlaceholderRow();
    void rangeEditsNormaliseAndStore_data();
    void rangeEditsNormaliseAndStore();
    void highSpeedShowsShowText();
    void firstFreeCardNo_data();
    void firstFreeCardNo();

    void readRange_data();
    void readRange();
    void readCancelledAfterCard37();
    void cancelOverTheModalCardWindow();
    void readStopsWhenTheControllerStopsAnswering();
    void readReportsNumbersNotRead_data();
    void readReportsNumbersNotRead();
    void progressLines_data();
    void progressLines();

    void writeNormalRecords();
    void writeHighSpeedBatches_data();
    void writeHighSpeedBatches();
    void badRowsAreListedBeforeWriting_data();
    void badRowsAreListedBeforeWriting();
    void badRowsCostNoGoodCardOfTheirBatch();
    void writeEmptyGridSendsNothing();
    void writeFailureReportsErrorCode_data();
    void writeFailureReportsErrorCode();
    void writeCancelledBetweenCards();
    void deleteAllBeforeWriting_data();
    void deleteAllBeforeWriting();
    void deleteAllCancelledBeforeTheControllerTookIt();
    void deleteAllAsksFirst_data();
    void deleteAllAsksFirst();
};

void TestCardWindow::controlsAreNamedAndCaptioned()
{
    // Every control must exist under its object name, since findChild looks them up by name.
    const char *names[] = {"ts01", "ts02", "sgdCardData", "edtStartCardNo", "edtEndCardNo", "btnBackup", "cbxClearAllUser",
                           "cbx_highspeed", "cbx_showtext", "btnRestore", "btnClearAll", "btnReadFile", "btnSaveFile",
                           "btnClear", "btnAddCard", "btnExit", "edAddCard", "cmbCardBits", "pnlAddCard_CardData",
                           "edtAddCard_CardNo", "edtAddCard_CardID", "pnlCardID", "edtCardNo", "edtCardID", "edtAppNo",
                           "cbxAPB", "edtPIN", "btnStop"};
    for (const char *name : names)
        QVERIFY2(f.window->findChild<QWidget *>(QString::fromLatin1(name)), name);

    QCOMPARE(f.window->windowTitle(), QStringLiteral("Card data"));
    QCOMPARE(f.window->btnBackup->text(), QStringLiteral("Read from device"));
    QCOMPARE(f.window->btnBackup->toolTip(), QStringLiteral("Read from device"));
    QCOMPARE(f.window->btnClearAll->text(), QStringLiteral("Delete all cards"));
    // The caption is compared exactly, leading spaces included.
    QCOMPARE(f.window->lblEndCardNo->text(), QStringLiteral("           to:"));
    QCOMPARE(f.window->pcCardData->tabText(0), QStringLiteral("card data"));
    QCOMPARE(f.window->pcCardData->tabText(1), QStringLiteral("add card"));
    QCOMPARE(f.window->StatusText(0), QStringLiteral("View mode"));
    const auto *edAddCard = f.window->findChild<QLineEdit *>(QStringLiteral("edAddCard"));
    // The add-card number edit starts at 0001 and takes four characters at most.
    QCOMPARE(edAddCard->text(), QStringLiteral("0001"));
    QCOMPARE(edAddCard->maxLength(), 4);
    QVERIFY(!f.window->findChild<QWidget *>(QStringLiteral("pnlAddCard_CardData"))->isVisible());
    QVERIFY(!f.window->pnlCardID->isVisible());
    // The card ID column keeps at least its set width and shows a whole ID.
    QVERIFY(f.window->sgdCardData->columnWidth(1) >= 107);
    QVERIFY(f.window->sgdCardData->columnWidth(1)
            > f.window->sgdCardData->fontMetrics().horizontalAdvance(QStringLiteral("0000000000ABCDEF")));
    QCOMPARE(f.window->Grid().headerData(4, Qt::Horizontal).toString(), QStringLiteral("Card PIN."));
}

void TestCardWindow::deviceButtonsFollowIdentification()
{
    Link().SetDeviceIdentified(false);
    f.window->hide();
    f.window->show();
    // The states are recorded and identification restored before any QVERIFY. A failing QVERIFY
    // returns at once, which would otherwise leave the shared link unidentified for later tests.
    const bool readEnabled = f.window->btnBackup->isEnabled();
    const bool writeEnabled = f.window->btnRestore->isEnabled();
    Link().SetDeviceIdentified(true);
    QVERIFY(!readEnabled);
    QVERIFY(!writeEnabled);
    // The file button and Delete all cards stay enabled even without identification.
    QVERIFY(f.window->btnReadFile->isEnabled());
    QVERIFY(f.window->btnClearAll->isEnabled());
    // Hiding and showing the window again re-evaluates the device buttons against the now
    // identified link.
    f.window->hide();
    f.window->show();
    QVERIFY(f.window->btnBackup->isEnabled());
    QVERIFY(f.window->btnRestore->isEnabled());
}

void TestCardWindow::captionsFollowTheLanguage()
{
    auto *apb = f.window->findChild<QComboBox *>(QStringLiteral("cbxAPB"));
    // After the language switch the APB box holds rebuilt captions, and its selection is back at
    // index 0.
    apb->setCurrentIndex(1);
    SelectLanguage(kTraditionalChinese);
    QCOMPARE(f.window->btnRestore->text(), Text(text::kWriteToDevice, kTraditionalChinese));
    QCOMPARE(f.window->Grid().headerData(0, Qt::Horizontal).toString(), Text(text::kCardNo, kTraditionalChinese));
    QCOMPARE(apb->currentIndex(), 0);
    QCOMPARE(apb->itemText(1), Text(text::kApbNoCheck, kTraditionalChinese));
    // English is restored so that later tests find the English captions.
    SelectLanguage(kEnglish);
    QCOMPARE(f.window->btnRestore->text(), QStringLiteral("Write to device"));
}

void TestCardWindow::emptyGridShowsPlaceholderRow()
{
    f.StoreCard(3, kIdA);
    f.window->edtStartCardNo->setText("1");
    f.window->edtEndCardNo->setText("5");
    // Reading 1..5 with card 3 stored sets both the grid flag and the view's "tag" property to 1.
    f.window->btnBackup->click();
    QCOMPARE(f.window->Grid().Flag(), 1);
    QCOMPARE(f.window->sgdCardData->property("tag").toInt(), 1);

    // Clear resets both markers to 0 and leaves one placeholder row of seven empty cells. That row
    // is no card, so the count is 0 and the first free number is 0001.
    f.window->btnClear->click();
    QCOMPARE(f.window->Grid().Flag(), 0);
    QCOMPARE(f.window->sgdCardData->property("tag").toInt(), 0);
    QCOMPARE(f.window->Grid().rowCount(), 1);
    QCOMPARE(f.window->Grid().CardCount(), 0);
    QCOMPARE(f.GridRow(0), QStringList(7, QString()));
    QCOMPARE(f.window->FirstFreeCardNo(), QStringLiteral("0001"));
}

void TestCardWindow::rangeEditsNormaliseAndStore_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // An emptied end edit becomes 10500, while an emptied start edit becomes 1.
    QTest::newRow("end emptied") << "edtEndCardNo" << QString() << "1" << "10500";
    QTest::newRow("start emptied") << "edtStartCardNo" << QString() << "1" << "9999";
    QTest::newRow("leading zeros") << "edtStartCardNo" << "007" << "7" << "9999";
    // Letters are refused, so typing 1a2b over the selection leaves 12. At most six characters are
    // taken, so 12345678 gives 123456.
    QTest::newRow("letters refused") << "edtEndCardNo" << "1a2b" << "1" << "12";
    QTest::newRow("six characters at most") << "edtEndCardNo" << "12345678" << "1" << "123456";
}

void TestCardWindow::rangeEditsNormaliseAndStore()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, start);
    QFETCH(QString, end);
    f.window->edtStartCardNo->setText("1");
    f.window->edtEndCardNo->setText("9999");
    auto *target = f.window->findChild<QLineEdit *>(edit);
    target->setFocus();
    target->selectAll();
    // Every key release rewrites both edits: typing replaces the selection.
    if (typed.isEmpty())
        QTest::keyClick(target, Qt::Key_Backspace);
    else
        QTest::keyClicks(target, typed);
    QCOMPARE(f.window->edtStartCardNo->text(), start);
    QCOMPARE(f.window->edtEndCardNo->text(), end);
    // Both edits are written to the settings as they stand after each edit.
    QCOMPARE(ReadSetting(setting::kCardNoMin), start);
    QCOMPARE(ReadSetting(setting::kCardNoMax), end);

    // A new window starts with the stored range.
    TfrmCardData another;
    QCOMPARE(another.edtStartCardNo->text(), start);
    QCOMPARE(another.edtEndCardNo->text(), end);
}

void TestCardWindow::highSpeedShowsShowText()
{
    // Show text is offered only with high speed. Unticking high speed hides it and also clears its
    // tick.
    QVERIFY(!f.window->cbx_showtext->isVisible());
    f.window->cbx_highspeed->click();
    QVERIFY(f.window->cbx_showtext->isVisible());
    f.window->cbx_showtext->click();
    QVERIFY(f.window->cbx_showtext->isChecked());
    f.window->cbx_highspeed->click();
    QVERIFY(!f.window->cbx_showtext->isVisible());
    QVERIFY(!f.window->cbx_showtext->isChecked());
}

void TestCardWindow::firstFreeCardNo_data()
{
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QList<int>{} << "0001";
    // The lowest unmarked number is returned, padded to four digits: with 1, 2 and 4 marked, that
    // is 0003.
    QTest::newRow("1, 2, 4") << QList<int>{1, 2, 4} << "0003";
    QList<int> all;
    for (int n = 1; n <= 9999; ++n)
        all << n;
    // With every number from 1 to 9999 marked, the result is still 0001.
    QTest::newRow("1 to 9999") << all << "0001";
    // Marking 0 or 100001 marks nothing, so the first free number stays 0001.
    QTest::newRow("outside the map") << QList<int>{0, 100001} << "0001";
}

void TestCardWindow::firstFreeCardNo()
{
    QFETCH(QList<int>, marked);
    QFETCH(QString, expected);
    for (int n : marked)
        f.window->PresenceMap().Mark(n);
    QCOMPARE(f.window->FirstFreeCardNo(), expected);
}

void TestCardWindow::readRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QStringList>("cardNumbers");
    QTest::addColumn<QString>("storedLast");

    // Numbers up to 9999 go into the HB request as four digits. Card 10000 goes in as seven digits
    // (0010000).
    QTest::newRow("card 12") << 12 << "12" << QList<QByteArray>{"0001HB0012"} << QStringList{"0012"} << "12";
    QTest::newRow("card 10000") << 10000 << "10000" << QList<QByteArray>{"0001HB0010000"} << QStringList{"10000"} << "10000";
    // An empty slot is still asked for but adds no grid row.
    QTest::newRow("empty slot") << 13 << "13" << QList<QByteArray>{"0001HB0013"} << QStringList{} << "13";
    // A range with start above end sends no request at all, and the end edit keeps 3.
    QTest::newRow("range 5..3") << 5 << "3" << QList<QByteArray>{} << QStringList{} << "3";
    // Crossing from 9999 to 10001 asks for three numbers, switching from four to seven digits.
    // Only card 10000 is stored.
    QTest::newRow("9999 and 10000") << 9999 << "10001"
                                    << QList<QByteArray>{"0001HB9999", "0001HB0010000", "0001HB0010001"}
                                    << QStringList{"10000"} << "10001";
    // Reading stops at 9999, not at the 10500 a key release would put there.
    QTest::newRow("empty end reads to 9999") << 9998 << "" << QList<QByteArray>{"0001HB9998", "0001HB9999"}
                                             << QStringList{} << "9999";
}

void TestCardWindow::readRange()
{
    QFETCH(int, first);
    QFETCH(QString, last);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QStringList, cardNumbers);
    QFETCH(QString, storedLast);
    // Card 12 has AppNo 07 and PIN 12XX. Its type and APB are left to StoreCard, and the row check
    // below expects 0 for both.
    f.StoreCard(12, kIdA, "07", "12XX");
    f.StoreCard(10000, kIdB);
    f.window->edtStartCardNo->setText(QString::number(first));
    f.window->edtEndCardNo->setText(last);
    f.window->btnBackup->click();

    QCOMPARE(f.Requests("HB"), requests);
    QCOMPARE(f.window->edtEndCardNo->text(), storedLast);
    QCOMPARE(f.window->Grid().CardCount(), cardNumbers.size());
    for (int row = 0; row < cardNumbers.size(); ++row) {
        QCOMPARE(f.GridRow(row)[0], cardNumbers[row]);
        QVERIFY(f.window->PresenceMap().IsMarked(cardNumbers[row].toInt()));
    }
    if (cardNumbers == QStringList{"0012"})
        QCOMPARE(f.GridRow(0), (QStringList{"0012", kIdA, "07", "0", "12XX", "0", ""}));
    // The status panel reports the number of cards read, with that exact spacing.
    QCOMPARE(f.window->StatusText(1), QStringLiteral(" Record Count : %1").arg(cardNumbers.size()));
    QCOMPARE(ReadSetting(setting::kCardNoMax), storedLast);
    // When a read ends, the shared progress maximum returns to 0, the progress window is hidden,
    // and the read button is enabled again.
    QCOMPARE(SharedProgress().ProgressMax, 0);
    QVERIFY(!f.window->ProgressWindow().isVisible());
    QVERIFY(f.window->btnBackup->isEnabled());
}

void TestCardWindow::readCancelledAfterCard37()
{
    // Each card ID is its number zero-padded to 16 digits.
    for (int n : {10, 20, 30, 37, 38, 50, 100})
        f.StoreCard(n, QStringLiteral("%1").arg(n, 16, 10, QLatin1Char('0')));
    bool cancelVisible = false;
    // RequestHandled fires as each request is handled. Clicking Cancel while card 37 is read must
    // show the Cancel button visible at that moment and stop the read.
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        if (request.endsWith("HB0037")) {
            cancelVisible = f.CancelButton()->isVisible();
            f.CancelButton()->click();
        }
    });
    f.window->edtStartCardNo->setText("1");
    f.window->edtEndCardNo->setText("100");
    f.window->btnBackup->click();
    // Disconnected right away, so the handler cannot fire during later tests, which share this
    // test object and the fixture's controller.
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    QVERIFY(cancelVisible);
    // Numbers 1..37 were asked and no more. Card 37, whose reply had arrived, is kept: cards 10,
    // 20, 30 and 37 make four.
    QCOMPARE(f.Requests("HB").size(), 37);
    QCOMPARE(f.window->Grid().CardCount(), 4);
    QCOMPARE(f.GridRow(3)[0], QStringLiteral("0037"));
    QCOMPARE(f.window->StatusText(1), QStringLiteral(" Record Count : 4"));
    // The cancel request is cleared once the read has ended.
    QVERIFY(!SharedProgress().CancelRequested);
}

void TestCardWindow::cancelOverTheModalCardWindow()
{
    // As the main window does it: its progress window, the card window
    // shown modally over it. The controller answers no card read, so only
    // Cancel ends a read of 1..9999 soon.
    QWidget owner;
    owner.resize(900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TfrmProcess progress(&owner);
    sim::FaultOptions faults;
    faults.silentCommands = {"HB"};
    f.server->SetFaults(faults);

    // The probe moves through the stages in order. It waits for the modal card window, starts a
    // read, clicks Cancel once the read is under way, then collects the outcome and closes the
    // window.
    enum class Stage { Open, Reading, Cancelled, Done } stage = Stage::Open;
    ReadOutcome outcome;
    bool centredOverCardWindow = false;
    QTimer probe;
    probe.setInterval(10);
    connect(&probe, &QTimer::timeout, this, [&] {
        auto *window = qobject_cast<TfrmCardData *>(QApplication::activeModalWidget());
        // Outside the active modal window, the card window is looked up as a child of the owner,
        // so that the later stages still find it.
        auto *card = window ? window : owner.findChild<TfrmCardData *>();
        if (!card)
            return;
        auto *cancel = progress.findChild<QPushButton *>(QStringLiteral("btnCancel"));
        switch (stage) {
        case Stage::Open:
            if (!window)
                return;
            stage = Stage::Reading;
            window->edtStartCardNo->setText("1");
            window->edtEndCardNo->setText("9999");
            // Deferred with singleShot so that the click, which runs the read, starts after this
            // slot returns instead of inside it.
            QTimer::singleShot(0, window->btnBackup, &QPushButton::click);
            return;
        case Stage::Reading:
            // Cancel is clicked only when the progress window and its Cancel button are visible
            // and at least one HB has gone out.
            if (!progress.isVisible() || !cancel->isVisible() || f.Requests("HB").isEmpty())
                return;
            stage = Stage::Cancelled;
            // Centred over the card window (to a pixel or two of window frame).
            centredOverCardWindow =
                (progress.frameGeometry().center() - card->frameGeometry().center()).manhattanLength() <= 4;
            // Through the window system, as a user's click comes: a window
            // that a modal window blocks does not get it.
            QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {}, cancel->mapTo(&progress, cancel->rect().center()));
            return;
        case Stage::Cancelled:
            // The read counts as finished once the progress window is hidden and the read button
            // is enabled again. Closing the card window then lets RunCardWindow return.
            if (progress.isVisible() || !card->btnBackup->isEnabled())
                return;
            stage = Stage::Done;
            outcome = card->LastReadOutcome();
            card->close();
            return;
        case Stage::Done:
            return;
        }
    });
    // Whatever happens, the modal window does not outlive the test.
    QTimer::singleShot(30000, &owner, [] {
        if (auto *window = qobject_cast<TfrmCardData *>(QApplication::activeModalWidget()))
            window->close();
    });
    probe.start();
    RunCardWindow(&owner, &progress);
    probe.stop();

    // The enum is cast to int for QCOMPARE. Anything short of Done means a stage never completed.
    QCOMPARE(int(stage), int(Stage::Done));
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.controllerLost);
    QCOMPARE(outcome.numbersAsked, 1); // Cancel is noticed after the card number being read
    QVERIFY(centredOverCardWindow);
    QVERIFY(!SharedProgress().CancelRequested);
}

void TestCardWindow::readStopsWhenTheControllerStopsAnswering()
{
    f.StoreCard(2, kIdA);
    f.StoreCard(4, kIdB);
    // After card 4 the controller answers nothing more.
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        if (request.endsWith("HB0004")) {
            sim::FaultOptions faults;
            faults.silentCommands = {"HB"};
            f.server->SetFaults(faults);
        }
    });
    f.window->edtStartCardNo->setText("1");
    f.window->edtEndCardNo->setText("9999");
    f.window->btnBackup->click();
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    // Three numbers in a row without any answer, five attempts each, end the read.
    QCOMPARE(f.Requests("HB").size(), 4 + kUnansweredCardNumbers * kCardAttempts);
    const ReadOutcome &outcome = f.window->LastReadOutcome();
    QVERIFY(outcome.controllerLost);
    // The read reports the first number that went unanswered (5), which shows in both the status
    // and the warning as 0005.
    QCOMPARE(outcome.silentFromCardNo, 5);
    QVERIFY(!outcome.Complete());
    // The cards read before stay in the grid.
    QCOMPARE(f.window->Grid().CardCount(), 2);
    QCOMPARE(f.GridRow(1)[0], QStringLiteral("0004"));
    const QString lost = Text(text::kStoppedAnsweringAtCard).arg(QStringLiteral("0005"));
    QVERIFY2(f.window->StatusText(1).endsWith(lost), qPrintable(f.window->StatusText(1)));
    // Losing the controller raises exactly one warning message, and the cards read before remain
    // in the grid.
    QCOMPARE(f.MessageTexts(), QStringList{QStringLiteral("Error!\n") + lost});
    QCOMPARE(f.dialogs.messages.last().icon, QMessageBox::Warning);
    QVERIFY(!f.window->ProgressWindow().isVisible());
}

void TestCardWindow::progressLines_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("trigger"); // the request during which the progress is looked at
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");

    // The line says which number is the card and which the seconds.
    QTest::newRow("read") << "read" << QByteArray("HB0012") << R"(^Reading \.\.\. card 0012, \d+ s elapsed$)" << 12 << 17;
    // Three cards: rows 1 to 3 of a grid with a header row.
    QTest::newRow("write") << "write" << QByteArray("HA0012345") << R"(^Writing \.\.\. card 0012345, \d+ s elapsed$)" << 4 << 9;
    // In the file write the request carries the number as 12345 after HA, while the progress line
    // still shows it as 0012345.
    QTest::newRow("write a file") << "file" << QByteArray("HA12345") << R"(^Writing \.\.\. card 0012345, \d+ s elapsed$)" << 4 << 8;
}

void TestCardWindow::progressLines()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, trigger);
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(int, maximum);
    const QByteArray cards = "1,AAAA\r\n2,BBBB\r\n12345,CCCC,01,0,XXXX,0\r\n";
    ProgressState seen;
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        // A copy of the shared progress is taken while the trigger request is being handled,
        // before the operation moves on.
        if (request.mid(4).startsWith(trigger))
            seen = SharedProgress();
    });
    if (operation == u"read") {
        f.window->edtStartCardNo->setText("10");
        f.window->edtEndCardNo->setText("12");
        f.window->btnBackup->click();
    } else if (operation == u"write") {
        f.LoadGrid(cards);
        f.window->btnRestore->click();
    } else {
        // Lines 1 and 2 have too few fields to be sent: skipped when asked.
        f.dialogs.buttonAnswers << QMessageBox::Yes;
        f.WriteFile("progress.txt", cards);
        // The file name is set directly and the write is started without going through a file
        // dialog.
        f.window->CardFileName = f.Path("progress.txt");
        f.window->WriteCardFileToDevice();
    }
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    QVERIFY2(QRegularExpression(line).match(seen.ProgressText).hasMatch(), qPrintable(seen.ProgressText));
    QCOMPARE(seen.ProgressPosition, position);
    QCOMPARE(seen.ProgressMax, maximum);
    QCOMPARE(seen.ProgressCaption, QStringLiteral("Card data"));
}

void TestCardWindow::readReportsNumbersNotRead_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QStringList>("rows");     // card numbers in the grid
    QTest::addColumn<int>("requests");         // HB requests in all
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tooltip");

    // Cards 2 and 4 of 1..5 are stored.
    QTest::newRow("no fault") << QStringList{} << QStringList{"0002", "0004"} << 5 << " Record Count : 2" << "";
    // When every read is refused, each of the five numbers is asked five times (25 requests). The
    // tooltip sums them up as one span with the refusal code.
    QTest::newRow("refused") << QStringList{"refuse=HB:C"} << QStringList{} << 25
                             << " Record Count : 0   Card numbers not read: 5" << "0001-0005: refused (C)";
    QTest::newRow("bad checksums") << QStringList{"badcrc=1"} << QStringList{} << 25
                                   << " Record Count : 0   Card numbers not read: 5" << "0001-0005: bad reply: checksum mismatch";
    // A malformed reply is no card and no empty slot; the rest are read.
    QTest::newRow("23 characters for card 4") << QStringList{"reply=HB0004:00000000DEADBEEF010XXXX"}
                                              << QStringList{"0002"} << 9 << " Record Count : 1   Card numbers not read: 1"
                                              << "0004: bad reply: 23 characters, 24 expected";
    // A reply with CR LF and a comma gets the ID quoted in the tooltip. Card 4 is still read.
    QTest::newRow("CR LF and a comma for card 2") << QStringList{"reply=HB0002:00000000DEAD,EEF01\\x0D\\x0A0XX0"}
                                                  << QStringList{"0004"} << 9 << " Record Count : 1   Card numbers not read: 1"
                                                  << R"(0002: bad reply: card ID "00000000DEAD,EEF" is not well-formed)";
    // Control bytes of a bad reply appear in the tooltip as \x escapes, not raw.
    QTest::newRow("escape bytes for card 1") << QStringList{"reply=HB0001:\\x1B]0;pwned\\x07000000010XXXX0"}
                                             << QStringList{"0002", "0004"} << 9
                                             << " Record Count : 2   Card numbers not read: 1"
                                             << "0001: bad reply: card ID \"\\x1B]0;pwned\\x07000000\" is not well-formed";
    QTest::newRow("all-zero ID of a good reply is an empty slot") << QStringList{"reply=HB0004:000000000000000001012340"}
                                                                  << QStringList{"0002"} << 5 << " Record Count : 1" << "";
}

void TestCardWindow::readReportsNumbersNotRead()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, rows);
    QFETCH(int, requests);
    QFETCH(QString, status);
    QFETCH(QString, tooltip);
    f.StoreCard(2, kIdA);
    f.StoreCard(4, kIdB);
    sim::FaultOptions options;
    // Each fault text must parse, or the test fails with the parser's message.
    for (const QString &fault : faults) {
        QString error;
        QVERIFY2(options.AddFault(fault, &error), qPrintable(error));
    }
    f.server->SetFaults(options);
    f.window->edtStartCardNo->setText("1");
    f.window->edtEndCardNo->setText("5");
    f.window->btnBackup->click();

    QCOMPARE(f.Requests("HB").size(), requests);
    QStringList numbers;
    for (int row = 0; row < f.window->Grid().CardCount(); ++row)
        numbers << f.GridRow(row)[0];
    QCOMPARE(numbers, rows);
    for (const QString &n : rows)
        QCOMPARE(f.GridRow(int(rows.indexOf(n)))[1], n == "0002" ? QString(kIdA) : QString(kIdB));
    QCOMPARE(f.window->StatusText(1), status);
    QCOMPARE(f.window->StatusPanels[1]->toolTip(), tooltip);
    // The outcome is complete exactly when the tooltip is empty.
    QCOMPARE(f.window->LastReadOutcome().Complete(), tooltip.isEmpty());
    // Unread numbers are reported only in the status panel, with no message box, unlike a lost
    // controller.
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestCardWindow::writeNormalRecords()
{
    // Four rows: a short ID, an empty PIN, a five-digit number with a one-digit AppNo, and the top
    // number 100000.
    f.LoadGrid("12,ABCD,23,2,12,1,text\r\n"
               "13,00000000000000FF,02,1,,0\r\n"
               "12345,1234,5,3,9876,1\r\n"
               "100000,00000000DEADBEEF,99,9,X1X2,9\r\n");
    f.window->btnRestore->click();
    // Each HA record holds the number (four digits, or seven above 9999), the ID zero-padded to
    // 16, a two-digit AppNo, the type, the PIN padded with X to four (12 gives 12XX, empty gives
    // XXXX) and the APB. The show text "text" is not sent.
    QCOMPARE(f.Requests("HA"), (QList<QByteArray>{
                                   "0001HA0012000000000000ABCD23212XX1",
                                   "0001HA001300000000000000FF021XXXX0",
                                   QByteArray("0001HA0012345") + "0000000000001234" + "05" + "3" + "9876" + "1",
                                   QByteArray("0001HA0100000") + "00000000DEADBEEF" + "99" + "9" + "X1X2" + "9",
                               }));
    const auto stored = f.controller->Cards()->Get(12);
    QVERIFY(stored);
    QCOMPARE(stored->pin, QStringLiteral("12XX"));
    QCOMPARE(stored->apb, QStringLiteral("1"));
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(f.window->LastWriteOutcome().Complete());
    // The status says what its numbers are: the cards written and the time taken.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^4 cards written in \d+ ms$)")).match(f.window->StatusText(1)).hasMatch(),
             qPrintable(f.window->StatusText(1)));
}

void TestCardWindow::writeHighSpeedBatches_data()
{
    QTest::addColumn<bool>("showText");
    QTest::addColumn<QByteArrayList>("commands");
    // Without show text only HP batches are sent. With it, each HP is followed by an HQ carrying
    // the show texts of the same cards.
    QTest::newRow("cards only") << false << QByteArrayList{"HP", "HP", "HP"};
    QTest::newRow("with show texts") << true << QByteArrayList{"HP", "HQ", "HP", "HQ", "HP", "HQ"};
}

void TestCardWindow::writeHighSpeedBatches()
{
    QFETCH(bool, showText);
    QFETCH(QByteArrayList, commands);
    QByteArray file;
    for (int n = 1; n <= 45; ++n)
        file += QByteArray::number(n) + ",A" + QByteArray::number(n) + ",01,0,1234,0,T" + QByteArray::number(n) + "\r\n";
    // Card 1's show text is exactly 16 characters. Card 2's PIN "1" must become 1XXX, and its "Hi"
    // is padded with spaces.
    file.replace("T1\r\n", "ABCDEFGHIJKLMNOP\r\n"); // card 1: exactly 16
    file.replace("2,A2,01,0,1234,0,T2", "2,A2,23,2,1,0,Hi"); // card 2: PIN padded, show text padded
    f.LoadGrid(file);
    f.window->cbx_highspeed->click();
    if (showText)
        f.window->cbx_showtext->click();
    f.window->btnRestore->click();

    QByteArrayList sent;
    QList<int> batchSizes;
    for (const QByteArray &request : f.Requests()) {
        sent << request.mid(4, 2);
        if (request.mid(4, 2) == "HP") {
            // After the six-character header, each HP record is 31 bytes: a seven-digit number, a
            // 16-digit ID, a two-digit AppNo, a one-digit type, a four-character PIN and a
            // one-digit APB.
            QCOMPARE((request.size() - 6) % 31, 0);
            batchSizes << int((request.size() - 6) / 31);
        }
    }
    QCOMPARE(sent, commands);
    // The 45 cards go out in batches of at most 20: 20, 20 and 5.
    QCOMPARE(batchSizes, (QList<int>{20, 20, 5}));
    const QList<QByteArray> hp = f.Requests("HP");
    const QByteArray first = QByteArray("0000001") + "00000000000000A1" + "01" + "0" + "1234" + "0";
    const QByteArray second = QByteArray("0000002") + "00000000000000A2" + "23" + "2" + "1XXX" + "0";
    QCOMPARE(hp[0].mid(6, 62), first + second);
    if (showText) {
        const QList<QByteArray> hq = f.Requests("HQ");
        // Each HQ record is 23 bytes: the seven-digit number followed by the show text padded to
        // 16.
        QCOMPARE(hq[0].mid(6, 46), QByteArray("0000001ABCDEFGHIJKLMNOP0000002Hi              "));
        QCOMPARE((hq[2].size() - 6) / 23, 5);
        // The controller keeps the show text padded with spaces to 16.
        QCOMPARE(f.controller->Cards()->ShowText(45), QByteArray("T45             "));
    }
    QCOMPARE(f.controller->Cards()->Count(), 45);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestCardWindow::badRowsAreListedBeforeWriting_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("highSpeed");
    QTest::addColumn<bool>("deleteAll");
    QTest::addColumn<QByteArrayList>("commands");

    // When the bad rows are skipped, only cards 1 and 11 are sent, as two HA or as one HP, with
    // the HK first when delete-all is ticked.
    QTest::newRow("skip them") << QMessageBox::Yes << false << false << QByteArrayList{"HA", "HA"};
    QTest::newRow("skip them, high speed") << QMessageBox::Yes << true << false << QByteArrayList{"HP"};
    QTest::newRow("skip them, delete all first") << QMessageBox::Yes << false << true << QByteArrayList{"HK", "HA", "HA"};
    // Stopping sends nothing at all, not even the delete-all.
    QTest::newRow("stop") << QMessageBox::No << false << false << QByteArrayList{};
    QTest::newRow("stop, delete all ticked") << QMessageBox::No << false << true << QByteArrayList{};
    // A box closed without Yes counts as stop, and nothing is sent.
    QTest::newRow("box closed") << QMessageBox::Ok << true << true << QByteArrayList{};
}

void TestCardWindow::badRowsAreListedBeforeWriting()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, highSpeed);
    QFETCH(bool, deleteAll);
    QFETCH(QByteArrayList, commands);
    // Card 99 shows whether a delete-all went out: it is gone only after an HK.
    f.StoreCard(99, kIdA);
    // The values the issue found sent as other values, or sent to be
    // refused and end the write.
    f.LoadGrid("1,AAAA,01,0,XXXX,0\r\n"
               "2,BBBB,123,0,XXXX,0\r\n"
               "JUNK\r\n"
               "4,DDDD,01,45,XXXX,0\r\n"
               "0,EEEE\r\n"
               "6,FFFF,01,0,123456,0\r\n"
               "7," + QByteArray(100, 'F') + "\r\n"
               "12345678,BBBB\r\n"
               "-9,CCCC,01,0,XXXX,34\r\n"
               "10,A#CD\r\n"
               "11,ABCD,01,0,XXXX,1\r\n");
    // Answers the list of bad rows, which appears before any request is sent.
    f.dialogs.buttonAnswers << answer;
    if (highSpeed)
        f.window->cbx_highspeed->click();
    if (deleteAll)
        f.window->cbxClearAllUser->click();
    f.window->btnRestore->click();

    // Rows are numbered as in the file. All reasons for one row are joined by "; ". A long ID is
    // cut to 24 characters plus "...". A short ID is zero-padded before the hex check.
    const QString list = "row 2: AppNo \"123\" is not in 0..99\n"
                         "row 3: empty row: no card number and no card ID\n"
                         "row 4: Type \"45\" is not in 0..9\n"
                         "row 5: card number \"0\" is not in 1..100000\n"
                         "row 6: PIN \"123456\" is longer than 4 characters\n"
                         "row 7: card ID \"FFFFFFFFFFFFFFFFFFFFFFFF...\" has 100 digits, at most 16\n"
                         "row 8: card number \"12345678\" is not in 1..100000\n"
                         "row 9: card number \"-9\" is not a decimal number; APB \"34\" is not in 0..9\n"
                         "row 10: card ID \"000000000000A#CD\" is not hexadecimal";
    QCOMPARE(f.MessageTexts(),
             QStringList{Text(text::kCardsCannotBeSent) + "\n\n" + list + "\n\n" + Text(text::kSkipThemAndSendTheOthers)});
    QCOMPARE(f.dialogs.messages.first().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(f.dialogs.messages.first().caption, QStringLiteral("System Message"));

    QByteArrayList sent;
    for (const QByteArray &request : f.Requests())
        sent << request.mid(4, 2);
    QCOMPARE(sent, commands);
    if (commands.isEmpty()) {
        // With nothing sent, card 99 is still stored and the status panel stays empty.
        QCOMPARE(f.controller->Cards()->Count(), 1); // card 99 is still there
        QCOMPARE(f.window->StatusText(1), QString());
    } else {
        // Cards 1 and 11 are added, and card 99 remains unless delete-all ran. Nine rows are
        // recorded as skipped.
        QCOMPARE(f.controller->Cards()->Count(), deleteAll ? 2 : 3);
        QVERIFY(f.controller->Cards()->Get(1) && f.controller->Cards()->Get(11));
        QCOMPARE(f.window->LastWriteOutcome().skipped.size(), 9);
        QCOMPARE(f.window->LastWriteOutcome().cardsSent, 2);
        QVERIFY(!f.window->LastWriteOutcome().failed);
    }
    QVERIFY(f.window->btnRestore->isEnabled());
    QVERIFY(!f.window->ProgressWindow().isVisible());
}

void TestCardWindow::badRowsCostNoGoodCardOfTheirBatch()
{
    QByteArray file;
    for (int n = 1; n <= 45; ++n)
        file += QByteArray::number(n) + ",A" + QByteArray::number(n) + ",01,0,1234,0,T" + QByteArray::number(n) + "\r\n";
    file.replace("2,A2,01,0,1234,0,T2", "2,A2,123,0,1234,0,T2");        // AppNo out of range
    file.replace("30,A30,01,0,1234,0,T30", "30,A30,01,0,1234,0,\"" + QByteArray(17, 'x') + "\""); // show text too long
    file.replace("45,A45", "45,AXYZ");                                   // the last row is bad
    f.LoadGrid(file);
    f.dialogs.buttonAnswers << QMessageBox::Yes;
    f.window->cbx_highspeed->click();
    f.window->cbx_showtext->click();
    f.window->btnRestore->click();

    QList<int> batchSizes;
    for (const QByteArray &hp : f.Requests("HP"))
        batchSizes << int((hp.size() - 6) / 31);
    // Bad rows are removed before batching, so the 42 good cards fill 20, 20 and 2 and no good
    // card is lost with a bad neighbour.
    QCOMPARE(batchSizes, (QList<int>{20, 20, 2}));
    QCOMPARE(f.Requests("HQ").size(), 3);
    QCOMPARE(f.controller->Cards()->Count(), 42);
    for (int n : {2, 30, 45})
        QVERIFY2(!f.controller->Cards()->Get(n), qPrintable(QString::number(n)));
    // Card 44, in the last batch, still gets its show text.
    QCOMPARE(f.controller->Cards()->ShowText(44), QByteArray("T44             "));
    // Only one message appears, the list of bad rows; the write that follows raises no error.
    QCOMPARE(f.MessageTexts().size(), 1); // the list, and no error afterwards
}

void TestCardWindow::writeEmptyGridSendsNothing()
{
    // An empty grid holds only the placeholder row, which is no card: sending
    // a record for card number 0 would be a fault, so nothing is sent.
    f.window->btnRestore->click();
    QVERIFY(f.Requests().isEmpty());
    f.window->cbx_highspeed->click();
    f.window->btnRestore->click();
    QVERIFY(f.Requests().isEmpty());
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.controller->Cards()->Count(), 0);
}

void TestCardWindow::writeFailureReportsErrorCode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("failing"); // command the controller fails, if any
    QTest::addColumn<bool>("silent");        // else refused
    QTest::addColumn<bool>("highSpeed");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QString>("message");

    const QByteArray twoCards = "1,AAAA\r\n2,BBBB\r\n";
    // Five attempts for card 1; card 2 is never sent.
    QTest::newRow("silent controller") << twoCards << QByteArray("HA") << true << false << QByteArrayList(5, "HA")
                                       << "Error Code:2 Error!\nrow 1, card 1: the controller did not reply\n2 cards not sent";
    // A refused HQ sends the HP of the same batch again.
    QByteArrayList pairs;
    for (int i = 0; i < 5; ++i)
        pairs << "HP" << "HQ";
    // The HP and HQ pair is repeated five times before the write gives up on card 1.
    QTest::newRow("show texts refused") << twoCards << QByteArray("HQ") << false << true << pairs
                                        << "Error Code:23 Error!\nrow 1, card 1: the controller refused it (C)\n2 cards not sent";
    // A good card the controller refuses stops the write: the row is named.
    const QByteArray threeCards = "1,AAAA\r\n2,BBBB\r\n3,CCCC\r\n";
    QTest::newRow("refused") << threeCards << QByteArray("HA") << false << false << QByteArrayList(5, "HA")
                             << "Error Code:23 Error!\nrow 1, card 1: the controller refused it (C)\n3 cards not sent";
}

void TestCardWindow::writeFailureReportsErrorCode()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, failing);
    QFETCH(bool, silent);
    QFETCH(bool, highSpeed);
    QFETCH(QByteArrayList, commands);
    QFETCH(QString, message);
    sim::FaultOptions faults;
    // The failing command is either left unanswered or refused with code C.
    if (!failing.isEmpty() && silent)
        faults.silentCommands = {failing};
    else if (!failing.isEmpty())
        faults.refusals.insert(failing, 'C');
    f.server->SetFaults(faults);
    f.LoadGrid(file);
    if (highSpeed) {
        f.window->cbx_highspeed->click();
        f.window->cbx_showtext->click();
    }
    f.window->btnRestore->click();

    QByteArrayList sent;
    for (const QByteArray &request : f.Requests())
        sent << request.mid(4, 2);
    QCOMPARE(sent, commands);
    QCOMPARE(f.MessageTexts(), QStringList{message});
    QCOMPARE(f.dialogs.messages.first().caption, QStringLiteral("System Message"));
    QCOMPARE(f.dialogs.messages.first().icon, QMessageBox::Warning);
    // The write button is enabled again after a failure.
    QVERIFY(f.window->btnRestore->isEnabled());
}

void TestCardWindow::writeCancelledBetweenCards()
{
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        // Cancel is clicked while card 2 is handled. That card completes, card 3 is never sent,
        // and no message is raised.
        if (request.startsWith("0001HA0002"))
            f.CancelButton()->click();
    });
    f.LoadGrid("1,AAAA\r\n2,BBBB\r\n3,CCCC\r\n");
    f.window->btnRestore->click();
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    QCOMPARE(f.Requests("HA").size(), 2);
    QVERIFY(f.dialogs.messages.isEmpty()); // a cancel between cards is no failure
    QVERIFY(!SharedProgress().CancelRequested);
    QVERIFY(!f.window->ProgressWindow().isVisible());
}

void TestCardWindow::deleteAllBeforeWriting_data()
{
    QTest::addColumn<bool>("cancelWait");
    QTest::addColumn<bool>("refused");
    QTest::newRow("wait runs out") << false << false;
    QTest::newRow("wait cancelled") << true << false;
    QTest::newRow("delete refused, cards written") << false << true;
}

void TestCardWindow::deleteAllBeforeWriting()
{
    QFETCH(bool, cancelWait);
    QFETCH(bool, refused);
    f.StoreCard(99, kIdA);
    // A refused HK is retried five times, after which the cards are still written and card 99
    // remains.
    if (refused) {
        sim::FaultOptions faults;
        faults.refusals.insert("HK", 'C');
        f.server->SetFaults(faults);
    }
    f.LoadGrid("1,AAAA\r\n");
    int positionSeen = 0;
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        // The cancel is deferred until the HK handler returns, so that it arrives during the wait
        // that follows the delete-all.
        if (request.endsWith("HK") && cancelWait)
            QTimer::singleShot(0, this, [&] {
                positionSeen = SharedProgress().ProgressPosition;
                f.CancelButton()->click();
            });
    });
    f.window->cbxClearAllUser->click();
    f.window->btnRestore->click();
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    QCOMPARE(f.Requests("HK").size(), refused ? 5 : 1);
    QCOMPARE(f.controller->Cards()->Get(99).has_value(), refused);
    if (cancelWait) {
        // Cancelling cuts the wait before its last step and sends no cards. The status reports
        // that the cards are gone while the wait was cut.
        QVERIFY(positionSeen < kDeleteAllSteps);
        QVERIFY(f.Requests("HA").isEmpty());
        // The controller took the command: the cards are gone, and the user is told.
        QCOMPARE(f.window->StatusText(1), Text(text::kDeleteAllWaitCut));
    } else {
        // When the wait runs out or the delete-all is refused, the one card is written with a
        // single HA.
        QCOMPARE(f.Requests("HA").size(), 1);
    }
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!f.window->ProgressWindow().isVisible());
}

void TestCardWindow::deleteAllCancelledBeforeTheControllerTookIt()
{
    f.StoreCard(99, kIdA);
    sim::FaultOptions faults;
    faults.silentCommands = {"HK"};
    f.server->SetFaults(faults);
    // The HK goes unanswered, and Cancel is clicked during its first attempt, so no retry follows.
    connect(f.controller.get(), &sim::VirtualController::RequestHandled, this, [&](const QByteArray &request) {
        if (request.endsWith("HK"))
            f.CancelButton()->click();
    });
    f.dialogs.buttonAnswers << QMessageBox::Yes;
    f.window->btnClearAll->click();
    disconnect(f.controller.get(), &sim::VirtualController::RequestHandled, this, nullptr);

    // Cancel stops the attempts: no further HK after the one under way.
    QCOMPARE(f.Requests("HK").size(), 1);
    QCOMPARE(f.window->StatusText(1), Text(text::kDeleteAllCancelled));
    QVERIFY(!f.window->ProgressWindow().isVisible());
    QVERIFY(!SharedProgress().CancelRequested);
}

void TestCardWindow::deleteAllAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    // Escape stands for a box closed without choosing an answer.
    QTest::newRow("closed") << int(QMessageBox::Escape) << false;
}

void TestCardWindow::deleteAllAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    f.StoreCard(99, kIdA);
    // The serial number appears in the question. It is cleared right after the click, before any
    // check that could return early and leave it set.
    Link().SetControllerSerialNumber("44000001");
    f.dialogs.buttonAnswers << QMessageBox::StandardButton(answer);
    f.window->btnClearAll->click();
    Link().SetControllerSerialNumber({});

    QCOMPARE(f.dialogs.messages.size(), 1);
    const MessageRequest &asked = f.dialogs.messages[0];
    QCOMPARE(asked.text, Text(text::kConfirmDeleteAllCards).arg(QStringLiteral("0001 (S/N 44000001)")));
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so only an explicit Yes deletes the cards.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    // Without a Yes nothing at all goes to the controller.
    QCOMPARE(f.Requests().isEmpty(), !deleted);
    QCOMPARE(f.Requests("HK").size(), deleted ? 1 : 0);
    QCOMPARE(f.controller->Cards()->Get(99).has_value(), !deleted);
    // Delete all cards is enabled again after each answer.
    QVERIFY(f.window->btnClearAll->isEnabled());
}

QTEST_MAIN(TestCardWindow)
#include "test_card_window.moc"
