#include "maintenance/search_window/search_buttons.h"

#include <QPushButton>

namespace doralix {

void ShowSearchButtons(QPushButton *search, QPushButton *cancel, QPushButton *exit, bool searching)
{
    search->setEnabled(!searching);
    exit->setEnabled(!searching);
    cancel->setEnabled(searching);
    cancel->setVisible(searching);
    search->setVisible(!searching);
    if (searching)
        cancel->raise();
}

} // namespace doralix
