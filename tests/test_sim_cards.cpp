// The virtual controller's card commands, request text in, reply text out:
// writes read back, batches, delete all and delete one, enrolment with a card
// held at the reader, the card-ID length item, refusals of malformed records,
// and the card database's state file round trip.

#include "cards/records/card_wire.h"
#include "sim/cards/card_store.h"
#include "sim/virtual_controller.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace doralix;
using namespace doralix::sim;

namespace {
// The data of an empty slot's read reply: cards::kReadReplyLength '0' characters, expected
// straight after "0001HB".
const QByteArray kEmptySlot(cards::kReadReplyLength, '0');
// Builds the controller's refusal of a card command: the address "0001", the two command letters,
// byte 0x0E, then the refusal letter; Refusal("AF", 'C') gives "0001AF\x0EC". In the tables below,
// 'B' goes with text of the wrong shape and 'C' with card numbers or values out of range.
QByteArray Refusal(const char *letters, char letter) { return QByteArray("0001") + letters + '\x0E' + letter; }
} // namespace

// Each test function gets a fresh VirtualController from init(), so no card written by one test is
// seen by the next.
class TestSimCards : public QObject
{
    Q_OBJECT
private:
    // Replaced in init() before every test function.
    std::unique_ptr<VirtualController> m_controller;

    // Dereferences without a check; init() has already verified that the store exists.
    CardStore &Cards() { return *m_controller->Cards(); }
    // The reply text to "0001" + `text`, or "(silent)".
    QByteArray Ask(const QByteArray &text) { return m_controller->HandleRequest("0001" + text).value_or("(silent)"); }

private slots:
    // QVERIFY here fails the test function that follows, so no test runs against a controller
    // without a card store.
    void init()
    {
        m_controller = std::make_unique<VirtualController>();
        QVERIFY(m_controller->Cards());
    }

    // Each row has a write request, the read request for the same card, and the data expected
    // after "0001HB". The card number takes the width left before the 24-character card data: four
    // digits ("0012"), five ("12345") or seven ("0010000", "0100000"). Reads in these rows use
    // four or seven digits. The lower-case row shows that the ID is stored in upper case.
    void writeThenRead_data()
    {
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("card");
        QTest::newRow("HA four digits") << QByteArray("HA0012000000000000ABCD01012341") << QByteArray("HB0012")
                                        << QByteArray("000000000000ABCD01012341");
        QTest::newRow("HA seven digits") << QByteArray("HA0010000FEDCBA987654321064112XX0") << QByteArray("HB0010000")
                                         << QByteArray("FEDCBA987654321064112XX0");
        QTest::newRow("HA five digits from a card file") << QByteArray("HA123450000000000000001010XXXX0") << QByteArray("HB0012345")
                                                         << QByteArray("0000000000000001010XXXX0");
        QTest::newRow("HA lower-case ID") << QByteArray("HA0001000000000000abcd010XXXX0") << QByteArray("HB0001")
                                          << QByteArray("000000000000ABCD010XXXX0");
        QTest::newRow("HP") << QByteArray("HP0000007000000000000ABCD99912341") << QByteArray("HB0007")
                            << QByteArray("000000000000ABCD99912341");
        QTest::newRow("card 100000") << QByteArray("HP0100000000000000000000101012341") << QByteArray("HB0100000")
                                     << QByteArray("000000000000000101012341");
    }
    // A write is acknowledged with the address and its two letters only, and each row leaves
    // exactly one card in the store.
    void writeThenRead()
    {
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, card);
        QCOMPARE(Ask(write), "0001" + write.left(2));
        QCOMPARE(Ask(read), "0001HB" + card);
        QCOMPARE(Cards().Count(), 1);
    }

    void emptySlotReadsAllZero()
    {
        // A slot that was never written reads back as kEmptySlot, not as a refusal.
        QCOMPARE(Ask("HB0005"), "0001HB" + kEmptySlot);
        // An all-zero ID empties a slot.
        Ask("HA0005000000000000ABCD010XXXX0");
        QCOMPARE(Ask("HA00050000000000000000010XXXX0"), QByteArray("0001HA"));
        QCOMPARE(Ask("HB0005"), "0001HB" + kEmptySlot);
        // A count of 0 shows that the zero-ID write removed the card instead of storing an empty
        // one.
        QCOMPARE(Cards().Count(), 0);
    }

    // Sends 45 cards in the batches cards::BuildBatches makes, each batch's HP card part before
    // its HQ show-text part, then reads every card back field by field.
    void batchesWithShowTexts()
    {
        QList<cards::CardRecord> sent;
        for (int i = 1; i <= 45; ++i)
            sent.append({QString::number(i * 3), QString::number(0xA000 + i, 16), QString::number(i % 64 + 1), "0",
                         QString::number(i), QString::number(i % 2), QString("Door %1").arg(i)});
        for (const cards::CardBatch &batch : cards::BuildBatches(sent)) {
            QCOMPARE(Ask("HP" + batch.cards), QByteArray("0001HP"));
            QCOMPARE(Ask("HQ" + batch.texts), QByteArray("0001HQ"));
        }
        QCOMPARE(Cards().Count(), 45);
        for (const cards::CardRecord &card : sent) {
            const int cardNo = card.cardNo.toInt();
            const QByteArray reply = Ask("HB" + cards::CardNumberText(cardNo));
            // mid(6) strips the "0001HB" echo before decoding.
            const auto read = cards::DecodeReadReply(cardNo, reply.mid(6));
            QVERIFY(read);
            // IDs are compared as hex numbers because the read reply carries a zero-padded,
            // upper-case ID while the sent ID is short and lower-case.
            QCOMPARE(read->cardId.toInt(nullptr, 16), card.cardId.toInt(nullptr, 16));
            QCOMPARE(read->appNo.toInt(), card.appNo.toInt());
            // A short PIN reads back padded with 'X' to four characters: card 21 sent "21" and
            // reads "21XX".
            QCOMPARE(read->pin, card.pin + QString(4 - card.pin.size(), 'X'));
            QCOMPARE(read->apb, card.apb);
            // The stored show text keeps its padding, so it is trimmed before comparing.
            QCOMPARE(Cards().ShowText(cardNo).trimmed(), card.showText.toLatin1());
        }
        // A show text for an empty slot is not kept.
        QCOMPARE(Ask("HQ0000002Nobody          "), QByteArray("0001HQ"));
        // Card 2 is not a multiple of 3, so its slot was empty, and the count stays at 45.
        QCOMPARE(Cards().Count(), 45);
    }

    void deleteAllAndDeleteOne()
    {
        Ask("HA0001000000000000000A010XXXX0");
        Ask("HA0002000000000000000B010XXXX0");
        Ask("HA0003000000000000000C010XXXX0");
        // HJ deletes one card by number; its neighbours stay, as the read of card 3 shows.
        QCOMPARE(Ask("HJ0002"), QByteArray("0001HJ"));
        QCOMPARE(Ask("HB0002"), "0001HB" + kEmptySlot);
        QCOMPARE(Ask("HB0003"), QByteArray("0001HB000000000000000C010XXXX0"));
        // Deleting an empty slot is still acknowledged and not refused.
        QCOMPARE(Ask("HJ0002"), QByteArray("0001HJ")); // already empty
        QCOMPARE(Cards().Count(), 2);
        // HK takes no data and empties the whole store.
        QCOMPARE(Ask("HK"), QByteArray("0001HK"));
        QCOMPARE(Cards().Count(), 0);
        QCOMPARE(Ask("HB0001"), "0001HB" + kEmptySlot);
        QCOMPARE(Ask("HB0003"), "0001HB" + kEmptySlot);
    }

    // Card 6 is stored first so that enrolment has to step over a taken slot. HM starts enrolment
    // at a slot, PresentCard stands for a card held at the reader, and HN reports the latest
    // learnt card as a four-digit slot followed by a 16-character ID.
    void enrolment()
    {
        Ask("HA0006000000000000FFFF010XXXX0");
        // With nothing learnt, HN answers with no data rather than being refused.
        QCOMPARE(Ask("HN"), QByteArray("0001HN")); // nothing learnt yet
        QVERIFY(!Cards().PresentCard("1234")); // not enrolling: not learnt
        QCOMPARE(Ask("HM0005"), QByteArray("0001HM"));
        QVERIFY(Cards().PresentCard("1234"));
        // The learnt ID is zero-padded to 16 characters: "1234" becomes "0000000000001234".
        QCOMPARE(Ask("HN"), QByteArray("0001HN00050000000000001234"));
        // Slot 6 is taken, so the next card goes to 7; a known card keeps its slot.
        QVERIFY(Cards().PresentCard("ABCDEF01"));
        QCOMPARE(Ask("HN"), QByteArray("0001HN000700000000ABCDEF01"));
        QVERIFY(Cards().PresentCard("FFFF"));
        QCOMPARE(Ask("HN"), QByteArray("0001HN0006000000000000FFFF"));
        // A non-hex ID is refused even while enrolling.
        QVERIFY(!Cards().PresentCard("not hex"));
        // The learnt card is stored with the same trailing fields that a plain HA write of
        // "010XXXX0" gives.
        QCOMPARE(Ask("HB0007"), QByteArray("0001HB00000000ABCDEF01010XXXX0"));
        // HM without a number ends enrolment, so the next presented card is refused.
        QCOMPARE(Ask("HM"), QByteArray("0001HM"));
        QVERIFY(!Cards().PresentCard("5555"));
        // Three cards: 5 and 7 were learnt, and 6 was written at the start.
        QCOMPARE(Cards().Count(), 3);
        // "0000": the controller picks the lowest empty slot.
        QCOMPARE(Ask("HM0000"), QByteArray("0001HM"));
        // Starting enrolment again clears the last learnt result, so HN answers with no data.
        QCOMPARE(Ask("HN"), QByteArray("0001HN"));
        QVERIFY(Cards().PresentCard("5555"));
        QCOMPARE(Ask("HN"), QByteArray("0001HN00010000000000005555"));
    }

    // Item 72 reads 0 until a write sets it. It accepts only the values 0 and 1: a 2 is refused
    // with 'C', and two digits are refused with 'B'. Neither refusal changes the value, and
    // stateRoundTrip shows that this value is the store's CardIdBits().
    void cardIdLength()
    {
        QCOMPARE(Ask("AF72"), QByteArray("0001AF0"));
        QCOMPARE(Ask("AF721"), QByteArray("0001AF"));
        QCOMPARE(Ask("AF72"), QByteArray("0001AF1"));
        QCOMPARE(Ask("AF722"), Refusal("AF", 'C'));
        QCOMPARE(Ask("AF7201"), Refusal("AF", 'B'));
        QCOMPARE(Ask("AF72"), QByteArray("0001AF1"));
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<char>("letter");
        // No card number at all: only the 24 characters of card data follow "HA".
        QTest::newRow("HA too short") << QByteArray("HA000000000000ABCD010XXXX0") << 'B';
        QTest::newRow("HA ID not hex") << QByteArray("HA0012000000000000ABCG010XXXX0") << 'B';
        QTest::newRow("HA PIN") << QByteArray("HA0012000000000000ABCD0101Y340") << 'B';
        QTest::newRow("HA card 0") << QByteArray("HA00000000000000000001010XXXX0") << 'C';
        // Card 100000 is accepted in writeThenRead, so 100001 is the first number out of range.
        QTest::newRow("HA card 100001") << QByteArray("HA0100001000000000000ABCD010XXXX0") << 'C';
        QTest::newRow("HB letters") << QByteArray("HB00A2") << 'B';
        QTest::newRow("HB no number") << QByteArray("HB") << 'B';
        QTest::newRow("HB card 0") << QByteArray("HB0000") << 'C';
        QTest::newRow("HP short") << QByteArray("HP0000007000000000000ABCD010XXXX") << 'B';
        // The first record is valid. Only the second has card 0, yet the whole request is refused,
        // and the count check below shows that the first card was not kept.
        QTest::newRow("HP card 0 in second record") << QByteArray("HP0000007000000000000ABCD010XXXX00000000000000000000ABCD010XXXX0") << 'C';
        QTest::newRow("HQ short") << QByteArray("HQ0000007Door") << 'B';
        QTest::newRow("HK with data") << QByteArray("HK1") << 'B';
        QTest::newRow("HM two digits") << QByteArray("HM12") << 'B';
        QTest::newRow("HN with data") << QByteArray("HN1") << 'B';
        QTest::newRow("HJ letters") << QByteArray("HJabcd") << 'B';
        QTest::newRow("HJ card 0") << QByteArray("HJ0000") << 'C';
    }
    // After each refusal, the store must still be empty. Slot 7 is the card number in the HP rows,
    // so its read checks that no part of the request was stored.
    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(char, letter);
        QCOMPARE(Ask(request), Refusal(request.left(2).constData(), letter));
        // A refused request changes nothing.
        QCOMPARE(Cards().Count(), 0);
        QCOMPARE(Ask("HB0007"), "0001HB" + kEmptySlot);
    }

    void stateRoundTrip()
    {
        // `filled` is taken before the HQ and AF writes, so it can later be compared with a fresh
        // fill from the same seed.
        Cards().FillRandom(50, 7);
        const QJsonObject filled = Cards().ToJson();
        // The text sticks only if slot 3 holds a card (batchesWithShowTexts shows that a text for
        // an empty slot is dropped), so this also checks that the fill put a card there.
        Ask("HQ0000003Front door, left");
        // Sets the card-ID length item to 1, which the restored store must report as CardIdBits().
        Ask("AF721");
        const QJsonObject json = Cards().ToJson();
        CardStore restored;
        restored.FromJson(json);
        QCOMPARE(restored.Count(), 50);
        QCOMPARE(restored.CardIdBits(), 1);
        // Compares Get() slot by slot instead of only the counts, so IDs and other fields must
        // also survive the JSON round trip.
        for (int cardNo = 1; cardNo <= 51; ++cardNo) {
            QCOMPARE(restored.Get(cardNo), Cards().Get(cardNo));
        }
        QCOMPARE(restored.ShowText(3), QByteArray("Front door, left"));
        // The same seed gives the same cards.
        CardStore again;
        again.FillRandom(50, 7);
        QCOMPARE(again.ToJson(), filled);
    }

    void fullDatabaseHasDistinctIds()
    {
        // Asking for more cards than kCapacity fills the store to exactly kCapacity.
        Cards().FillRandom(CardStore::kCapacity + 5, 99);
        QCOMPARE(Cards().Count(), CardStore::kCapacity);
        QSet<QString> ids;
        for (int cardNo = 1; cardNo <= CardStore::kCapacity; ++cardNo)
            ids.insert(Cards().Get(cardNo)->cardId);
        QCOMPARE(ids.size(), CardStore::kCapacity);
        // FirstFree() returns 0 when no slot is empty.
        QCOMPARE(Cards().FirstFree(), 0);
        // The read of card 100000 still has the full reply length.
        QCOMPARE(Ask("HB0100000").size(), 6 + cards::kReadReplyLength);
    }
};

// The GUI-less Qt Test main runs the slots in order. The .moc include is needed because Q_OBJECT
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSimCards)
#include "test_sim_cards.moc"
