#pragma once
// Drop-down lists that hold exactly the values a field may take. The list is
// a model set in one go, so a box of ten thousand values opens at once.

#include <QComboBox>
#include <QStringList>

namespace doralix::parameters {

// A drop-down list named `name` offering `values`, with `selected` chosen
// (none when it is not among them).
QComboBox *NewValueBox(const QString &name, const QStringList &values, const QString &selected, QWidget *parent);
// Replaces the offered values, leaving the box without selection.
void SetOfferedValues(QComboBox *box, const QStringList &values);
// Selects `text` exactly; without a match the box has no selection. Returns
// whether it matched.
bool SelectText(QComboBox *box, const QString &text);
// Selects `index` if the box offers it, otherwise no selection.
bool SelectIndex(QComboBox *box, int index);
// Shows a value read from the controller: selects `index` if the box offers
// it; otherwise selects nothing and shows the value as read ("[17]"), which
// a write keeps unless the user chooses an item.
void ShowReadValue(QComboBox *box, int index, const QByteArray &read);

} // namespace doralix::parameters
