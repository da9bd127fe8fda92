// The desk reader's rules without a window: the order the ports are tried
// in, what a poll's reply counts as, the row a pending card becomes, the
// pending-card rules over a run of polls, and the search over mapped COM
// names against a virtual reader on a pseudo-terminal.

#include "cards/core/desk_reader_intake.h"
#include "cards/core/desk_reader_ports.h"
#include "cards/core/desk_reader_protocol.h"
#include "cards/core/desk_reader_search.h"
#include "link/aux_channel.h"
#include "platform/settings_store.h"
#include "support/recording_desk_reader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace doralix;
using namespace doralix::cards;

namespace {

// Checks the desk reader's rules without a window: port order, card ids taken from poll replies,
// the row a pending card becomes, pending cards across a run of polls, and the search over mapped
// COM names. init clears the SerialPorts settings group before each test, so COM mappings written
// by one test never reach the next. pendingCardsOverPolls drives a DeskReaderIntake that writes
// into the in-memory TableSink and checks each Arrival it returns. The search tests drive
// DeskReaderSearch over an AuxChannel and watch its PortStarted and Finished signals, with a
// RecordingDeskReader on a pseudo-terminal standing in for the reader.
constexpr int kWaitMs = 10000; // only reached when a test fails

// Wraps data as a reply with kGoodReply as its result.
TransactionReply Good(const QByteArray &data) { return {kGoodReply, data}; }

// An in-memory CardSink whose public table lets the test read back the rows the intake appended.
class TableSink : public CardSink
{
public:
    const CardTable &Cards() const override { return table; }
    void Append(const CardRecord &card) override { table.Append(card); }
    CardTable table;
};

} // namespace

class TestDeskReader : public QObject
{
    Q_OBJECT
private slots:
    void init() { OpenSettingsStore()->remove("SerialPorts"); }

    void portOrder_data()
    {
        QTest::addColumn<QStringList>("registered");
        QTest::addColumn<QStringList>("tried");
        // Registered names are tried in reverse text order: sorted as text they are COM1, COM10,
        // COM3, so the reverse is COM3, COM10, COM1.
        QTest::newRow("reverse of text order") << QStringList{"COM1", "COM3", "COM10"} << QStringList{"COM3", "COM10", "COM1"};
        // Names are trimmed and empty ones dropped before the reverse text order is applied.
        QTest::newRow("blanks and empty names") << QStringList{" COM2 ", "", "COM12"} << QStringList{"COM2", "COM12"};
        QStringList guessed;
        // With nothing registered, COM0 to COM32 are tried in reverse text order, so COM9 comes
        // first and COM0 last.
        for (int n : {9, 8, 7, 6, 5, 4, 32, 31, 30, 3, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 2, 19, 18, 17, 16, 15, 14,
                      13, 12, 11, 10, 1, 0})
            guessed << QStringLiteral("COM%1").arg(n);
        QTest::newRow("none: COM0 to COM32") << QStringList{} << guessed;
    }
    void portOrder()
    {
        QFETCH(QStringList, registered);
        QFETCH(QStringList, tried);
        QCOMPARE(DeskReaderPortOrder(registered), tried);
    }

    void cardFromPoll_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("cardId");
        // Ids of nine to sixteen hexadecimal characters are left-padded with zeros to sixteen, and
        // longer ones keep their last sixteen.
        QTest::newRow("nine characters") << kGoodReply << QByteArray("12A4F6C1E") << "000000012A4F6C1E";
        QTest::newRow("sixteen") << kGoodReply << QByteArray("0123456789ABCDEF") << "0123456789ABCDEF";
        QTest::newRow("longer: the last sixteen") << kGoodReply << QByteArray("FF0123456789ABCDEF") << "0123456789ABCDEF";
        // Fewer than nine characters, any non-hexadecimal byte such as a blank or carriage return,
        // or a result other than kGoodReply gives no card.
        QTest::newRow("eight characters: no card") << kGoodReply << QByteArray("12A4F6C1") << QString();
        QTest::newRow("bare echo: no card") << kGoodReply << QByteArray() << QString();
        QTest::newRow("not hexadecimal") << kGoodReply << QByteArray("12A4F6C1 ERR") << QString();
        QTest::newRow("control byte") << kGoodReply << QByteArray("12A4F6C1\r0") << QString();
        QTest::newRow("failed poll") << kNoReply << QByteArray("12A4F6C1E") << QString();
    }
    void cardFromPoll()
    {
        QFETCH(int, result);
        QFETCH(QByteArray, data);
        QFETCH(QString, cardId);
        // value_or turns "no card" into an empty string so that every row can be compared the same
        // way.
        QCOMPARE(CardIdFromPoll({result, data}).value_or(QString()), cardId);
    }

    void pendingCardRow_data()
    {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("appNo");
        QTest::addColumn<int>("apb");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QStringList>("row");
        const QString id = "00000012A4F6C1E0";
        QTest::newRow("as proposed") << "0003" << "" << 0 << "" << QStringList{"0003", id, "01", "0", "XXXX", "0", ""};
        // Blanks inside the card number are removed and it is padded to four digits; the app
        // number gets two digits; the PIN is trimmed and padded with X to four characters; type is
        // always "0" and show text always empty in these rows.
        QTest::newRow("adjusted") << " 4 2" << "7" << 1 << "12" << QStringList{"0042", id, "07", "0", "12XX", "1", ""};
        QTest::newRow("four-digit PIN") << "9999" << "99" << 0 << "1234" << QStringList{"9999", id, "99", "0", "1234", "0", ""};
        // A card number that is not a number takes the row number passed in (6 gives 0006); an app
        // number of "-1" falls back to 01.
        QTest::newRow("not numbers: row and 1") << "ab" << "-1" << 0 << " 5 " << QStringList{"0006", id, "01", "0", "5XXX", "0", ""};
    }
    void pendingCardRow()
    {
        QFETCH(QString, cardNo);
        QFETCH(QString, appNo);
        QFETCH(int, apb);
        QFETCH(QString, pin);
        QFETCH(QStringList, row);
        const CardRecord card = PendingCardRow({cardNo, "00000012A4F6C1E0", appNo, apb, pin}, 6);
        QCOMPARE((QStringList{card.cardNo, card.cardId, card.appNo, card.type, card.pin, card.apb, card.showText}), row);
    }

    // A, then B: A is added when B comes and B is proposed the next free
    // number; B again: added once, none pending; a card held already: the
    // pending one is still added first; a failed poll changes nothing.
    void pendingCardsOverPolls()
    {
        TableSink sink;
        CardPresenceMap presence;
        // Numbers 1 and 3 are taken, so A is proposed 0002; once A is added, B is proposed 0004,
        // and later C gets 0005.
        presence.Mark(1);
        presence.Mark(3);
        DeskReaderIntake intake(sink, presence);
        PendingCard pending;
        // The lambda does what a caller of TakePoll does: it drops the pending card once it is
        // added or the card is already held, and makes a new card pending with its proposed
        // number, no app number, apb 0 and no PIN.
        auto poll = [&](const TransactionReply &reply) {
            const DeskReaderIntake::Arrival arrival = intake.TakePoll(reply, pending);
            if (arrival.pendingAdded || arrival.kind == DeskReaderIntake::Arrival::Kind::AlreadyHeld)
                pending = {};
            if (arrival.kind == DeskReaderIntake::Arrival::Kind::NewCard)
                pending = {arrival.proposedNo, arrival.cardId, {}, 0, {}};
            return arrival;
        };
        auto ids = [&] {
            QStringList list;
            for (int r = 0; r < sink.table.Count(); ++r)
                list << sink.table.Cell(r, 0) + u',' + sink.table.Cell(r, 1);
            return list;
        };

        // The first card is only proposed; nothing reaches the table until another poll adds it.
        QCOMPARE(poll(Good("AAAAAAAAA")).proposedNo, QString("0002"));
        QVERIFY(ids().isEmpty());
        // A failed poll leaves the pending card as it was.
        QCOMPARE(poll({kNoReply, {}}).kind, DeskReaderIntake::Arrival::Kind::NoCard);
        QCOMPARE(pending.cardId, QString("0000000AAAAAAAAA"));

        const auto b = poll(Good("BBBBBBBBB"));
        QVERIFY(b.pendingAdded);
        QCOMPARE(b.proposedNo, QString("0004"));
        QCOMPARE(ids(), QStringList{"0002,0000000AAAAAAAAA"});

        // The full sixteen-character id matches B's padded id, so B is already held, yet the
        // pending B is still added first.
        const auto again = poll(Good("0000000BBBBBBBBB"));
        QCOMPARE(again.kind, DeskReaderIntake::Arrival::Kind::AlreadyHeld);
        QVERIFY(again.pendingAdded);
        QCOMPARE(ids(), (QStringList{"0002,0000000AAAAAAAAA", "0004,0000000BBBBBBBBB"}));
        QVERIFY(!pending.IsPending());

        poll(Good("CCCCCCCCC"));
        // Lower-case letters match the held A, while pending C is added as 0005.
        const auto held = poll(Good("aaaaaaaaa")); // letter case does not make another card
        QCOMPARE(held.kind, DeskReaderIntake::Arrival::Kind::AlreadyHeld);
        QCOMPARE(ids().size(), 3);
        QCOMPARE(ids().last(), QString("0005,0000000CCCCCCCCC"));
        // AddPending refuses when nothing is pending and when the card's id is already in the
        // table.
        QVERIFY(!intake.AddPending(pending)); // none pending: nothing added
        QVERIFY(!intake.AddPending({"0009", "0000000CCCCCCCCC", {}, 0, {}})); // held already
        QCOMPARE(ids().size(), 3);
    }

    // The search skips a port that cannot be opened, probes each family
    // three times in order, and leaves the found reader's port open.
    void searchFindsTheReaderBehindAMappedName()
    {
#ifndef Q_OS_UNIX
        QSKIP("the virtual desk reader needs pseudo-terminals");
#else
        QTemporaryDir dir;
        // The virtual reader is built with 'H'; the expected requests show three A00B probes
        // before the H00B that finds it.
        test::RecordingDeskReader desk('H');
        QString error;
        QVERIFY2(desk.Open(dir.filePath("desk"), &error), qPrintable(error));
        // COM5 is mapped to the pseudo-terminal and COM7 to a path that does not exist, so COM7
        // cannot be opened.
        OpenSettingsStore()->setValue("SerialPorts/COM5", dir.filePath("desk"));
        OpenSettingsStore()->setValue("SerialPorts/COM7", dir.filePath("gone"));

        AuxChannel channel;
        DeskReaderSearch search(channel);
        QSignalSpy ports(&search, &DeskReaderSearch::PortStarted);
        QSignalSpy finished(&search, &DeskReaderSearch::Finished);
        // The reverse text order tries COM7 before COM5, which is why the port signals come in
        // that order.
        search.Start(DeskReaderPortOrder({"COM5", "COM7"}));
        QVERIFY(search.IsRunning());
        QVERIFY(finished.isEmpty()); // nothing happens inside Start
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
        // Finished carries true when a reader was found.
        QCOMPARE(finished[0][0].toBool(), true);
        QCOMPARE(ports.size(), 2);
        QCOMPARE(ports[0][0].toString(), QString("COM7"));
        QCOMPARE(ports[1][0].toString(), QString("COM5"));
        QCOMPARE(desk.requests, (QByteArrayList{"A00B", "A00B", "A00B", "H00B"}));
        QCOMPARE(search.FoundPort(), QString("COM5"));
        // Once the H family is found, polling uses H00F.
        QCOMPARE(search.PollCommand(), QByteArray("H00F"));
        QVERIFY(channel.IsOpen());
#endif
    }

    void searchWithoutAReaderClosesThePort()
    {
        QTemporaryDir dir;
        OpenSettingsStore()->setValue("SerialPorts/COM7", dir.filePath("gone"));
        AuxChannel channel;
        DeskReaderSearch search(channel);
        QSignalSpy finished(&search, &DeskReaderSearch::Finished);
        // A raw path and the unmapped name COMX are tried as well, and none of the three can be
        // opened.
        search.Start({"COM7", dir.filePath("missing"), "COMX"});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
        QCOMPARE(finished[0][0].toBool(), false);
        QVERIFY(!channel.IsOpen());
        // With no reader found there is no poll command.
        QVERIFY(search.PollCommand().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeskReader)
#include "test_desk_reader.moc"
