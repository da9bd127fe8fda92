#include "parameters/window/item_row.h"

#include "parameters/window/value_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace doralix::parameters {

namespace {
// The Get and Set buttons of a row stay narrow, so that two columns of
// items fit the window's width.
constexpr int kRowButtonWidth = 56;

QString TwoDigits(int number) { return QString::number(number).rightJustified(2, QLatin1Char('0')); }

} // namespace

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
QPushButton *NewTaggedButton(const QString &name, const QString &caption, int tag, QWidget *parent)
{
    QPushButton *button = NewRowButton(name, caption, parent);
    button->setProperty(kTagProperty, tag);
    return button;
}
} // namespace

QString ItemLabelName(int number) { return QLatin1String("lbl") + TwoDigits(number); }
QString ItemBoxName(int number) { return QLatin1String("cbx") + TwoDigits(number); }
QString ItemReadButtonName(int number) { return QLatin1String("btn1") + TwoDigits(number); }
QString ItemWriteButtonName(int number) { return QLatin1String("btn2") + TwoDigits(number); }

ItemRow NewItemRow(const SystemItemDef &item, QWidget *parent)
{
    ItemRow row;
    row.label = new QLabel(parent);
    row.label->setObjectName(ItemLabelName(item.number));
    row.box = NewValueBox(ItemBoxName(item.number), OfferedValues(item),
                          item.designValue ? QString::fromLatin1(item.designValue) : QString(), parent);
    row.read = NewTaggedButton(ItemReadButtonName(item.number), QStringLiteral("Get"), item.number, parent);
    row.write = NewTaggedButton(ItemWriteButtonName(item.number), QStringLiteral("Set"), item.number, parent);
    return row;
}

void PlaceItemRow(const ItemRow &items, QGridLayout *grid, int row, int column)
{
    grid->addWidget(items.label, row, column);
    grid->addWidget(items.box, row, column + 1);
    grid->addWidget(items.read, row, column + 2);
    grid->addWidget(items.write, row, column + 3);
}

} // namespace doralix::parameters
