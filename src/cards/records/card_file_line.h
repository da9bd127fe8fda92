#pragma once
// One line of a card file: the seven grid cells joined by commas. Reading
// cuts a line into fields by the card file's splitting rule (blanks and
// control characters separate fields too; double quotes group a field).

#include "cards/records/card_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::cards {

// Fields of `line`: surrounding characters with codes 1 to 32 removed, then
// cut at commas and at such characters; a field that starts with a double
// quote runs to the matching quote, a doubled quote standing for one.
QStringList SplitCardFileLine(const QString &line);

// The grid row a line gives when the card file is read: defaults AppNo "01",
// Type "1", PIN empty, APB "0"; the card number exactly as written; the card
// ID filled with "0" to 16 characters (a longer one is kept whole, not cut);
// every field without surrounding blanks.
// nullopt when the line has fewer than two fields (an empty grid row).
std::optional<CardRecord> ParseCardFileLine(const QString &line);

// The line "Write to file" writes for a grid row: the seven cells as they are,
// joined by ",". A cell the splitting rule would break apart (a blank, a
// control character, a comma or a double quote in it) is written in double
// quotes with its quotes doubled; every other cell is written unchanged.
QString FormatCardFileLine(const CardRecord &card);

// The HA data a card file line is sent with when a file goes straight to the
// controller: fields 1 to 6, the card number with at least four digits.
// nullopt for a line that fails CardFileLineSendProblems (not sent).
std::optional<QByteArray> CardFileLineWriteRecord(const QString &line);

// The card number field as a number for the presence map: 1 when not a number.
int CardFileCardNumber(const QString &field);

} // namespace doralix::cards
