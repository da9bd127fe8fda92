#pragma once
// The virtual controller's card database: up to 100 000 cards in slots 1 ..
// 100000, kept compactly in one preallocated table, plus the controller's
// enrolment mode (cards held at its reader are learnt into the next slot) and
// its card-ID length setting.

#include "cards/records/card_record.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace doralix::sim {

class CardStore
{
public:
    static constexpr int kCapacity = cards::kMaxCards;
    // Enrolment never goes past the numbers its poll reply can carry.
    static constexpr int kLastEnrolmentNumber = 9999;

    CardStore();

    static bool IsCardNumber(int cardNo) { return cardNo >= 1 && cardNo <= kCapacity; }

    // Stores a card from well-formed wire fields (ID hexadecimal, numbers
    // digits). An all-zero ID empties the slot. False for a number outside
    // 1 .. 100000 or a malformed field.
    bool Put(int cardNo, const cards::CardRecord &card);
    // The card in slot `cardNo` with its fields in wire form, or nullopt for an empty slot.
    std::optional<cards::CardRecord> Get(int cardNo) const;
    // The 16 characters of the slot's show text (blanks when none was set).
    QByteArray ShowText(int cardNo) const;
    // Sets the show text of an occupied slot (16 characters); false for an empty slot.
    bool SetShowText(int cardNo, const QByteArray &text);
    bool Remove(int cardNo);
    void Clear();
    int Count() const { return m_count; }
    // The slot holding `cardId`, or 0.
    int FindCard(quint64 cardId) const;
    // The lowest empty slot, or 0 when every slot is taken.
    int FirstFree() const;

    // Enrolment: cards presented at the controller's reader are learnt into
    // consecutive slots from `firstCardNo` on (0: the lowest empty slot).
    void StartEnrolment(int firstCardNo);
    void StopEnrolment();
    bool Enrolling() const { return m_enrolling; }
    // A card held at the controller's reader (hexadecimal ID, up to 16
    // characters). While enrolling it is learnt: a card already stored keeps
    // its slot; a new one takes the next slot. False when nothing was learnt.
    bool PresentCard(const QByteArray &cardId);
    // The last card learnt since enrolment started: slot and ID.
    struct LearntCard { int cardNo; quint64 cardId; };
    std::optional<LearntCard> LastLearnt() const { return m_lastLearnt; }

    // Card-ID length: 0 = 32 bits, 1 = 24 bits.
    int CardIdBits() const { return m_cardIdBits; }
    void SetCardIdBits(int index) { m_cardIdBits = index; }

    // Cards as card file lines under "cards", and the card-ID length.
    QJsonObject ToJson() const;
    void FromJson(const QJsonObject &json);
    // Replaces the database by cards 1 .. count (at most 100 000) with
    // distinct random IDs, reproducible for a seed.
    void FillRandom(int count, quint32 seed);

private:
    static constexpr std::array<char, cards::kShowTextLength> BlankText()
    {
        std::array<char, cards::kShowTextLength> text{};
        text.fill(' ');
        return text;
    }
    struct Slot
    {
        quint64 cardId = 0;
        std::array<char, cards::kPinLength> pin{'X', 'X', 'X', 'X'};
        std::array<char, cards::kShowTextLength> showText = BlankText();
        quint8 appNo = 0;
        quint8 type = 0;
        quint8 apb = 0;
        bool used = false;
    };
    Slot &At(int cardNo) { return m_slots[std::size_t(cardNo - 1)]; }
    const Slot &At(int cardNo) const { return m_slots[std::size_t(cardNo - 1)]; }

    std::vector<Slot> m_slots;
    int m_count = 0;
    int m_cardIdBits = 0;
    bool m_enrolling = false;
    int m_nextEnrolment = 0;
    std::optional<LearntCard> m_lastLearnt;
};

// A hexadecimal card ID of 1 to 16 characters as a number.
std::optional<quint64> ParseCardId(QByteArrayView hex);
// A card ID as its 16 upper-case hexadecimal characters.
QByteArray CardIdText(quint64 cardId);

} // namespace doralix::sim
