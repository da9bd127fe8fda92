#pragma once
// Comparing a set of cards (a card file, or the card grid) with the cards a
// controller holds over a range of card numbers: which cards are only in the
// file, only in the controller, stored differently (and in which fields),
// and the same. Shared by doralix-cli cards diff/sync and the card window.
//
// Only what the controller gives back when a card is read is compared: the
// card ID, AppNo, Type, PIN and APB, each in the form the controller stores
// it (so "1" in a file equals "01" from the controller, a short card ID
// equals its zero-filled form, hexadecimal in either case). The show text
// is written but never read back, so it is not compared: otherwise every
// card with a show text would look different.

#include "cards/core/card_reading.h"
#include "cards/core/card_table.h"
#include "cards/core/card_writing.h"
#include "cards/records/card_check.h"

#include <QList>
#include <QMap>

namespace doralix::cards {

class TransferMonitor;

// The grid columns that are compared: card ID, AppNo, Type, PIN, APB.
inline constexpr int kComparedColumns[] = {1, 2, 3, 4, 5};

// The cards of a file or of the grid that fall into a number range.
struct FileCards
{
    QMap<int, CardRecord> cards; // by card number; a number given twice: its last line counts, as a write leaves it
    QList<BadCard> badLines;     // lines (rows) that give no card or fail the check: not compared
    QList<int> supersededLines;  // lines whose card number a later line gives again
    int outsideRange = 0;        // good cards whose number is outside the range
};

// The cards of `table` (one row per file line, as AppendCardFileLines gives
// them, or the grid's rows) whose numbers lie in first..last; every row is
// checked as a write would check it (`check`).
FileCards CollectFileCards(const CardTable &table, int first, int last, const CardCheckOptions &check = {});

// What a controller holds over a range, and how far the read came.
struct ControllerCards
{
    int first = 1;
    int last = 0;
    QMap<int, CardRecord> cards; // occupied slots, fields as the controller returned them
    ReadOutcome read;

    // Whether card number `n` of the range was read (occupied or empty).
    bool WasRead(int cardNo) const;
    // The numbers of the range that were not read: failures, and after a
    // cancel the numbers never asked for.
    QList<int> UnreadNumbers() const;
};

// Reads first..last (ReadCardRange); the link must be open.
ControllerCards ReadControllerCards(int first, int last, TransferMonitor &monitor);

// One card number whose card is stored differently.
struct CardDifference
{
    CardRecord inFile;
    CardRecord inController;
    QList<int> columns; // the differing grid columns (kComparedColumns)

    friend bool operator==(const CardDifference &, const CardDifference &) = default;
};

struct CardComparison
{
    int first = 1;
    int last = 0;
    QList<CardRecord> onlyInFile;       // ascending card number
    QList<CardRecord> onlyInController; // ascending card number
    QList<CardDifference> different;    // ascending card number
    int same = 0;
    // Numbers not read: never counted as "only in the file", so a card of
    // the file there is neither added nor judged.
    QList<int> unread;
    QList<CardReadFailure> readFailures;
    bool cancelled = false;
    int fileCardsNotJudged = 0; // cards of the file whose number was not read

    // Every number of the range was read.
    bool Complete() const { return unread.isEmpty() && !cancelled; }
    // Complete, and the controller holds exactly the file's cards over the range.
    bool Equal() const { return Complete() && onlyInFile.isEmpty() && onlyInController.isEmpty() && different.isEmpty(); }
};

// The grid columns of the compared fields in which `inFile` and
// `inController` differ, each field in the form the controller stores it.
QList<int> DifferingColumns(const CardRecord &inFile, const CardRecord &inController);

// Compares the file's cards with what was read of the controller.
CardComparison CompareCards(const FileCards &file, const ControllerCards &controller);

// A compared field of `card` as the controller stores it ("01", "XXXX").
QString StoredFieldText(int column, const CardRecord &card);
// The name of a compared column ("card ID", "AppNo", "Type", "PIN", "APB").
QString ComparedFieldName(int column);
// A card's compared fields as the controller stores them:
// "0005 00000000DEADBEEF 01 0 XXXX 0".
QString DescribeComparedCard(const CardRecord &card);
// "0003 AppNo: 01 in the file, 02 in the controller; PIN: ..."
QString DescribeDifference(const CardDifference &difference);
// The numbers as ranges: "0004, 0007-0012".
QString DescribeNumbers(const QList<int> &numbers);

} // namespace doralix::cards
