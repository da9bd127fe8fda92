#pragma once
// The --json documents of the card sub-commands: the cards a read found and
// a card file compared with the controller. A card is an object of its seven
// fields as text, exactly as a card file holds them (the card number "0005"
// keeps its zeros, a PIN may be "XXXX"); lists of card numbers that name no
// card (those not read) are numbers.

#include "cards/core/card_compare.h"
#include "cards/core/card_reading.h"
#include "cards/core/card_table.h"

#include <QJsonObject>

namespace doralix::cli {

QJsonObject CardObject(const cards::CardRecord &card);

// Cards first..last read into `table`; `file` is the card file written, if any.
QJsonObject CardsReadDocument(int first, int last, const cards::ReadOutcome &read, const cards::CardTable &table,
                              const QString &file);

// A card file's cards (`file`) compared with the controller's over first..last.
QJsonObject CardsDiffDocument(const cards::FileCards &file, const cards::CardComparison &comparison);

} // namespace doralix::cli
