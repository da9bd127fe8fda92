#include "platform/window_placement.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace doralix {

void PlaceOnScreen(QWidget *window, QSize least, const QWidget *centreOn)
{
    if (!window)
        return;
    // Size hints that changed a moment ago (new captions, a new font) count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize wanted = least.expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    const QScreen *screen = centreOn ? centreOn->screen() : window->screen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is known only once the window is on the screen; before, it
    // counts as nothing.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(wanted.boundedTo(area.size() - frame).expandedTo(window->minimumSize()));

    const QSize outer = window->size() + frame;
    QPoint topLeft = window->frameGeometry().topLeft();
    if (centreOn)
        topLeft = centreOn->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - outer.width())));
    topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - outer.height())));
    window->move(topLeft);
}

} // namespace doralix
