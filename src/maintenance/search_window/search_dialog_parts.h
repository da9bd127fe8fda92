#pragma once
// What both search dialogs build and say the same way beyond their buttons:
// the small digit boxes and the message box that ends a search.

#include <QString>

class QLineEdit;
class QWidget;

namespace doralix {

// A box on `parent` that takes up to `maxLength` digits, holding `text`, only
// as wide as its digits.
QLineEdit *NewDigitBox(QWidget *parent, const char *name, int maxLength, const QString &text);

// The box at the end of a search: "Succeeded in finding" and `where` (the
// controller found, its parts two spaces apart), or "Couldn't find" when
// `where` is empty.
void ShowSearchOutcome(QWidget *dialog, const QString &where);

} // namespace doralix
