#pragma once
// Outcome codes of one request/reply exchange with the controller.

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

// A short English description of a result, for logs, traces and the command line.
const char *DescribeResult(TransactionResult result);

} // namespace doralix
