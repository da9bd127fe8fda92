/*
 * Moves one set field between its control and the integer the set codec uses. Clear puts the
 * control in its pre-read state, Show puts a decoded value and its raw characters into it, and
 * Value gives what to write, or nothing to keep the read value. A list maps item index to value by
 * a fixed offset, four boxes go through DigitBits and BitsDigit, and one box through FlagSet and
 * FlagDigit.
 */
#include "parameters/window/set_fields.h"

#include "parameters/window/value_box.h"

#include <QAbstractButton>
#include <QComboBox>

namespace doralix::parameters {

ListField::ListField(QComboBox *list, int firstValue, int clearIndex, std::function<QString()> name)
    : SetField(std::move(name)), m_list(list), m_firstValue(firstValue), m_clearIndex(clearIndex)
{
}

void ListField::Clear()
{
    // Emptying the placeholder means no text from an earlier read stays on the list.
    m_list->setCurrentIndex(m_clearIndex);
    m_list->setPlaceholderText(QString());
}

void ListField::Show(int value, const QByteArray &text)
{
    // With firstValue 1, the value 5 asks for item 4, and kNoValue asks for item -1, which is no
    // item.
    ShowReadValue(m_list, value == kNoValue ? -1 : value - m_firstValue, text);
}

std::optional<int> ListField::Value() const
{
    const int index = m_list->currentIndex();
    // With firstValue 1, item 4 gives 5, while index -1 (nothing chosen) gives no value.
    return index >= 0 ? std::optional<int>(m_firstValue + index) : std::nullopt;
}

BitsField::BitsField(const std::array<QAbstractButton *, kFlagBits> &boxes, std::function<QString()> name)
    : SetField(std::move(name)), m_boxes(boxes)
{
}

// Clearing is the same as showing the digit 0.
void BitsField::Clear() { Show(0, {}); }

void BitsField::Show(int value, const QByteArray &)
{
    const std::array<bool, kFlagBits> bits = DigitBits(value);
    for (std::size_t bit = 0; bit < m_boxes.size(); ++bit)
        m_boxes[bit]->setChecked(bits[bit]);
}

std::optional<int> BitsField::Value() const
{
    std::array<bool, kFlagBits> bits{};
    for (std::size_t bit = 0; bit < m_boxes.size(); ++bit)
        bits[bit] = m_boxes[bit]->isChecked();
    return BitsDigit(bits);
}

FlagField::FlagField(QAbstractButton *box, std::function<QString()> name) : SetField(std::move(name)), m_box(box) {}

void FlagField::Clear() { m_box->setChecked(false); }

void FlagField::Show(int value, const QByteArray &) { m_box->setChecked(FlagSet(value)); }

std::optional<int> FlagField::Value() const { return FlagDigit(m_box->isChecked()); }

} // namespace doralix::parameters
