#include "shell/main_window/click_surface.h"

#include <QMouseEvent>

namespace doralix {

void ClickSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        emit FreeSurfaceClicked();
    QWidget::mousePressEvent(event);
}

} // namespace doralix
