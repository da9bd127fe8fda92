#pragma once
// Telling a controller that has gone from one that is slow or refuses some
// commands: a long run over many items (card numbers, card file lines,
// parameter commands) notes how each item ended and stops once a number of
// items in a row got no answer at all.

#include "link/transaction_result.h"

namespace doralix {

// Whether the controller answered at all: a good reply, a refusal, a reply
// that failed its checksum or one the caller could not use are answers; a
// time-out and nothing exchanged (no usable link, connection lost) are not.
inline constexpr bool Answered(TransactionResult result)
{
    return result != kNoReply && result != kNothingExchanged;
}

class AnswerWatch
{
public:
    // `limit`: the unanswered items in a row that make the controller lost.
    explicit AnswerWatch(int limit) : m_limit(limit) {}

    // One item ended with `result` (its last attempt's). True once `limit`
    // items in a row were unanswered.
    bool Note(TransactionResult result)
    {
        m_unanswered = Answered(result) ? 0 : m_unanswered + 1;
        return Lost();
    }
    bool Lost() const { return m_unanswered >= m_limit; }
    // The unanswered items since the last answer.
    int Unanswered() const { return m_unanswered; }

private:
    int m_limit;
    int m_unanswered = 0;
};

} // namespace doralix
