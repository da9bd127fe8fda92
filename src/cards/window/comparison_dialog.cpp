/*
 * Builds and runs a modal, read-only report window: the text sits in a plain-text box that does
 * not wrap, above a Close button pushed to the right that accepts the dialog. The window opens at
 * a fixed starting size and is given the language font.
 */
#include "cards/window/comparison_dialog.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix::cards {

namespace {
// Starting size of the report window in pixels, set before it is shown.
constexpr QSize kReportSize(640, 420);
}

void ShowComparisonReport(QWidget *parent, const QString &caption, const QString &text)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgCardComparison"));
    dialog.setWindowTitle(caption);
    auto *report = new QPlainTextEdit(&dialog);
    report->setObjectName(QStringLiteral("memComparison"));
    report->setReadOnly(true);
    // Without wrapping, each report line stays on one row and long lines scroll sideways.
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setPlainText(text);
    auto *close = new QPushButton(Text(text::kClose), &dialog);
    close->setObjectName(QStringLiteral("btnCloseComparison"));
    close->setDefault(true);
    // Close accepts the dialog, which ends exec below.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(report);
    layout->addLayout(buttons);
    dialog.resize(kReportSize);
    ApplyLanguageFont(&dialog);
    // exec blocks until the dialog closes; the child widgets and layouts belong to the dialog on
    // the stack and go with it.
    dialog.exec();
}

} // namespace doralix::cards
