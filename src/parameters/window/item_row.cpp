/*
 * Factories for the controls the parameter tabs share: digit edits, plain, narrow and icon
 * buttons, and the four-control row of a system item. Object names follow fixed patterns built
 * from a zero-padded item number. A row's Get and Set buttons also carry that number in the tag
 * property, so the item can be read back from the button that was clicked.
 */
#include "parameters/window/item_row.h"

#include "parameters/window/value_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace doralix::parameters {

namespace {
// The Get and Set buttons of a row stay narrow, so that two columns of
// items fit the window's width.
constexpr int kRowButtonWidth = 56;

} // namespace

// Longer numbers are not cut: 7 with two digits gives "07", while 123 gives "123".
QString ZeroPadded(int number, int digits) { return QString::number(number).rightJustified(digits, QLatin1Char('0')); }

QLineEdit *NewDigitsEdit(const QString &name, const QString &text, int digits, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    // The length limit and the validator's {0,n} pattern both cap the text; an empty text passes
    // both, so callers must handle a blank value.
    edit->setMaxLength(digits);
    // Digits only: a sign, a blank or a letter cannot be typed.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    return edit;
}

QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QPushButton *NewRowButton(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *button = NewButton(name, caption, parent);
    button->setFixedWidth(kRowButtonWidth);
    return button;
}

namespace {
QPushButton *NewIconButton(const QString &name, QStyle::StandardPixmap icon, QWidget *parent)
{
    QPushButton *button = NewRowButton(name, QString(), parent);
    // The icon comes from the parent's style, so `parent` must not be null here.
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}
} // namespace

QPushButton *NewReadIconButton(const QString &name, QWidget *parent)
{
    return NewIconButton(name, QStyle::SP_ArrowDown, parent);
}

QPushButton *NewWriteIconButton(const QString &name, QWidget *parent)
{
    return NewIconButton(name, QStyle::SP_ArrowUp, parent);
}

namespace {
QPushButton *NewTaggedButton(const QString &name, const QString &caption, int tag, QWidget *parent)
{
    QPushButton *button = NewRowButton(name, caption, parent);
    button->setProperty(kTagProperty, tag);
    return button;
}
} // namespace

// Item 7 gives lbl07, cbx07, btn107 and btn207; an item number of three digits makes each name one
// character longer.
QString ItemLabelName(int number) { return QLatin1String("lbl") + ZeroPadded(number); }
QString ItemBoxName(int number) { return QLatin1String("cbx") + ZeroPadded(number); }
QString ItemReadButtonName(int number) { return QLatin1String("btn1") + ZeroPadded(number); }
QString ItemWriteButtonName(int number) { return QLatin1String("btn2") + ZeroPadded(number); }

ItemRow NewItemRow(const SystemItemDef &item, QWidget *parent)
{
    ItemRow row;
    row.label = new QLabel(parent);
    row.label->setObjectName(ItemLabelName(item.number));
    // An item without a design value passes an empty string instead of a null pointer.
    row.box = NewValueBox(ItemBoxName(item.number), OfferedValues(item),
                          item.designValue ? QString::fromLatin1(item.designValue) : QString(), parent);
    row.read = NewTaggedButton(ItemReadButtonName(item.number), QStringLiteral("Get"), item.number, parent);
    row.write = NewTaggedButton(ItemWriteButtonName(item.number), QStringLiteral("Set"), item.number, parent);
    return row;
}

// Uses four grid columns starting at `column`, so two items side by side take columns 0 to 3 and 4
// to 7.
void PlaceItemRow(const ItemRow &items, QGridLayout *grid, int row, int column)
{
    grid->addWidget(items.label, row, column);
    grid->addWidget(items.box, row, column + 1);
    grid->addWidget(items.read, row, column + 2);
    grid->addWidget(items.write, row, column + 3);
}

} // namespace doralix::parameters
