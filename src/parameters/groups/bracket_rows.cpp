/*
 * Formats and parses list rows made of "[nn] " followed by two-character fields joined by single
 * separators. BracketRowText builds a row from record data, BracketRowRecord takes one apart by
 * fixed positions, and BracketRows repeats one data text over a shape's number range.
 */
#include "parameters/groups/bracket_rows.h"

#include "parameters/core/field_layout.h"

#include <QStringList>

namespace doralix::parameters {

namespace {

constexpr int kFieldWidth = 2;
constexpr int kPrefixLength = 5; // "[nn] "

// The prefix, then each field plus a separator, less the last separator that is not there. For
// example, 3 fields give 5 + 3 * 3 - 1 = 13 characters, as in "[12] 05,31,00".
int RowLength(int fieldCount) { return kPrefixLength + fieldCount * (kFieldWidth + 1) - 1; }

} // namespace

QString BracketRowText(int number, const QByteArray &data, QStringView separators)
{
    // Numbers below 10 are zero-padded; numbers above 99 make the prefix longer than
    // kPrefixLength.
    QString row = QStringLiteral("[%1] ").arg(number, 2, 10, QLatin1Char('0'));
    for (qsizetype field = 0; field <= separators.size(); ++field) {
        if (field > 0)
            row += separators[field - 1];
        // Data shorter than the fields gives short or empty fields, because mid stops at the end.
        row += QString::fromLatin1(data.mid(field * kFieldWidth, kFieldWidth));
    }
    return row;
}

std::optional<ListRecord> BracketRowRecord(const QString &row, int fieldCount)
{
    // Only the length is checked; the separator characters are skipped, not compared.
    if (row.size() != RowLength(fieldCount))
        return std::nullopt;
    ListRecord record;
    // Characters 1 and 2 are the number; DecimalOr gives -1 when they are not one.
    record.number = DecimalOr(row.mid(1, kFieldWidth).toLatin1(), -1);
    for (int field = 0; field < fieldCount; ++field)
        record.data += row.mid(kPrefixLength + field * (kFieldWidth + 1), kFieldWidth).toLatin1();
    return record;
}

QStringList BracketRows(const records::RecordShape &shape, const QByteArray &data, QStringView separators)
{
    QStringList rows;
    for (int number = shape.firstNumber; number <= shape.lastNumber; ++number)
        rows.append(BracketRowText(number, data, separators));
    return rows;
}

} // namespace doralix::parameters
