#pragma once
// Which card numbers (1 .. 100000) the card grid holds, and the lowest free
// number the desk reader proposes for a new card.

#include "cards/records/card_record.h"

#include <QString>
#include <vector>

namespace doralix::cards {

class CardPresenceMap
{
public:
    // Numbers outside 1 .. 100000 are never recorded.
    void Mark(int cardNo);
    bool IsMarked(int cardNo) const;
    void Clear();

private:
    std::vector<bool> m_flags = std::vector<bool>(kMaxCards, false);
};

// The lowest unmarked card number as four digits ("0003"); "0001" when that
// number is above 9999 (the proposal field holds four digits).
QString FirstFreeCardNo(const CardPresenceMap &map);

} // namespace doralix::cards
