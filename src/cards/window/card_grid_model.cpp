/*
 * Serves the card table to a view as a seven-column grid. While empty it shows one blank row;
 * otherwise it shows the cards announced so far. Appending, adopting and clearing change the table
 * and flag together inside a model reset or row insert, and emit FlagChanged when the flag moves.
 */
#include "cards/window/card_grid_model.h"

#include "shell/catalogue/text_catalogue.h"

namespace doralix::cards {

CardGridModel::CardGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

int CardGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The empty state reports one row so the blank placeholder shows. Otherwise only announced
    // rows count, so cards appended unannounced stay hidden from the view.
    return m_flag == kHoldsCards ? m_announcedRows : 1;
}

int CardGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kCardColumnCount;
}

QVariant CardGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || m_flag != kHoldsCards)
        return {};
    return m_cards.Cell(index.row(), index.column());
}

QVariant CardGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= kCardColumnCount)
        return {};
    return Text(kHeadingTexts[std::size_t(section)]);
}

void CardGridModel::Clear()
{
    // Checked before the reset, so clearing an already empty grid emits no FlagChanged.
    const bool flagChanges = m_flag != kEmpty;
    beginResetModel();
    m_cards.Clear();
    m_flag = kEmpty;
    m_announcedRows = 0;
    endResetModel();
    if (flagChanges)
        emit FlagChanged(m_flag);
}

void CardGridModel::AppendCard(const CardRecord &card, bool announce)
{
    if (m_flag != kHoldsCards) {
        beginResetModel();
        m_cards.Clear();
        m_flag = kHoldsCards;
        m_announcedRows = 0;
        endResetModel();
        emit FlagChanged(m_flag);
    }
    m_cards.Append(card);
    if (announce)
        AnnounceAppended();
}

void CardGridModel::AnnounceAppended()
{
    if (m_flag != kHoldsCards || m_announcedRows == m_cards.Count())
        return;
    // With 10 rows announced and 15 cards, rows 10 to 14 are inserted in one notification.
    beginInsertRows({}, m_announcedRows, m_cards.Count() - 1);
    m_announcedRows = m_cards.Count();
    endInsertRows();
}

void CardGridModel::AdoptCards(CardTable &&cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    m_flag = kHoldsCards;
    m_announcedRows = m_cards.Count();
    endResetModel();
    emit FlagChanged(m_flag);
}

void CardGridModel::RefreshHeadings()
{
    emit headerDataChanged(Qt::Horizontal, 0, kCardColumnCount - 1);
}

} // namespace doralix::cards
