#pragma once
// Reading a range of card numbers from the controller, one HB exchange per
// number; every occupied slot is handed to the caller.

#include "cards/records/card_record.h"

#include <functional>

namespace doralix::cards {

class TransferMonitor;

inline constexpr int kReadAttemptPauseMs = 1;

struct ReadOutcome
{
    int cardsFound = 0;
    int unanswered = 0;     // card numbers whose every attempt failed (skipped)
    int lastCardNo = 0;     // the last number asked for
    bool cancelled = false;
};

// Reads card numbers `first` .. `last` in ascending order (nothing when
// first > last). Progress position = the card number; Cancel is noticed
// after each number. The link must be open.
ReadOutcome ReadCardRange(int first, int last, const std::function<void(const CardRecord &, int cardNo)> &found,
                          TransferMonitor &monitor);

} // namespace doralix::cards
