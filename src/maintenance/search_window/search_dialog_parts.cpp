/*
 * Builds the digit-only boxes and the closing message box shared by both search dialogs.
 */
#include "maintenance/search_window/search_dialog_parts.h"

#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/main_window/input_filters.h"

#include <QLineEdit>

namespace doralix {

QLineEdit *NewDigitBox(QWidget *parent, const char *name, int maxLength, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    AcceptDigitsOnly(edit);
    // Wide enough for its digits, no wider.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(edit->maxLength() + 2, u'0')) + 12);
    return edit;
}

void ShowSearchOutcome(QWidget *dialog, const QString &where)
{
    // An empty `where` means no controller was found.
    if (where.isEmpty())
        ShowMessage(dialog, Text(text::kSystemMessage), Text(text::kCouldntFind) + u'!');
    else
        ShowMessage(dialog, Text(text::kSystemMessage), Text(text::kSucceededInFinding) + QStringLiteral("  ") + where + u' ');
}

} // namespace doralix
