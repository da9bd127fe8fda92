/*
 * Implements the pre-send card check. Each field of a card goes through FieldTextProblem with its
 * field definition, and the non-empty reasons are collected. The two card file entry points first
 * turn a line into a card and then check it. The remaining functions build the text that reports
 * refused cards by line or by row.
 */
#include "cards/records/card_check.h"

#include "cards/records/card_file_line.h"
#include "cards/records/record_layout.h"

namespace doralix::cards {

namespace {

constexpr int kSentFieldCount = 6; // card number, ID, AppNo, Type, PIN, APB

bool IsBlank(const CardRecord &card)
{
    // A row counts as empty only when it equals a default-built record in every field, show text
    // included.
    return card == CardRecord{};
}

void AddProblem(QStringList &problems, const FieldDef &def, const QString &text, QStringEncoder *encoder = nullptr)
{
    const QString problem = FieldTextProblem(def, text, encoder);
    if (!problem.isEmpty())
        problems << problem;
}

} // namespace

QStringList CardProblems(const CardRecord &card, const CardCheckOptions &options)
{
    if (IsBlank(card))
        return {QStringLiteral("empty row: no card number and no card ID")};
    QStringList problems;
    AddProblem(problems, kCardNumberField, card.cardNo);
    for (const FieldDef &def : kCardBodyLayout.fields)
        AddProblem(problems, def, card.*def.member);
    if (options.showText)
        AddProblem(problems, kShowTextField, card.showText, options.textEncoder);
    return problems;
}

QStringList CardFileLineSendProblems(const QString &line)
{
    const QStringList fields = SplitCardFileLine(line);
    if (fields.size() < kSentFieldCount)
        return {QStringLiteral("%1 fields, %2 needed (card number, card ID, AppNo, Type, PIN, APB)")
                    .arg(fields.size())
                    .arg(kSentFieldCount)};
    // The show text is left empty and the options stay at their defaults, so the show text is
    // never checked on this path.
    return CardProblems(CardRecord{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}});
}

QStringList CardFileLineProblems(const QString &line, const CardCheckOptions &options)
{
    const auto card = ParseCardFileLine(line);
    if (!card)
        return {QStringLiteral("not a card: a card number and a card ID are needed")};
    return CardProblems(*card, options);
}

QString DescribeBadCard(const BadCard &bad, const QString &unit)
{
    return unit + u' ' + QString::number(bad.position) + QStringLiteral(": ") + bad.reasons.join(QStringLiteral("; "));
}

QString DescribeBadCards(const QList<BadCard> &bad, const QString &unit, int limit)
{
    QStringList lines;
    for (qsizetype i = 0; i < bad.size() && i < limit; ++i)
        lines << DescribeBadCard(bad[i], unit);
    // With 12 bad cards and a limit of 10, the text ends with "... and 2 more". A limit of 0 lists
    // no card and reports the whole count as more.
    if (bad.size() > limit)
        lines << QStringLiteral("... and %1 more").arg(bad.size() - limit);
    return lines.join(u'\n');
}

} // namespace doralix::cards
