/*
 * Paints the indicator as a circle with an outline in the window's text colour, filled with the
 * current colour. SetColour repaints only when the colour really changes. Blink goes through
 * SetColour to swap between blue and the window colour.
 */
#include "shell/progress/circle_indicator.h"

#include <QPainter>

namespace doralix {

BlinkingIndicator::BlinkingIndicator(QWidget *parent) : QWidget(parent), m_colour(WindowColour())
{
    // Mouse clicks pass through the circle to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor BlinkingIndicator::WindowColour() const
{
    return palette().color(QPalette::Window);
}

void BlinkingIndicator::SetColour(const QColor &colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

void BlinkingIndicator::Blink()
{
    SetColour(m_colour == Blue() ? WindowColour() : Blue());
}

void BlinkingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(m_colour);
    // Two pixels less than the shorter side keep the 1-pixel outline inside the widget: a 25x25
    // widget gives a side of 23, drawn at (1,1).
    const int side = qMin(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

} // namespace doralix
