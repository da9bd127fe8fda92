/*
 * Creates and switches the three buttons both search dialogs share. Cancel starts hidden and,
 * while a search runs, replaces Search in the same grid cell with Exit disabled. The captions come
 * from the text catalogue in the current language.
 */
#include "maintenance/search_window/search_buttons.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QPushButton>

namespace doralix {

void NewSearchButtons(QWidget *parent, QPushButton *&search, QPushButton *&cancel, QPushButton *&exit)
{
    search = new QPushButton(parent);
    search->setObjectName(QStringLiteral("btnSearch"));
    cancel = new QPushButton(parent);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->hide();
    exit = new QPushButton(parent);
    exit->setObjectName(QStringLiteral("btnExit"));
}

void ShowSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit, bool searching)
{
    search->setEnabled(!searching);
    exit->setEnabled(!searching);
    cancel->setEnabled(searching);
    cancel->setVisible(searching);
    search->setVisible(!searching);
    // Search and Cancel share one cell; raising Cancel keeps it above Search while it is shown.
    if (searching)
        cancel->raise();
}

void CaptionSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit)
{
    search->setText(Text(text::kSearchDevice));
    cancel->setText(Text(text::kCancel));
    exit->setText(Text(text::kExitButton));
}

} // namespace doralix
