#pragma once
// A small filled circle that shows a state by its colour: blue when
// connected, red after a failure, blinking between blue and the window
// colour while something is under way.

#include <QColor>
#include <QWidget>

namespace doralix {

class BlinkingIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit BlinkingIndicator(QWidget *parent = nullptr);

    static QColor Blue() { return QColor(Qt::blue); }
    static QColor Red() { return QColor(Qt::red); }

    void SetColour(const QColor &colour);
    QColor Colour() const { return m_colour; }
    // Blue becomes the window colour, anything else blue.
    void Blink();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor WindowColour() const;
    QColor m_colour;
};

} // namespace doralix
