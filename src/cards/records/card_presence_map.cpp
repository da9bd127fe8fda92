/*
 * Keeps one flag per card number at index cardNo - 1 and scans upward from the first number to
 * propose a new card.
 */
#include "cards/records/card_presence_map.h"

#include "cards/records/card_wire.h"

#include <algorithm>

namespace doralix::cards {

namespace {
constexpr int kLargestProposal = 9999;
bool InRange(int cardNo) { return cardNo >= kFirstCardNo && cardNo <= kMaxCards; }
} // namespace

void CardPresenceMap::Mark(int cardNo)
{
    if (InRange(cardNo))
        m_flags[std::size_t(cardNo - 1)] = true;
}

bool CardPresenceMap::IsMarked(int cardNo) const
{
    return InRange(cardNo) && m_flags[std::size_t(cardNo - 1)];
}

void CardPresenceMap::Clear()
{
    std::fill(m_flags.begin(), m_flags.end(), false);
}

QString FirstFreeCardNo(const CardPresenceMap &map)
{
    int cardNo = kFirstCardNo;
    while (cardNo <= kMaxCards && map.IsMarked(cardNo))
        ++cardNo;
    // When every number up to 9999 is taken, the scan passes 9999 and the proposal falls back to
    // the first number, even though that number is marked.
    if (cardNo > kLargestProposal)
        cardNo = kFirstCardNo;
    return CardNumberDisplay(cardNo);
}

} // namespace doralix::cards
