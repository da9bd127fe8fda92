/*
 * Installs regular-expression validators on line edits: digits only, or digits and dots.
 */
#include "shell/main_window/input_filters.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace doralix {

// The pattern ends in "*", so empty text is accepted. The validator is parented to the edit.
void AcceptDigitsOnly(QLineEdit *edit)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

void AcceptIpCharacters(QLineEdit *edit)
{
    static const QRegularExpression ip(QStringLiteral("[0-9.]*"));
    edit->setValidator(new QRegularExpressionValidator(ip, edit));
}

} // namespace doralix
