#pragma once
// Outcome codes of one request/reply exchange with the controller, and the
// value every exchange hands back: its outcome together with the reply data.

#include <QByteArray>

namespace doralix {

using TransactionResult = int;

inline constexpr TransactionResult kNoOutcome = 0;      // scanner: nothing decided yet
inline constexpr TransactionResult kNothingExchanged = 0; // link: busy, no usable link, connection lost, request refused locally
inline constexpr TransactionResult kGoodReply = 1;
inline constexpr TransactionResult kNoReply = 2;
inline constexpr TransactionResult kChecksumError = 11;
inline constexpr TransactionResult kFirstRefusal = 21;  // controller refused: 0x0E 'A'
inline constexpr TransactionResult kLastRefusal = 27;   // controller refused: 0x0E 'G'

inline constexpr bool IsRefusal(TransactionResult r) { return r >= kFirstRefusal && r <= kLastRefusal; }

// What one exchange (or one command with its attempts) ended with. `data`
// is the reply text after the echo the caller skipped; it is empty unless
// the reply was good or a refusal.
struct TransactionReply
{
    TransactionResult result = kNothingExchanged;
    QByteArray data;

    bool Good() const { return result == kGoodReply; }
    int Length() const { return int(data.size()); }
};

// A short English description of a result, for logs, traces and the command line.
const char *DescribeResult(TransactionResult result);

} // namespace doralix
