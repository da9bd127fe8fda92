// Comparing cards with a controller and making the controller's cards equal
// to a file without emptying it: the comparison rules as a table, a sync
// against a controller holding extra and changed cards (writes in batches,
// single deletes for the extra numbers only, never delete-all), a sync that
// an incomplete read stops before anything is sent, an interrupted sync run
// again, doralix-cli cards diff/sync, and the card window's Compare and
// Sync to device.

#include "test_card_window_fixture.h"

#include "cards/core/card_compare.h"
#include "cards/core/card_file.h"
#include "cards/core/card_sync.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"
#include "sim/fault_options.h"
#include "support/cli_run.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

using namespace doralix;
using namespace doralix::cards;
using doralix::test::CliRun;
using doralix::test::RunCli;

namespace {

// The controller before every sync test: 1 as in the file, 2 with another
// AppNo and PIN, 5 not in the file; 20 lies outside the range 1..10.
const QByteArray kFile = "0001,00000000000000A1,01,0,1234,0\r\n"
                         "0002,A2,01,0,,0\r\n"
                         "0003,00000000000000A3,02,1,XXXX,1\r\n"
                         "0004,00000000000000A4,01,0,XXXX,0,Lobby\r\n";

// Splits the content at CR LF, skipping empty pieces so a trailing CR LF adds no blank line, and
// parses the lines into a table. The presence map the parser also fills is thrown away.
CardTable TableOf(const QByteArray &content)
{
    CardTable table;
    CardPresenceMap presence;
    AppendCardFileLines(QString::fromLatin1(content).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), table, presence);
    return table;
}

// Builds a card in the form the controller keeps it: a 16-digit ID, a two-digit AppNo and a
// four-character PIN. The seventh member is left empty.
CardRecord Stored(const char *cardNo, const char *id, const char *appNo, const char *type, const char *pin, const char *apb)
{
    return CardRecord{cardNo, id, appNo, type, pin, apb, {}};
}

// Reduces cards to their numbers with ParseNumber, so that QTEST can compare each comparison group
// against a plain QList<int>.
QList<int> Numbers(const QList<CardRecord> &cards)
{
    QList<int> numbers;
    for (const CardRecord &card : cards)
        numbers << ParseNumber(card.cardNo, 0);
    return numbers;
}

} // namespace

// Every test drives a simulated controller through the shared fixture `f`. The fixture is started
// once and reset before each test function and each data row, so no test sees another's cards,
// requests or dialog answers.
class TestCardSync : public QObject
{
    Q_OBJECT
    CardWindowFixture f;

    // The controller of every sync test (see kFile).
    void StoreStartingCards()
    {
        f.StoreCard(1, "00000000000000A1", "01", "1234");
        f.StoreCard(2, "00000000000000A2", "07", "9999");
        f.StoreCard(5, "00000000000000A5");
        // Card 20 lies outside every range these tests sync (1..10), so its survival shows that a
        // sync never touches numbers beyond the range.
        f.StoreCard(20, "0000000000000020");
    }

    // The controller's cards 1..20 as "number id appNo type pin apb".
    QStringList HeldCards() const
    {
        QStringList cards;
        // The loop runs to 20 rather than to the synced 10 so that the result also shows card 20
        // untouched.
        for (int n = 1; n <= 20; ++n)
            if (const auto card = f.controller->Cards()->Get(n))
                cards << DescribeComparedCard(CardRecord{QString::number(n), card->cardId, card->appNo, card->type,
                                                         card->pin, card->apb, {}});
        return cards;
    }

    // Trims the file to first..last, reads the same range from the controller, compares and plans,
    // then runs the plan. The read always happens; only the write step depends on `dryRunOnly`.
    // One monitor serves both the read and the write.
    SyncOutcome Sync(const QByteArray &content, int first, int last, bool dryRunOnly = false)
    {
        TransferMonitor monitor;
        const FileCards file = CollectFileCards(TableOf(content), first, last);
        const SyncPlan plan = PlanSync(CompareCards(file, ReadControllerCards(first, last, monitor)));
        return dryRunOnly ? SyncOutcome{} : RunSync(plan, SyncWriteOptions(false, nullptr), monitor);
    }

    QStringList CliConnection() const
    {
        // Points doralix-cli at the simulated server on the loopback address, using the port it
        // actually listens on.
        return {"--tcp", QStringLiteral("127.0.0.1:%1").arg(f.server->TcpPort())};
    }

    void SetFault(const QString &text)
    {
        // Parses a fault in the simulator's text form and installs it. QVERIFY2 reports the
        // parser's error, but it only returns from this helper, so the caller goes on running.
        sim::FaultOptions faults;
        QString error;
        QVERIFY2(faults.AddFault(text, &error), qPrintable(error));
        f.server->SetFaults(faults);
    }

    // Answers the next modal dialog: records the comparison report's text
    // and closes it.
    void CloseReportWhenShown(QString &text)
    {
        // The report dialog is modal, so the click that opens it does not return until the dialog
        // closes. This timer runs inside the dialog's own event loop, polling every 10 ms until
        // the report editor exists, then copies its text, clicks Close and deletes itself. `text`
        // is captured by reference and must outlive the dialog.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, &text] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *report = modal ? modal->findChild<QPlainTextEdit *>(QStringLiteral("memReport")) : nullptr;
            if (!report)
                return;
            text = report->toPlainText();
            QVERIFY(report->isReadOnly());
            modal->findChild<QPushButton *>(QStringLiteral("btnCloseReport"))->click();
            timer->deleteLater();
        });
        timer->start(10);
    }

private slots:
    // f.Start() runs once for the whole test class. f.Reset() in init() restores the controller,
    // the window and the dialog answers before each test.
    void initTestCase() { QVERIFY(f.Start()); }
    void cleanupTestCase() { f.Stop(); }
    void init() { f.Reset(); }

    void compareTable_data();
    void compareTable();

    void syncMakesTheControllerEqualWithoutDeleteAll();
    void incompleteReadSendsNothing();
    void interruptedSyncFinishesWhenRunAgain_data();
    void interruptedSyncFinishesWhenRunAgain();
    void cardsAbove9999AreNeverDeletedByAnotherNumber();

    void cliDiff();
    void cliSyncDryRunThenSync();
    void cliUsageErrors_data();
    void cliUsageErrors();

    void windowCompareShowsGroups();
    void windowSyncAsksThenSyncs();
    void windowButtonsFollowIdentification();
};

// The file's cards against cards 1..6 of a controller; `unread` numbers
// failed, `readUpTo` < 6 means a cancel after that number.
void TestCardSync::compareTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<CardRecord>>("controller");
    QTest::addColumn<QList<int>>("failed");
    QTest::addColumn<int>("readUpTo");
    QTest::addColumn<QList<int>>("onlyInFile");
    QTest::addColumn<QList<int>>("onlyInController");
    // A column index counts from 0 for the card number, so 1 is the card ID, 2 the AppNo, 4 the
    // PIN and 5 the APB.
    QTest::addColumn<QString>("different"); // "number:columns" joined by blanks
    QTest::addColumn<int>("same");
    QTest::addColumn<QList<int>>("unread");

    const QList<CardRecord> one{Stored("0001", "00000000000000AB", "01", "0", "XXXX", "0")};
    // Defaults, short and lower-case IDs, an empty PIN and a show text the
    // controller does not return all equal the stored form.
    QTest::newRow("stored forms equal") << QByteArray("1,ab,1,0,,0,Front door\r\n") << one << QList<int>{} << 6
                                        << QList<int>{} << QList<int>{} << QString() << 1 << QList<int>{};
    // The file's AppNo 02, PIN 12 (stored as 12XX) and APB 1 differ from the stored 01, XXXX and
    // 0. The type, 0 on both sides, stays equal, so the differing columns are 2, 4 and 5.
    QTest::newRow("fields named") << QByteArray("1,AB,02,0,12,1\r\n") << one << QList<int>{} << 6 << QList<int>{}
                                  << QList<int>{} << QStringLiteral("1:2,4,5") << 0 << QList<int>{};
    // AC against AB changes only the ID column. The padded and defaulted fields still match.
    QTest::newRow("card ID differs") << QByteArray("1,AC,01,0,XXXX,0\r\n") << one << QList<int>{} << 6 << QList<int>{}
                                     << QList<int>{} << QStringLiteral("1:1") << 0 << QList<int>{};
    // Number 3 exists only in the file and number 1 only in the controller. Neither is counted as
    // the same or as different.
    QTest::newRow("only on one side") << QByteArray("3,C3\r\n") << one << QList<int>{} << 6 << QList<int>{3}
                                      << QList<int>{1} << QString() << 0 << QList<int>{};
    // Card 9 lies outside 1..6, so CollectFileCards drops it before the comparison and it is not
    // reported as only in the file.
    QTest::newRow("outside the range not judged") << QByteArray("1,AB,1,0\r\n9,C9\r\n") << one << QList<int>{} << 6
                                                  << QList<int>{} << QList<int>{} << QString() << 1 << QList<int>{};
    // Two lines name card 1, and the later one (AB) replaces FF, so the card compares as the same.
    QTest::newRow("the last line of a number counts") << QByteArray("1,FF\r\n1,AB,1,0\r\n") << one << QList<int>{} << 6
                                                      << QList<int>{} << QList<int>{} << QString() << 1 << QList<int>{};
    // A number that could not be read is never "only in the file".
    QTest::newRow("failed number") << QByteArray("1,AB,1,0\r\n4,C4\r\n") << one << QList<int>{4} << 6 << QList<int>{}
                                   << QList<int>{} << QString() << 1 << QList<int>{4};
    // With readUpTo 2 the read counts as cancelled, numbers 3..6 become unread, and the file's
    // card 4 in that stretch is not called only in the file.
    QTest::newRow("cancelled after 2") << QByteArray("1,AB,1,0\r\n4,C4\r\n") << one << QList<int>{} << 2 << QList<int>{}
                                       << QList<int>{} << QString() << 1 << QList<int>{3, 4, 5, 6};
}

void TestCardSync::compareTable()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<CardRecord>, controller);
    QFETCH(QList<int>, failed);
    QFETCH(int, readUpTo);

    // Builds the controller side by hand instead of reading it, so that failures and cancels can
    // be set exactly.
    doralix::cards::ControllerCards held;
    held.first = 1;
    held.last = 6;
    for (const CardRecord &card : controller)
        held.cards.insert(ParseNumber(card.cardNo, 0), card);
    // readUpTo stands for both the count of numbers asked and the last number reached. A value
    // below the range end of 6 marks the read as cancelled.
    held.read.numbersAsked = readUpTo;
    held.read.lastCardNo = readUpTo;
    held.read.cancelled = readUpTo < 6;
    for (int n : failed)
        held.read.failures.append(CardReadFailure{n, CardReadFailure::Kind::NoAnswer, 0, {}});
    // A number whose read failed cannot also hold a card, so any card listed at a failed number
    // within the read part is removed.
    for (int n = 1; n <= readUpTo; ++n)
        if (failed.contains(n))
            held.cards.remove(n);

    const CardComparison c = CompareCards(CollectFileCards(TableOf(file), 1, 6), held);
    QStringList different;
    for (const CardDifference &d : c.different) {
        QStringList columns;
        for (int column : d.columns)
            columns << QString::number(column);
        // The file's card number is trimmed and stripped of leading zeros, so that "0001" and "1"
        // both give the key "1" used in the expected strings.
        different << d.inFile.cardNo.trimmed().remove(QRegularExpression("^0+")) + u':' + columns.join(u',');
    }
    QTEST(Numbers(c.onlyInFile), "onlyInFile");
    QTEST(Numbers(c.onlyInController), "onlyInController");
    QTEST(different.join(u' '), "different");
    QTEST(c.same, "same");
    QTEST(c.unread, "unread");
    // Checked on every row: Equal() must be true exactly when the read is complete and all three
    // difference groups are empty.
    QCOMPARE(c.Equal(), c.Complete() && different.isEmpty() && c.onlyInFile.isEmpty() && c.onlyInController.isEmpty());
}

void TestCardSync::syncMakesTheControllerEqualWithoutDeleteAll()
{
    StoreStartingCards();
    f.controller->ClearLog();
    // Expected plan for 1..10: add 3 and 4, change 2, delete 5, leave 1 (equal) and 20 (outside
    // the range).
    const SyncOutcome outcome = Sync(kFile, 1, 10);
    QVERIFY(outcome.Complete());
    QCOMPARE(outcome.added, 2);
    QCOMPARE(outcome.changed, 1);
    QCOMPARE(outcome.deleted, 1);
    // Card 2 now carries the file's AppNo 01 and PIN XXXX, and card 20 is still present because it
    // lies outside the range.
    QCOMPARE(HeldCards(), (QStringList{"0001 00000000000000A1 01 0 1234 0", "0002 00000000000000A2 01 0 XXXX 0",
                                             "0003 00000000000000A3 02 1 XXXX 1", "0004 00000000000000A4 01 0 XXXX 0",
                                             "0020 0000000000000020 01 0 XXXX 0"}));
    // No delete-all (HK), no single writes (HA), and exactly one single delete, for card 5 only.
    QVERIFY(f.Requests("HK").isEmpty());
    QCOMPARE(f.Requests("HJ"), QList<QByteArray>{"0001HJ0005"});
    QVERIFY(f.Requests("HA").isEmpty());
    // Cards 2, 3 and 4 in one batch; card 1, already equal, not written.
    QCOMPARE(f.Requests("HP").size(), 1);
    QVERIFY(!f.Requests("HP").first().contains("00000000000000A1"));

    // Nothing left to do: a second run reads and sends nothing.
    f.controller->ClearLog();
    QVERIFY(Sync(kFile, 1, 10).Complete());
    // On a second run every request is an HB read: once the plan is empty, nothing is written or
    // deleted.
    QCOMPARE(f.Requests().size(), f.Requests("HB").size());
}

void TestCardSync::incompleteReadSendsNothing()
{
    StoreStartingCards();
    // Refusing the read of card 5 leaves that number unread, so the plan must not treat card 5 as
    // extra.
    SetFault(QStringLiteral("refuse=HB0005:C"));
    f.controller->ClearLog();
    const SyncOutcome outcome = Sync(kFile, 1, 10);
    QVERIFY(outcome.refused);
    QVERIFY(!outcome.Complete());
    // Only reads went out, and card 5, which the file lacks, is still stored because its absence
    // was never confirmed.
    QCOMPARE(f.Requests().size(), f.Requests("HB").size());
    QVERIFY(f.controller->Cards()->Get(5));
}

void TestCardSync::interruptedSyncFinishesWhenRunAgain_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("deletesSent");
    // When the batch write is refused, the run stops before any delete, so no HJ is sent.
    QTest::newRow("write refused") << QStringLiteral("refuse=HP:C") << false;
    // When the delete of card 5 is refused, the writes have already gone through and HJ was sent.
    QTest::newRow("delete refused") << QStringLiteral("refuse=HJ0005:C") << true;
}

void TestCardSync::interruptedSyncFinishesWhenRunAgain()
{
    QFETCH(QString, fault);
    QFETCH(bool, deletesSent);
    StoreStartingCards();
    SetFault(fault);
    f.controller->ClearLog();
    const SyncOutcome failed = Sync(kFile, 1, 10);
    QVERIFY(!failed.Complete());
    QCOMPARE(!f.Requests("HJ").isEmpty(), deletesSent);
    // Writes first, deletes last: every card the controller had is still there.
    QVERIFY(f.controller->Cards()->Get(1) && f.controller->Cards()->Get(2) && f.controller->Cards()->Get(5));

    // With the faults removed, a fresh run reads the controller again and finishes the remaining
    // work: cards 1..4 plus 20, with card 5 gone.
    f.server->SetFaults({});
    QVERIFY(Sync(kFile, 1, 10).Complete());
    QCOMPARE(HeldCards().size(), 5);
    QVERIFY(!f.controller->Cards()->Get(5));
    QVERIFY(f.Requests("HK").isEmpty());
}

void TestCardSync::cardsAbove9999AreNeverDeletedByAnotherNumber()
{
    f.StoreCard(10001, "0000000000010001");
    f.controller->ClearLog();
    // Card 1 lies outside 9999..10001, so within the range the file is empty and card 10001 is
    // only in the controller. The outcome counts it as cannotDelete, sends no HJ and leaves the
    // sync incomplete, with the card still stored.
    const SyncOutcome outcome = Sync("1,A1\r\n", 9999, 10001);
    QCOMPARE(outcome.cannotDelete, 1);
    QVERIFY(!outcome.Complete());
    QVERIFY(f.Requests("HJ").isEmpty());
    QVERIFY(f.controller->Cards()->Get(10001));
}

void TestCardSync::cliDiff()
{
    StoreStartingCards();
    f.WriteFile(QStringLiteral("cards.txt"), kFile);
    CliRun run = RunCli(CliConnection() + QStringList{"cards", "diff", f.Path("cards.txt"), "--to", "10"});
    // Exit code 1 means the comparison found differences. After the sync below, the same diff
    // exits with 0.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QStringLiteral("only in file: 0003 00000000000000A3 02 1 XXXX 1\n"
                                     "only in file: 0004 00000000000000A4 01 0 XXXX 0\n"
                                     "only in controller: 0005 00000000000000A5 01 0 XXXX 0\n"
                                     "different: 0002 AppNo: 01 in the file, 07 in the controller; "
                                     "PIN: XXXX in the file, 9999 in the controller\n"
                                     "cards 0001-0010: 1 same, 2 only in file, 1 only in controller, 1 different\n"));
    // A diff only reads: no batch write, single write or delete reaches the controller.
    QVERIFY(f.Requests("HP").isEmpty() && f.Requests("HA").isEmpty() && f.Requests("HJ").isEmpty());

    // A number the controller does not answer makes the comparison incomplete.
    SetFault(QStringLiteral("refuse=HB0003:C"));
    run = RunCli(CliConnection() + QStringList{"cards", "diff", f.Path("cards.txt"), "--to", "10"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"1 card numbers not read (0003)"), qPrintable(run.err));
    QVERIFY(!run.out.contains(u"only in file: 0003"));
}

void TestCardSync::cliSyncDryRunThenSync()
{
    StoreStartingCards();
    f.WriteFile(QStringLiteral("cards.txt"), kFile);
    f.controller->ClearLog();
    // A dry run exits with 0, lists each planned action ("would delete: ...") and ends with the
    // plan's counts, while the controller sees nothing but HB reads.
    CliRun run = RunCli(CliConnection() + QStringList{"cards", "sync", f.Path("cards.txt"), "--to", "10", "--dry-run"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u"would delete: 0005 00000000000000A5"), qPrintable(run.out));
    QVERIFY(run.out.endsWith(u"dry run, cards 0001-0010: 2 to add, 1 to change, 1 to delete; nothing was sent\n"));
    QCOMPARE(f.Requests().size(), f.Requests("HB").size());

    // The real sync prints the counts done and confirms equality, deleting only card 5 by a single
    // HJ.
    run = RunCli(CliConnection() + QStringList{"cards", "sync", f.Path("cards.txt"), "--to", "10"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("cards 0001-0010: 2 added, 1 changed, 1 deleted\n"
                                     "the controller's cards 0001-0010 equal the file\n"));
    QVERIFY(f.Requests("HK").isEmpty());
    QCOMPARE(f.Requests("HJ"), QList<QByteArray>{"0001HJ0005"});

    // A diff right after the sync exits with 0: the controller's range now equals the file.
    run = RunCli(CliConnection() + QStringList{"cards", "diff", f.Path("cards.txt"), "--to", "10"});
    QCOMPARE(run.exitCode, 0);
}

void TestCardSync::cliUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("diff without file") << QStringList{"cards", "diff"};
    // The rows cover a missing file argument, a range with from above to, --dry-run given to diff,
    // and an end beyond the highest card number.
    QTest::newRow("empty range") << QStringList{"cards", "sync", "f.txt", "--from", "5", "--to", "3"};
    QTest::newRow("dry run on diff") << QStringList{"cards", "diff", "f.txt", "--dry-run"};
    QTest::newRow("range beyond the cards") << QStringList{"cards", "diff", "f.txt", "--to", "100001"};
}

void TestCardSync::cliUsageErrors()
{
    QFETCH(QStringList, arguments);
    const CliRun run = RunCli(CliConnection() + arguments);
    // Usage errors exit with 2, and no request reaches the controller.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(f.Requests().isEmpty());
}

void TestCardSync::windowCompareShowsGroups()
{
    StoreStartingCards();
    f.LoadGrid(kFile);
    // The end edit is set to 10, and the report shows the start as 0001, so the compared range is
    // 1..10.
    f.window->edtEndCardNo->setText(QStringLiteral("10"));
    QString report;
    // The watcher has to run before the click, because the click blocks in the modal report
    // dialog.
    CloseReportWhenShown(report);
    f.window->btnCompare->click();
    QTRY_VERIFY(!report.isEmpty());
    const QStringList lines = report.split(u'\n');
    // Returns -1 for a missing heading, which is why the presence of the first heading is checked
    // before slicing the lines after it.
    const auto at = [&lines](const QString &heading) { return lines.indexOf(heading); };
    QVERIFY(at(QStringLiteral("Only in the grid")) >= 0);
    QCOMPARE(lines.mid(at(QStringLiteral("Only in the grid")) + 1, 2),
             (QStringList{"  0003 00000000000000A3 02 1 XXXX 1", "  0004 00000000000000A4 01 0 XXXX 0"}));
    QCOMPARE(lines.value(at(QStringLiteral("Only in the controller")) + 1), QStringLiteral("  0005 00000000000000A5 01 0 XXXX 0"));
    // The window names the PIN column "Card PIN." and says "grid", where the CLI says "PIN" and
    // "file".
    QCOMPARE(lines.value(at(QStringLiteral("Different")) + 1),
             QStringLiteral("  0002  AppNo: 01 in the grid, 07 in the controller; Card PIN.: XXXX in the grid, 9999 in the controller"));
    QVERIFY(report.startsWith(u"Cards 0001 to 0010: 1 same, 2 only in the grid, 1 only in the controller, 1 different."));
    QVERIFY(f.Requests("HP").isEmpty() && f.Requests("HJ").isEmpty());
}

void TestCardSync::windowSyncAsksThenSyncs()
{
    StoreStartingCards();
    f.LoadGrid(kFile);
    f.window->edtEndCardNo->setText(QStringLiteral("10"));
    f.controller->ClearLog();
    // The queued No answers the confirmation, which already states the planned counts. Only reads
    // are sent.
    f.dialogs.buttonAnswers << QMessageBox::No;
    f.window->btnSync->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.MessageTexts().first().contains(u"2 added, 1 changed, 1 deleted"), qPrintable(f.MessageTexts().first()));
    QCOMPARE(f.Requests().size(), f.Requests("HB").size());

    f.dialogs.buttonAnswers << QMessageBox::Yes;
    f.window->btnSync->click();
    // Three messages in all: the first question, the second question, and the closing "Sync
    // finished" line.
    QCOMPARE(f.dialogs.messages.size(), 3);
    QCOMPARE(f.MessageTexts().last(), QStringLiteral("Sync finished: 2 added, 1 changed, 1 deleted."));
    QVERIFY(f.window->LastSyncOutcome().Complete());
    QCOMPARE(HeldCards().size(), 5);
    QVERIFY(f.Requests("HK").isEmpty());
    QCOMPARE(f.Requests("HJ"), QList<QByteArray>{"0001HJ0005"});
}

void TestCardSync::windowButtonsFollowIdentification()
{
    // The buttons take their state from the link's identification when Reset sets the window up
    // again, so Reset follows each change.
    Link().SetDeviceIdentified(false);
    f.Reset();
    QVERIFY(!f.window->btnCompare->isEnabled());
    QVERIFY(!f.window->btnSync->isEnabled());
    Link().SetDeviceIdentified(true);
    f.Reset();
    QVERIFY(f.window->btnCompare->isEnabled());
    QVERIFY(f.window->btnSync->isEnabled());
}

QTEST_MAIN(TestCardSync)
#include "test_card_sync.moc"
