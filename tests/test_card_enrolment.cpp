// The rules of the enrolment commands without a controller: how the card
// number box becomes the four digits a command carries, and which poll
// replies stand for a learnt card.

#include "cards/core/card_enrolment.h"

#include <QTest>

using namespace doralix::cards;

// Each `_data` slot fills a row table, and the slot of the same name without `_data` runs once per
// row, fetching that row's columns by name and type.
class TestCardEnrolment : public QObject
{
    Q_OBJECT
private slots:
    // The rows pair the number box's text with the four digits expected. Short numbers gain
    // leading zeros ("7" gives "0007") and surrounding blanks are dropped. Text that is not a
    // whole number in 0..9999 becomes "0001", including letters, empty text, negatives and 10000.
    void cardNumberNormalisation_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("sent");
        QTest::newRow("short number") << "7" << "0007";
        QTest::newRow("four digits") << "1234" << "1234";
        QTest::newRow("leading zeros") << "0042" << "0042";
        QTest::newRow("zero stays: the controller chooses") << "0000" << "0000";
        QTest::newRow("letters") << "ab" << "0001";
        QTest::newRow("digits then letters") << "12x" << "0001";
        QTest::newRow("empty") << "" << "0001";
        QTest::newRow("negative") << "-5" << "0001";
        QTest::newRow("above 9999") << "10000" << "0001";
        QTest::newRow("blanks around") << " 12 " << "0012";
    }
    void cardNumberNormalisation()
    {
        QFETCH(QString, box);
        QFETCH(QString, sent);
        QCOMPARE(NormaliseEnrolmentCardNo(box), sent);
    }

    // The rows pair a poll reply with the card expected. A card is four decimal digits followed by
    // 16 hexadecimal digits of either case. Characters after the 20th are dropped, as the
    // 22-character row shows. A shorter reply, a blank, or any other character means no card.
    void pollReply_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isCard");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("cardId");
        QTest::newRow("good") << QByteArray("0021000000000000CAFE") << true << "0021" << "000000000000CAFE";
        QTest::newRow("lower-case ID") << QByteArray("0005abcdef0123456789") << true << "0005" << "abcdef0123456789";
        QTest::newRow("longer: the rest is ignored") << QByteArray("0003000000000000BEEF99") << true << "0003"
                                                     << "000000000000BEEF";
        QTest::newRow("nothing learnt yet") << QByteArray() << false << "" << "";
        QTest::newRow("19 characters") << QByteArray("0021000000000000CAF") << false << "" << "";
        QTest::newRow("ID not hexadecimal") << QByteArray("0021000000000000CAFG") << false << "" << "";
        QTest::newRow("ID with a blank") << QByteArray("0021 00000000000CAFE") << false << "" << "";
        QTest::newRow("number with a letter") << QByteArray("00A1000000000000CAFE") << false << "" << "";
        QTest::newRow("number of two digits and blanks") << QByteArray("  21000000000000CAFE") << false << "" << "";
    }
    void pollReply()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, isCard);
        QFETCH(QString, cardNo);
        QFETCH(QString, cardId);
        // An empty optional means the reply holds no learnt card. The fields are compared only
        // when a card is present, so rejected rows carry empty strings that are never checked.
        const auto card = ParseEnrolmentPoll(data);
        QCOMPARE(card.has_value(), isCard);
        if (card) {
            QCOMPARE(card->cardNo, cardNo);
            QCOMPARE(card->cardId, cardId);
        }
    }
};

// QTEST_GUILESS_MAIN runs the slots in order under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCardEnrolment)
#include "test_card_enrolment.moc"
