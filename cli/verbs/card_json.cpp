/*
 * Builds the --json documents of cards read and cards diff. CardObject turns a record into an
 * object of text fields by walking the member pointers in kCardColumns in step with the names in
 * kCardFields. The two document builders combine such objects with counts, flags and number lists
 * taken from the read outcome or the comparison.
 */
#include "cli/verbs/card_json.h"

#include "cli/json_output.h"

#include <QJsonArray>

namespace doralix::cli {

namespace {

using namespace doralix::cards;

// The field names of a card, one per grid column (card number .. show text).
constexpr const char *kCardFields[kCardColumnCount] = {"cardNo", "cardId", "appNo", "type", "pin", "apb", "showText"};

QJsonArray Numbers(const QList<int> &numbers)
{
    return JsonArrayOf(numbers, [](int n) { return QJsonValue(n); });
}

QJsonArray Cards(const QList<CardRecord> &cards)
{
    return JsonArrayOf(cards, &CardObject);
}

QJsonObject DifferenceObject(const CardDifference &difference)
{
    // Each differing column index maps to its field name, so column 4 lists "pin"; the card number
    // is taken from the controller's record.
    return {{"cardNo", difference.inController.cardNo},
            {"fields", JsonArrayOf(difference.columns, [](int column) { return QJsonValue(kCardFields[column]); })},
            {"inFile", CardObject(difference.inFile)},
            {"inController", CardObject(difference.inController)}};
}

QJsonObject BadLineObject(const BadCard &bad)
{
    return {{"line", bad.position}, {"cardNo", bad.cardNo}, {"problems", QJsonArray::fromStringList(bad.reasons)}};
}

} // namespace

QJsonObject CardObject(const CardRecord &card)
{
    QJsonObject object;
    for (int column = 0; column < kCardColumnCount; ++column)
        object.insert(QLatin1String(kCardFields[column]), card.*kCardColumns[column]);
    return object;
}

QJsonObject CardsReadDocument(int first, int last, const ReadOutcome &read, const CardTable &table,
                              const QString &file)
{
    QJsonArray cards;
    for (int row = 0; row < table.Count(); ++row)
        cards.append(CardObject(table.Row(row)));
    QList<int> unread;
    // Only the card numbers of failed reads are kept; the failure details are dropped.
    for (const CardReadFailure &failure : read.failures)
        unread << failure.cardNo;
    QJsonObject document{{"first", first},        {"last", last},           {"cardsFound", read.cardsFound},
                         {"complete", read.Complete()}, {"unread", Numbers(unread)}, {"cards", cards}};
    // The "file" field appears only when cards were written to a file, not when they were printed.
    if (!file.isEmpty())
        document.insert(QLatin1String("file"), file);
    return document;
}

QJsonObject CardsDiffDocument(const FileCards &file, const CardComparison &c)
{
    return {{"first", c.first},
            {"last", c.last},
            {"equal", c.Equal()},
            {"complete", c.Complete()},
            {"same", c.same},
            {"onlyInFile", Cards(c.onlyInFile)},
            {"onlyInController", Cards(c.onlyInController)},
            {"different", JsonArrayOf(c.different, &DifferenceObject)},
            {"unread", Numbers(c.unread)},
            {"badLines", JsonArrayOf(file.badLines, &BadLineObject)}};
}

} // namespace doralix::cli
