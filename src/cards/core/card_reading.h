#pragma once
// Reading a range of card numbers from the controller, one HB exchange per
// number; every occupied slot is handed to the caller, and every number that
// could not be read is reported with the reason.

#include "cards/records/card_record.h"
#include "link/transaction_result.h"

#include <QList>
#include <QString>
#include <functional>

namespace doralix::cards {

class TransferMonitor;

// A card number whose every attempt failed.
struct CardReadFailure
{
    enum class Kind {
        NoAnswer, // nothing came back (time-out, or no usable link)
        Refused,  // the controller refused HB: `letter` A to G
        BadReply, // an answer that is not a card record (checksum, length, alphabet): `detail`
    };
    int cardNo = 0;
    Kind kind = Kind::NoAnswer;
    char letter = 0;
    QString detail;

    friend bool operator==(const CardReadFailure &, const CardReadFailure &) = default;
};

// "no answer", "refused (C)", "bad reply: 23 characters, 24 expected".
QString DescribeReadFailure(const CardReadFailure &failure);
// The failures one per line, consecutive numbers with the same reason in one
// line: "0004: refused (C)", "0007-0012: no answer".
QStringList DescribeReadFailures(const QList<CardReadFailure> &failures);

struct ReadOutcome
{
    int cardsFound = 0;
    int emptySlots = 0;
    int numbersAsked = 0;             // card numbers whose reading was started
    QList<CardReadFailure> failures;  // in ascending card number
    int lastCardNo = 0;               // the last number asked for
    bool cancelled = false;
    // The controller stopped answering: kUnansweredCardNumbers numbers in a
    // row got no answer, from `silentFromCardNo` on, and the read stopped.
    bool controllerLost = false;
    int silentFromCardNo = 0;

    // Every number of the range was read (occupied or empty); a read that
    // never started (no usable link) read nothing and is not complete.
    bool Complete() const { return !cancelled && !controllerLost && failures.isEmpty() && numbersAsked > 0; }
};

// Reads card numbers `first` .. `last` in ascending order (nothing when
// first > last). A number gets up to five attempts; an attempt fails when
// the exchange fails or the reply is not a card record (ParseReadReply), so
// a malformed reply is never taken for an empty slot. Progress position =
// the card number; Cancel is noticed after each number. A controller that
// stops answering ends the read (controllerLost). The link must be open.
ReadOutcome ReadCardRange(int first, int last, const std::function<void(const CardRecord &, int cardNo)> &found,
                          TransferMonitor &monitor);

} // namespace doralix::cards
