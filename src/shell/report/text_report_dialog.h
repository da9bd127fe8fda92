#pragma once
// A read-only report in a modal dialog: the text in a fixed-width view that
// keeps its lines unwrapped, and a Close button. The comparisons of the
// parameter and card windows show their results in it.

#include <QString>

class QWidget;

namespace doralix {

// Shows `text` under `caption` until the user closes it. The dialog is
// "dlgReport", its view "memReport" and its button "btnCloseReport".
void ShowTextReport(QWidget *parent, const QString &caption, const QString &text);

} // namespace doralix
