#pragma once
// The result of "Compare with controller": a read-only text view that lists,
// group by group, the lines on which the folder and the controller differ,
// with the summary on top and a Close button.

#include "parameters/core/backup_compare.h"

#include <QDialog>

class QPlainTextEdit;

namespace doralix::parameters {

class CompareDialog : public QDialog
{
    Q_OBJECT
public:
    CompareDialog(const FolderComparison &comparison, QWidget *parent);

private:
    QPlainTextEdit *memCompare;
};

} // namespace doralix::parameters
