#include "shell/main_window/click_surface.h"

#include <QMouseEvent>

namespace doralix {

namespace {
constexpr char kFreeSurface[] = "doralixFreeSurface";
}

void ClickSurface::CountAsFreeSurface(QWidget *container)
{
    container->setProperty(kFreeSurface, true);
}

void ClickSurface::mousePressEvent(QMouseEvent *event)
{
    // A press on a plain container is not taken by it and arrives here.
    const QWidget *hit = childAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && (!hit || hit->property(kFreeSurface).toBool()))
        emit FreeSurfaceClicked();
    QWidget::mousePressEvent(event);
}

} // namespace doralix
