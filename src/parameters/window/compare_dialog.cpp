/*
 * Builds the comparison dialog: a read-only, unwrapped, fixed-font text view holding the summary,
 * a blank line and then the per-group difference lines that ComparisonSummary and ComparisonLines
 * render, with a default Close button that accepts the dialog. The view's minimum size comes from
 * the font, so it fits about 90 columns by 28 rows whatever font the system gives.
 */
#include "parameters/window/compare_dialog.h"

#include "parameters/core/compare_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

// Wide enough for a line of the longest records, tall enough for a screenful.
constexpr int kViewColumns = 90;
constexpr int kViewRows = 28;

// Wraps Text as a plain function so its address can be handed to ComparisonSummary and
// ComparisonLines as their caption lookup.
QString Current(TextId id) { return Text(id); }

} // namespace

CompareDialog::CompareDialog(const FolderComparison &comparison, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(Text(text::kCompareWithController));
    auto *layout = new QVBoxLayout(this);
    memCompare = new QPlainTextEdit(this);
    memCompare->setObjectName(QStringLiteral("memCompare"));
    memCompare->setReadOnly(true);
    memCompare->setLineWrapMode(QPlainTextEdit::NoWrap);
    memCompare->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStringList lines{ComparisonSummary(comparison, &Current), QString()};
    lines << ComparisonLines(comparison, &Current);
    memCompare->setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetrics metrics(memCompare->font());
    // The width is 90 advances of the digit zero and the height 28 line spacings; at 7 pixels per
    // zero and 16 per line that is 630 by 448.
    memCompare->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * kViewColumns,
                               metrics.lineSpacing() * kViewRows);
    layout->addWidget(memCompare);

    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(Text(text::kClose), this);
    close->setObjectName(QStringLiteral("btnCompareClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

} // namespace doralix::parameters
