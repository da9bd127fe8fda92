#pragma once
// The card grid's model: seven text columns over the compact card table,
// with the grid's state flag (0 empty: a blank placeholder row under the
// headings; 1 holds cards). One model row per card, no item per cell, so the
// grid holds 100 000 cards and stays quick. Rows appended during a long read
// can be held back from the view and announced a few times a second, so the
// grid is not laid out and drawn again for every card.

#include "cards/core/card_table.h"
#include "shell/catalogue/text_entries.h"

#include <QAbstractTableModel>

namespace doralix::cards {

class CardGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum StateFlag { kEmpty = 0, kHoldsCards = 1 };

    explicit CardGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int Flag() const { return m_flag; }
    // Cards in the grid: 0 while empty.
    int CardCount() const { return m_flag == kHoldsCards ? m_cards.Count() : 0; }
    const CardTable &Cards() const { return m_cards; }

    // Back to the empty state (headings and one blank row).
    void Clear();
    // Appends one card row (leaving the empty state first). With `announce`
    // false the row is in the grid's cards at once but reaches the view only
    // with the next AnnounceAppended().
    void AppendCard(const CardRecord &card, bool announce = true);
    // Shows the view every row appended since the last announcement.
    void AnnounceAppended();
    // Replaces the whole grid by `cards` (a file just read), in one step.
    void AdoptCards(CardTable &&cards);
    // The headings changed language.
    void RefreshHeadings();

    // Column headings: catalogue entries, in column order.
    static constexpr std::array<TextId, kCardColumnCount> kHeadingTexts{
        text::kCardNo, text::kCardId, text::kAppNo, text::kType, text::kCardPin, text::kApb, text::kShowText};

signals:
    void FlagChanged(int flag);

private:
    CardTable m_cards;
    int m_flag = kEmpty;
    int m_announcedRows = 0; // rows the view knows of while the flag is 1
};

} // namespace doralix::cards
