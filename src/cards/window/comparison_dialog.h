#pragma once
// The read-only report of a card comparison: a modal dialog with the text
// and a Close button.

#include <QString>

class QWidget;

namespace doralix::cards {

// Shows `text` under `caption` until the user closes it.
void ShowComparisonReport(QWidget *parent, const QString &caption, const QString &text);

} // namespace doralix::cards
