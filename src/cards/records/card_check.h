#pragma once
// The one check a card passes before anything of it is sent to the
// controller, whoever sends it (the card window's "Write to device" and
// WriteCardFileToDevice, doralix-cli cards write): every field against its
// field definition (record_layout.h). A value the controller cannot hold is
// refused with a reason, never cut or reduced to another value; a card that
// fails the check is never sent, so it cannot end a write or cost the good
// cards of its batch.

#include "cards/records/card_record.h"

#include <QList>
#include <QString>
#include <QStringList>

class QStringEncoder;

namespace doralix::cards {

struct CardCheckOptions
{
    bool showText = false;                 // the show text goes to the controller (HQ) and is checked too
    QStringEncoder *textEncoder = nullptr; // the show text's code page (Latin-1 when null)
};

// What is wrong with `card` as a card to send: one reason per bad field, in
// column order; empty when the card can be sent. Card number: decimal digits,
// 1 .. 100000. Card ID: 1 to 16 hexadecimal digits. AppNo 0..99, Type 0..9,
// APB 0..9: decimal digits, empty takes the default. PIN: up to 4 digits or
// "X", empty is no PIN. Show text (only with options.showText): no control
// character, encodable in the code page, at most 16 bytes. A row whose every
// cell is empty (a card file line that was not a card) gives one reason.
QStringList CardProblems(const CardRecord &card, const CardCheckOptions &options = {});

// What is wrong with a card file line as WriteCardFileToDevice sends it:
// fewer than six fields, or the problems of fields 1 to 6 as written (the
// show text is not sent).
QStringList CardFileLineSendProblems(const QString &line);

// What is wrong with a card file line as "Read from file" and doralix-cli
// take it (at least two fields, the defaults of a short line): a line that
// gives no card, or the problems of the card it gives.
QStringList CardFileLineProblems(const QString &line, const CardCheckOptions &options = {});

// A card that is not sent: its line in a card file or its row in the grid
// (both counted from 1), its card number as written, and why.
struct BadCard
{
    int position = 0;
    QString cardNo;
    QStringList reasons;

    friend bool operator==(const BadCard &, const BadCard &) = default;
};

// "line 3: AppNo "123" is not in 0..99; PIN "12345" is longer than 4
// characters" (`unit` "line" or "row").
QString DescribeBadCard(const BadCard &bad, const QString &unit);
// The first `limit` of `bad` described one per line, then "... and N more".
QString DescribeBadCards(const QList<BadCard> &bad, const QString &unit, int limit);

} // namespace doralix::cards
