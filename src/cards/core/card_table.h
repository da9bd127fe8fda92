#pragma once
// The cards of the card grid, kept compactly: one text per row holding its
// seven cells back to back, and where each cell ends. Holds 100 000 cards in
// a few tens of megabytes; cells keep their text exactly (a card number "7"
// stays "7").

#include "cards/records/card_record.h"

#include <QString>
#include <array>
#include <vector>

namespace doralix::cards {

inline constexpr int kCardColumnCount = 7;

class CardTable
{
public:
    int Count() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }

    CardRecord Row(int index) const;
    // Cell `column` (0 card number .. 6 show text) of row `index`.
    QString Cell(int index, int column) const;
    // A row whose seven cells are all empty (from a card file line with
    // fewer than two fields).
    bool IsBlankRow(int index) const;

    void Append(const CardRecord &card);
    void Clear();
    void Reserve(int count);

private:
    struct PackedRow
    {
        QString text;                                 // the cells back to back
        std::array<int, kCardColumnCount> ends{};     // end of each cell in `text`
    };
    std::vector<PackedRow> m_rows;
};

// The members of CardRecord in grid column order.
inline constexpr std::array<QString CardRecord::*, kCardColumnCount> kCardColumns{
    &CardRecord::cardNo, &CardRecord::cardId, &CardRecord::appNo, &CardRecord::type,
    &CardRecord::pin,    &CardRecord::apb,    &CardRecord::showText};

} // namespace doralix::cards
