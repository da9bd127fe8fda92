#pragma once
// The controls of a set tab, each bound to one field of one part of the set:
// a drop-down list (a time zone reference, or an item index such as a DI
// trigger mode), four check boxes of a hexadecimal digit, or one check box of
// a flag digit. A list that no item of which stands for the value read
// selects nothing, shows the value as read and leaves it as read unless the
// user picks an item.

#include "parameters/groups/set_parts.h"

#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;

namespace doralix::parameters {

class SetField
{
public:
    // `name` names the field in a message, in the current language.
    explicit SetField(std::function<QString()> name) : m_name(std::move(name)) {}
    virtual ~SetField() = default;
    SetField(const SetField &) = delete;
    SetField &operator=(const SetField &) = delete;

    // Nothing read yet: the control's state before a read of the set.
    virtual void Clear() = 0;
    // The field as read: its value (kNoValue when it has none) and characters.
    virtual void Show(int value, const QByteArray &text) = 0;
    // The value to write; nothing leaves the field as read.
    virtual std::optional<int> Value() const = 0;

    QString Name() const { return m_name(); }

private:
    std::function<QString()> m_name;
};

// A list whose item `index` stands for the value `firstValue` + index.
class ListField : public SetField
{
public:
    // `clearIndex`: the item selected before a read (-1: none).
    ListField(QComboBox *list, int firstValue, int clearIndex, std::function<QString()> name);
    void Clear() override;
    void Show(int value, const QByteArray &text) override;
    std::optional<int> Value() const override;

private:
    QComboBox *m_list;
    int m_firstValue;
    int m_clearIndex;
};

// Four check boxes as one hexadecimal digit, bit 0 first.
class BitsField : public SetField
{
public:
    BitsField(const std::array<QAbstractButton *, kFlagBits> &boxes, std::function<QString()> name);
    void Clear() override;
    void Show(int value, const QByteArray &text) override;
    std::optional<int> Value() const override;

private:
    std::array<QAbstractButton *, kFlagBits> m_boxes;
};

// One check box as a flag digit: ticked for any digit but 0, written 1 or 0.
class FlagField : public SetField
{
public:
    FlagField(QAbstractButton *box, std::function<QString()> name);
    void Clear() override;
    void Show(int value, const QByteArray &text) override;
    std::optional<int> Value() const override;

private:
    QAbstractButton *m_box;
};

} // namespace doralix::parameters
