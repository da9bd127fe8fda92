/*
 * Gives the empty main window its title and a starting size of 540 by 600 pixels.
 */
#include "shell/placeholder_window.h"

namespace doralix {

PlaceholderWindow::PlaceholderWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Doralix"));
    resize(540, 600);
}

} // namespace doralix
