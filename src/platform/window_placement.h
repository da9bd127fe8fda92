#pragma once
// Sizing and placing a top-level window on its screen.

#include <QSize>

class QWidget;

namespace doralix {

// Resizes `window` to its size hint, at least `least` and never below what its
// layout needs, but no larger than the available area of the screen; centres
// it on `centreOn` when given, and keeps its frame inside that area so that no
// edge, status bar included, lies off the screen.
void PlaceOnScreen(QWidget *window, QSize least, const QWidget *centreOn = nullptr);

} // namespace doralix
