/*
 * Builds the report dialog on the stack and fills a read-only view with the text, unwrapped, in
 * the system's fixed-width font at the dialog's point size. It blocks in exec until Close or the
 * window's close button ends it.
 */
#include "shell/report/text_report_dialog.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix {

namespace {

// Wide enough for a line of the longest records, tall enough for a screenful.
constexpr int kViewColumns = 90;
constexpr int kViewRows = 28;

} // namespace

void ShowTextReport(QWidget *parent, const QString &caption, const QString &text)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgReport"));
    dialog.setWindowTitle(caption);
    // This comes before the point size is read from the dialog's font below, so the view takes
    // whatever size this call leaves.
    ApplyLanguageFont(&dialog);
    auto *report = new QPlainTextEdit(&dialog);
    report->setObjectName(QStringLiteral("memReport"));
    report->setReadOnly(true);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(dialog.font().pointSize());
    report->setFont(fixed);
    report->setPlainText(text);
    const QFontMetrics metrics(report->font());
    // The minimum size is counted in characters: 90 widths of the digit 0 by 28 line spacings of
    // the view's font. The view therefore grows with the font size.
    report->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * kViewColumns,
                           metrics.lineSpacing() * kViewRows);
    auto *close = new QPushButton(Text(text::kClose), &dialog);
    close->setObjectName(QStringLiteral("btnCloseReport"));
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(report);
    layout->addLayout(buttons);
    dialog.exec();
}

} // namespace doralix
