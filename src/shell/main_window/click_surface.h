#pragma once
// A plain panel that reports clicks on its free surface (outside every
// control it holds): the main window counts them to open its test area.

#include <QWidget>

namespace doralix {

class ClickSurface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void FreeSurfaceClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace doralix
