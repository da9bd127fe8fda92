#pragma once
// The rows of the timer and time zone lists: "[" + two-digit number + "] "
// followed by the record's data in two-character fields with a separator
// between each two ("[07] 08:30~17:45", "[12] 05,31,00").

#include "parameters/core/list_write.h"

#include <QString>
#include <QStringView>

namespace doralix::parameters {

// The row of record `number`; `separators` holds one character per gap
// between the fields, so the data has separators.size() + 1 fields.
QString BracketRowText(int number, const QByteArray &data, QStringView separators);
// The number and data a row holds, or nothing when the row is not exactly
// as long as a row of `fieldCount` fields. A number that is not two digits
// reads as -1, which no record has.
std::optional<ListRecord> BracketRowRecord(const QString &row, int fieldCount);
// Rows of records firstNumber..lastNumber, each with `data`.
QStringList BracketRows(const records::RecordShape &shape, const QByteArray &data, QStringView separators);

} // namespace doralix::parameters
