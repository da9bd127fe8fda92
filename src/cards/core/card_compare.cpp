/*
 * Splits a card table into the cards of a number range, reads the same range from the controller,
 * and sorts each card number into same, different, only in the file or only in the controller.
 * CollectFileCards drops rows that fail the check or lie outside the range, and keeps the last row
 * of a repeated number. ReadControllerCards collects occupied slots through ReadCardRange's
 * callback. CompareCards judges only the numbers WasRead confirms, so a failed or never-asked
 * number leaves its file card counted as not judged. Fields are compared in the encoded form
 * StoredForm gives, and the Describe functions format the results for display.
 */
#include "cards/core/card_compare.h"

#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"

#include <QSet>
#include <algorithm>

namespace doralix::cards {

namespace {

// Column 1 gives fields[0] and column 5 gives fields[4].
const FieldDef &FieldOfColumn(int column)
{
    // The card body holds the fields of columns 1 to 5 in column order.
    return kCardBodyLayout.fields[std::size_t(column - 1)];
}

// A field as the controller stores it; hexadecimal in one case.
QByteArray StoredForm(int column, const CardRecord &card)
{
    // The member is encoded through its own field definition, so two spellings of one value come
    // out alike; hexadecimal text is then upper-cased so that letter case alone never makes two
    // cards differ.
    const FieldDef &def = FieldOfColumn(column);
    const QByteArray bytes = EncodeField(def, card.*def.member);
    return def.kind == FieldKind::Hex ? bytes.toUpper() : bytes;
}

// These overloads let the comparator in WasRead take a plain card number or a failure record on
// either side.
int NumberOfFailure(int cardNo) { return cardNo; }
int NumberOfFailure(const CardReadFailure &failure) { return failure.cardNo; }

int NumberOf(const CardRecord &card)
{
    return ParseNumber(card.cardNo, 0);
}

} // namespace

FileCards CollectFileCards(const CardTable &table, int first, int last, const CardCheckOptions &check)
{
    FileCards file;
    // Bad cards carry 1-based positions, so row i is skipped when position i + 1 is in the set.
    file.badLines = FindBadCards(table, check);
    QSet<int> bad;
    for (const BadCard &card : file.badLines)
        bad.insert(card.position);
    // Holds the row (from 1) that last gave each number, so an earlier row can be reported once a
    // later one repeats it.
    QMap<int, int> lineOfNumber;
    for (int i = 0; i < table.Count(); ++i) {
        if (bad.contains(i + 1))
            continue;
        const CardRecord card = table.Row(i);
        const int cardNo = NumberOf(card);
        // Out-of-range cards are only counted; they are neither kept nor reported by row.
        if (cardNo < first || cardNo > last) {
            ++file.outsideRange;
            continue;
        }
        if (const auto earlier = lineOfNumber.find(cardNo); earlier != lineOfNumber.end())
            file.supersededLines.append(earlier.value());
        lineOfNumber[cardNo] = i + 1;
        file.cards[cardNo] = card;
    }
    // Rows are reported when their number repeats, not in row order: if rows 1 and 4 give one
    // number and rows 2 and 3 another, row 2 is reported before row 1, hence the sort.
    std::sort(file.supersededLines.begin(), file.supersededLines.end());
    return file;
}

bool ControllerCards::WasRead(int cardNo) const
{
    // A number counts only inside first..last, after at least one request, and no further than the
    // last number asked; a number that was asked is still unread when it is among the failures.
    if (cardNo < first || cardNo > last || read.numbersAsked == 0 || cardNo > read.lastCardNo)
        return false;
    // Failures come in ascending card number.
    return !std::binary_search(read.failures.begin(), read.failures.end(), cardNo,
                               [](const auto &a, const auto &b) { return NumberOfFailure(a) < NumberOfFailure(b); });
}

// Failures all lie at or below lastCardNo, so appending the untried tail after them keeps the list
// ascending, which DescribeNumbers needs to merge runs.
QList<int> ControllerCards::UnreadNumbers() const
{
    QList<int> numbers;
    for (const CardReadFailure &failure : read.failures)
        numbers.append(failure.cardNo);
    // With nothing asked, reached is first - 1 and the whole range is listed; a read of 1..10 that
    // stopped at 6 lists its failures, then 7 to 10.
    const int reached = read.numbersAsked == 0 ? first - 1 : read.lastCardNo;
    for (int n = reached + 1; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

ControllerCards ReadControllerCards(int first, int last, TransferMonitor &monitor)
{
    ControllerCards controller;
    controller.first = first;
    controller.last = last;
    // Only occupied slots reach the callback, so an empty slot leaves no entry in cards.
    controller.read = ReadCardRange(first, last, [&](const CardRecord &card, int cardNo) {
        controller.cards.insert(cardNo, card);
    }, monitor);
    return controller;
}

QList<int> DifferingColumns(const CardRecord &inFile, const CardRecord &inController)
{
    QList<int> columns;
    // The returned columns keep the order of kComparedColumns.
    for (int column : kComparedColumns)
        if (StoredForm(column, inFile) != StoredForm(column, inController))
            columns.append(column);
    return columns;
}

CardComparison CompareCards(const FileCards &file, const ControllerCards &controller)
{
    CardComparison result;
    result.first = controller.first;
    result.last = controller.last;
    result.unread = controller.UnreadNumbers();
    result.readFailures = controller.read.failures;
    result.cancelled = controller.read.cancelled;
    // QMap iterates in ascending key order, so onlyInFile and different stay ascending.
    for (auto it = file.cards.begin(); it != file.cards.end(); ++it) {
        if (!controller.WasRead(it.key())) {
            ++result.fileCardsNotJudged;
            continue;
        }
        // A number that was read but has no controller card was an empty slot, so the file's card
        // exists only in the file.
        const auto held = controller.cards.find(it.key());
        if (held == controller.cards.end()) {
            result.onlyInFile.append(it.value());
            continue;
        }
        QList<int> columns = DifferingColumns(it.value(), held.value());
        if (columns.isEmpty())
            ++result.same;
        else
            result.different.append(CardDifference{it.value(), held.value(), std::move(columns)});
    }
    // Every controller card comes from a number that was read, so no WasRead check is needed here.
    for (auto it = controller.cards.begin(); it != controller.cards.end(); ++it)
        if (!file.cards.contains(it.key()))
            result.onlyInController.append(it.value());
    return result;
}

QString StoredFieldText(int column, const CardRecord &card)
{
    return QString::fromLatin1(StoredForm(column, card));
}

QString ComparedFieldName(int column)
{
    return QString::fromLatin1(FieldOfColumn(column).name);
}

QString DescribeComparedCard(const CardRecord &card)
{
    // The number, then each compared field in stored form, separated by single spaces.
    QString text = CardNumberDisplay(NumberOf(card));
    for (int column : kComparedColumns)
        text += u' ' + StoredFieldText(column, card);
    return text;
}

QString DescribeDifference(const CardDifference &difference)
{
    QStringList fields;
    for (int column : difference.columns)
        fields << ComparedFieldName(column) + QStringLiteral(": ") + StoredFieldText(column, difference.inFile)
                      + QStringLiteral(" in the file, ") + StoredFieldText(column, difference.inController)
                      + QStringLiteral(" in the controller");
    // The number first, then one part per differing column, joined by semicolons.
    return CardNumberDisplay(NumberOf(difference.inFile)) + u' ' + fields.join(QStringLiteral("; "));
}

QString DescribeNumbers(const QList<int> &numbers)
{
    QStringList parts;
    // Groups runs of consecutive numbers: for 4, 7, 8, 9 the inner loop stops j at each break,
    // giving "0004" and "0007-0009"; a repeated or lower number starts a new part.
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i + 1;
        while (j < numbers.size() && numbers[j] == numbers[j - 1] + 1)
            ++j;
        QString part = CardNumberDisplay(numbers[i]);
        if (j - i > 1)
            part += u'-' + CardNumberDisplay(numbers[j - 1]);
        parts << part;
        i = j;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace doralix::cards
