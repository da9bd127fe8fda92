/*
 * Keeps up to kCapacity cards in a vector of fixed-size slots, at index card number minus one. Put
 * and Get convert between the compact slot form (64-bit ID, small integers, character arrays) and
 * the text fields of cards::CardRecord, while FindCard and FirstFree scan the whole table.
 * Enrolment state lives beside the slots: StartEnrolment sets the starting number, PresentCard
 * learns cards into free slots while enrolling, and LastLearnt reports the latest one. ToJson and
 * FromJson round-trip the table through card file lines, and FillRandom rebuilds it from a seed.
 */
#include "sim/cards/card_store.h"

#include "cards/records/card_file_line.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>

namespace doralix::sim {

namespace {

constexpr char kCardsKey[] = "cards";
constexpr char kCardIdBitsKey[] = "cardIdBits";

int Digits(const QString &text) { return text.toInt(); }

} // namespace

std::optional<quint64> ParseCardId(QByteArrayView hex)
{
    // At most kCardIdLength digits are taken, so the four-bit shifts never push a digit out of 64
    // bits; an empty text is refused.
    if (hex.isEmpty() || hex.size() > cards::kCardIdLength)
        return std::nullopt;
    quint64 value = 0;
    for (char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        // Example: "1A" gives 0x1, then 0x1A = 26; upper- and lower-case letters read the same.
        value = (value << 4) | quint64(digit);
    }
    return value;
}

QByteArray CardIdText(quint64 cardId)
{
    // Upper case, padded on the left with zeros to kCardIdLength characters, so 26 ends in "1A";
    // ParseCardId reads it back to the same number.
    return QByteArray::number(cardId, 16).toUpper().rightJustified(cards::kCardIdLength, '0');
}

CardStore::CardStore() : m_slots(std::size_t(kCapacity)) {}

bool CardStore::Put(int cardNo, const cards::CardRecord &card)
{
    if (!IsCardNumber(cardNo))
        return false;
    // Fields reach the store in wire form; the body codec checks them.
    const auto wire = cards::DecodeRecord(cards::kCardBodyLayout, cards::EncodeRecord(cards::kCardBodyLayout, card), true);
    if (!wire)
        return false;
    // An ID that fails to parse also becomes 0, so both cases empty the slot and still report
    // success.
    const quint64 id = ParseCardId(wire->cardId.toLatin1()).value_or(0);
    if (id == 0) {
        Remove(cardNo);
        return true;
    }
    Slot &slot = At(cardNo);
    if (!slot.used)
        ++m_count;
    slot.used = true;
    slot.cardId = id;
    slot.appNo = quint8(Digits(wire->appNo));
    slot.type = quint8(Digits(wire->type));
    slot.apb = quint8(Digits(wire->apb));
    const QByteArray pin = wire->pin.toLatin1();
    std::copy_n(pin.constData(), cards::kPinLength, slot.pin.begin());
    // Every Put blanks the show text, so SetShowText has to come after it, as in FromJson.
    slot.showText.fill(' ');
    return true;
}

std::optional<cards::CardRecord> CardStore::Get(int cardNo) const
{
    if (!IsCardNumber(cardNo) || !At(cardNo).used)
        return std::nullopt;
    const Slot &slot = At(cardNo);
    cards::CardRecord card;
    card.cardNo = cards::CardNumberDisplay(cardNo);
    card.cardId = QString::fromLatin1(CardIdText(slot.cardId));
    // The app number comes back as two digits (5 gives "05"); type and apb are unpadded.
    card.appNo = QString::number(slot.appNo).rightJustified(2, u'0');
    card.type = QString::number(slot.type);
    card.pin = QString::fromLatin1(slot.pin.data(), cards::kPinLength);
    card.apb = QString::number(slot.apb);
    card.showText = QString::fromLatin1(slot.showText.data(), cards::kShowTextLength);
    return card;
}

QByteArray CardStore::ShowText(int cardNo) const
{
    if (!IsCardNumber(cardNo) || !At(cardNo).used)
        return QByteArray(cards::kShowTextLength, ' ');
    return QByteArray(At(cardNo).showText.data(), cards::kShowTextLength);
}

bool CardStore::SetShowText(int cardNo, const QByteArray &text)
{
    if (!IsCardNumber(cardNo) || !At(cardNo).used)
        return false;
    const QByteArray fitted = text.leftJustified(cards::kShowTextLength, ' ', true);
    std::copy_n(fitted.constData(), cards::kShowTextLength, At(cardNo).showText.begin());
    return true;
}

bool CardStore::Remove(int cardNo)
{
    if (!IsCardNumber(cardNo))
        return false;
    // Removing an empty slot still returns true; Slot{} restores the default pin and blank text.
    if (At(cardNo).used)
        --m_count;
    At(cardNo) = Slot{};
    return true;
}

void CardStore::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
    m_lastLearnt.reset();
}

int CardStore::FindCard(quint64 cardId) const
{
    const auto it = std::find_if(m_slots.begin(), m_slots.end(), [cardId](const Slot &s) { return s.used && s.cardId == cardId; });
    return it == m_slots.end() ? 0 : int(it - m_slots.begin()) + 1;
}

int CardStore::FirstFree() const
{
    const auto it = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot &s) { return !s.used; });
    return it == m_slots.end() ? 0 : int(it - m_slots.begin()) + 1;
}

void CardStore::StartEnrolment(int firstCardNo)
{
    m_enrolling = true;
    // Zero or less picks the lowest empty slot; on a full store that is 0, which PresentCard
    // raises to 1.
    m_nextEnrolment = firstCardNo > 0 ? firstCardNo : FirstFree();
    m_lastLearnt.reset();
}

void CardStore::StopEnrolment()
{
    m_enrolling = false;
}

bool CardStore::PresentCard(const QByteArray &cardIdText)
{
    const std::optional<quint64> id = ParseCardId(cardIdText.trimmed());
    if (!m_enrolling || !id || *id == 0)
        return false;
    // A stored card is reported at its own slot and does not move the enrolment number.
    if (const int known = FindCard(*id)) {
        m_lastLearnt = LearntCard{known, *id};
        return true;
    }
    // The next empty slot at or after the enrolment number; cards already
    // stored are never overwritten.
    int cardNo = std::max(m_nextEnrolment, 1);
    // Example: with the next number at 5 and slots 5 and 6 taken, the card goes into 7 and the
    // next number becomes 8; slots above kLastEnrolmentNumber are never reached.
    while (cardNo <= kLastEnrolmentNumber && At(cardNo).used)
        ++cardNo;
    if (cardNo > kLastEnrolmentNumber)
        return false;
    const cards::CardRecord card{{}, QString::fromLatin1(CardIdText(*id)), "01", "0", cards::kNoPin, "0", {}};
    Put(cardNo, card);
    m_lastLearnt = LearntCard{cardNo, *id};
    m_nextEnrolment = cardNo + 1;
    return true;
}

QJsonObject CardStore::ToJson() const
{
    QJsonArray lines;
    for (int cardNo = 1; cardNo <= kCapacity; ++cardNo) {
        if (auto card = Get(cardNo)) {
            // Trailing blanks are cut so an unset show text is written empty, and FromJson then
            // skips it.
            while (card->showText.endsWith(u' '))
                card->showText.chop(1);
            lines.append(cards::FormatCardFileLine(*card));
        }
    }
    return QJsonObject{{kCardIdBitsKey, m_cardIdBits}, {kCardsKey, lines}};
}

void CardStore::FromJson(const QJsonObject &json)
{
    Clear();
    m_enrolling = false;
    m_cardIdBits = json.value(kCardIdBitsKey).toInt(0);
    for (const QJsonValue &value : json.value(kCardsKey).toArray()) {
        const auto card = cards::ParseCardFileLine(value.toString());
        if (!card)
            continue;
        // Lines that fail to parse, or whose number Put refuses, are dropped silently.
        const int cardNo = card->cardNo.toInt();
        if (Put(cardNo, *card) && !card->showText.isEmpty())
            SetShowText(cardNo, cards::EncodeTextRecord(*card).sliced(cards::kTextLayout.length - cards::kShowTextLength));
    }
}

void CardStore::FillRandom(int count, quint32 seed)
{
    Clear();
    QRandomGenerator random(seed);
    const quint32 salt = random.generate();
    count = std::clamp(count, 0, kCapacity);
    for (int cardNo = 1; cardNo <= count; ++cardNo) {
        // Multiplying by an odd constant is a bijection on 32 bits, so the
        // IDs are distinct; one of them may come out 0 and moves above 32 bits.
        quint64 id = (quint32(cardNo) * 2654435761u) ^ salt;
        // Every other ID lies below 2^32, so this one cannot collide with them.
        if (id == 0)
            id = Q_UINT64_C(1) << 32;
        Slot &slot = At(cardNo);
        slot.used = true;
        slot.cardId = id;
        slot.appNo = quint8(1 + random.bounded(64));
        slot.type = 0;
        slot.apb = quint8(random.bounded(2));
        // One draw decides between a four-digit PIN, zero-padded (42 gives "0042"), and kNoPin.
        const QByteArray pin = random.bounded(2) ? QByteArray::number(random.bounded(10000)).rightJustified(4, '0') : QByteArray(cards::kNoPin);
        std::copy_n(pin.constData(), cards::kPinLength, slot.pin.begin());
        slot.showText.fill(' ');
    }
    m_count = count;
}

} // namespace doralix::sim
