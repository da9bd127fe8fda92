/*
 * Keeps each card row as one string holding its seven cells back to back, plus the end offset of
 * every cell. Append builds both from a CardRecord in kCardColumns order; Cell cuts them back out,
 * and Row does so for all seven cells.
 */
#include "cards/core/card_table.h"

namespace doralix::cards {

CardRecord CardTable::Row(int index) const
{
    CardRecord card;
    for (int c = 0; c < kCardColumnCount; ++c)
        card.*kCardColumns[std::size_t(c)] = Cell(index, c);
    return card;
}

QString CardTable::Cell(int index, int column) const
{
    // An index or column out of range gives an empty cell rather than failing.
    if (index < 0 || index >= Count() || column < 0 || column >= kCardColumnCount)
        return {};
    const PackedRow &row = m_rows[std::size_t(index)];
    // A cell runs from the previous cell's end to its own: cells "7" and "AB" give ends 1 and 3,
    // so cell 1 is mid(1, 2).
    const int begin = column == 0 ? 0 : row.ends[std::size_t(column - 1)];
    return row.text.mid(begin, row.ends[std::size_t(column)] - begin);
}

bool CardTable::IsBlankRow(int index) const
{
    return index >= 0 && index < Count() && m_rows[std::size_t(index)].text.isEmpty();
}

void CardTable::Append(const CardRecord &card)
{
    PackedRow row;
    qsizetype length = 0;
    for (auto member : kCardColumns)
        length += (card.*member).size();
    row.text.reserve(length);
    for (int c = 0; c < kCardColumnCount; ++c) {
        row.text += card.*kCardColumns[std::size_t(c)];
        row.ends[std::size_t(c)] = int(row.text.size());
    }
    m_rows.push_back(std::move(row));
}

void CardTable::Clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
}

void CardTable::Reserve(int count)
{
    m_rows.reserve(std::size_t(count));
}

} // namespace doralix::cards
