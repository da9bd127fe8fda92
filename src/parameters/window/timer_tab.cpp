/*
 * Builds the timer tab's editor of four two-digit boxes in one row and converts between list rows
 * and those boxes, with parsing and encoding left to the timer group's helpers. LoadRow copies
 * each field's two bytes into its box as text, and EditedRow reads the four texts back through
 * EditedTimerData, refusing the edit when either the row or the texts fail.
 */
#include "parameters/window/timer_tab.h"

#include "parameters/window/item_row.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace doralix::parameters {

namespace {

constexpr ListTabNames kNames{
    .list = "lv_timer",
    .viewPanel = "pnlView_timer",
    .dataPanel = "pnlData_timer2",
    .get = "btnTimer_Get",
    .set = "btnTimer_Set",
    .defaultButton = "btnDefault_timer",
    .edit = "btnEdit_timer",
    .ok = "btnOK_timer",
    .cancel = "btnCancel_timer",
};

constexpr int kFieldWidth = 2;
// Separators placed before the second, third and fourth boxes, giving hh:mm~hh:mm.
constexpr char kSeparators[] = ":~:";

} // namespace

TimerTab::TimerTab(ParameterHost &host, QWidget *parent) : ListTab(host, kTimerGroup, kNames, parent)
{
    auto *layout = new QHBoxLayout(DataPanel());
    for (int field = 0; field < kTimeFieldCount; ++field) {
        // kSeparators[field - 1] puts ':' before field 1, '~' before field 2 and ':' before field
        // 3.
        if (field > 0)
            layout->addWidget(new QLabel(QString(QLatin1Char(kSeparators[field - 1])), DataPanel()));
        // Boxes are named edt01_timer to edt04_timer by ZeroPadded, and get "00" and kFieldWidth
        // through NewDigitsEdit.
        QLineEdit *box = NewDigitsEdit(QStringLiteral("edt%1_timer").arg(ZeroPadded(field + 1)), QStringLiteral("00"),
                                       kFieldWidth, DataPanel());
        // Caps each box at twice the width of four zeros in its own font.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) * 2);
        layout->addWidget(box);
        m_boxes[std::size_t(field)] = box;
    }
    // The stretch keeps the boxes and separators packed on the left.
    layout->addStretch(1);
}

QString TimerTab::RowOfRead(const ReadStep &step, const QByteArray &reply) const
{
    return TimerRowText(step.number, reply);
}

QStringList TimerTab::DefaultRows() const { return DefaultTimerRows(); }

void TimerTab::LoadRow(const QString &row)
{
    // A row that yields no record leaves the boxes as they were.
    const std::optional<ListRecord> record = TimerRowRecord(row);
    if (!record)
        return;
    // The fields as the row holds them; one that is no number stays visible
    // as it is and cannot be confirmed until it is corrected.
    for (int field = 0; field < kTimeFieldCount; ++field)
        m_boxes[std::size_t(field)]->setText(QString::fromLatin1(record->data.mid(field * kFieldWidth, kFieldWidth)));
}

std::optional<QString> TimerTab::EditedRow(const QString &row, QString *problem) const
{
    const std::optional<ListRecord> record = TimerRowRecord(row);
    std::array<QString, kTimeFieldCount> texts;
    for (int field = 0; field < kTimeFieldCount; ++field)
        texts[std::size_t(field)] = m_boxes[std::size_t(field)]->text();
    const std::optional<QByteArray> data = EditedTimerData(texts);
    // A row without a record and texts that EditedTimerData rejects both give the
    // one-or-two-digits problem and no row.
    if (!record || !data) {
        *problem = Text(text::kEnterOneOrTwoDigits);
        return std::nullopt;
    }
    // The record's number is kept and only its data is replaced.
    return TimerRowText(record->number, *data);
}

ListWrite TimerTab::BuildWrite(const QStringList &rows) const { return BuildTimerWrite(rows); }

QWidget *TimerTab::FirstEditor() const { return m_boxes[0]; }

} // namespace doralix::parameters
