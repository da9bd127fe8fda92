#pragma once
// The controls of one system item: its label lblNN, value box cbxNN, read
// button btn1NN and write button btn2NN, the buttons carrying the item
// number as their "tag".

#include "parameters/core/system_items.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace doralix::parameters {

inline constexpr char kTagProperty[] = "tag";

struct ItemRow
{
    QLabel *label;
    QComboBox *box;
    QPushButton *read;
    QPushButton *write;
};

ItemRow NewItemRow(const SystemItemDef &item, QWidget *parent);
// `number` with leading zeros to `digits` digits, as control names carry it ("07").
QString ZeroPadded(int number, int digits = 2);
// An edit named `name` that takes up to `digits` decimal digits and nothing else.
QLineEdit *NewDigitsEdit(const QString &name, const QString &text, int digits, QWidget *parent);
// A button named `name` (the tabs' object names are what tests find them by).
QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent);
// A narrow Get or Set button of a setting's row.
QPushButton *NewRowButton(const QString &name, const QString &caption, QWidget *parent);
// The icon-only read and write buttons of a tab: an arrow down, an arrow up.
QPushButton *NewReadIconButton(const QString &name, QWidget *parent);
QPushButton *NewWriteIconButton(const QString &name, QWidget *parent);
// Puts the row into `grid` at `row`, from column `column` on (four columns).
void PlaceItemRow(const ItemRow &items, QGridLayout *grid, int row, int column);
// The controls' names for item `number`.
QString ItemLabelName(int number);
QString ItemBoxName(int number);
QString ItemReadButtonName(int number);
QString ItemWriteButtonName(int number);

} // namespace doralix::parameters
