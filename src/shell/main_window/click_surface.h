#pragma once
// A plain panel that reports clicks on its free surface (outside every
// control it holds): the main window counts them to open its test area.
// Containers that only arrange controls (rows, boxes) are part of the free
// surface once marked with CountAsFreeSurface.

#include <QWidget>

namespace doralix {

class ClickSurface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Clicks on `container` itself (not on its controls) count as clicks on
    // the surface it lies in.
    static void CountAsFreeSurface(QWidget *container);

signals:
    void FreeSurfaceClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace doralix
