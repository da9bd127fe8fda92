/*
 * Builds the time-zone tab's editor of period drop-downs and converts between list rows, those
 * drop-downs and writes, leaving parsing and encoding to the time-zone group's row helpers. Each
 * period box holds one item per value from kEmptyPeriod to kWholeDayPeriod, and an item's index
 * equals its value, so the selected index is the value passed on. Timer replies handled by
 * ShowOtherRead fill m_timerRanges and relabel that value's item in all three boxes at once, and
 * ClearOtherReads empties them again. LoadRow selects a row's values, and EditedRow rebuilds the
 * row from the selected indices.
 */
#include "parameters/window/time_zone_tab.h"

#include "parameters/window/item_row.h"
#include "parameters/window/time_zone_choices.h"
#include "parameters/window/value_box.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace doralix::parameters {

namespace {

// Object names ListTab gives to this tab's list, panels and buttons.
constexpr ListTabNames kNames{
    .list = "lv_timezone",
    .viewPanel = "pnlView_timezone",
    .dataPanel = "pnlData_timerzone2",
    .get = "btnTimezone_Get",
    .set = "btnTimezone_Set",
    .defaultButton = "btnDefault_timezone",
    .edit = "btnEdit_timezone",
    .ok = "btnOK_timezone",
    .cancel = "btnCancel_timezone",
};

constexpr int kPeriodListWidth = 200;
constexpr int kPeriodWidth = 2;
// One caption per period label, in period order.
constexpr std::array<TextId, kPeriodCount> kPeriodCaptions{text::kTimeZone1, text::kTimeZone2, text::kTimeZone3};

} // namespace

TimeZoneTab::TimeZoneTab(ParameterHost &host, QWidget *parent) : ListTab(host, kTimeZoneGroup, kNames, parent)
{
    auto *layout = new QFormLayout(DataPanel());
    // Each label and box is named with the period number from ZeroPadded(period + 1), counting
    // from one.
    for (int period = 0; period < kPeriodCount; ++period) {
        const QString number = ZeroPadded(period + 1);
        auto *label = new QLabel(DataPanel());
        label->setObjectName(QStringLiteral("lblTimeZone") + number);
        auto *box = new QComboBox(DataPanel());
        box->setObjectName(QStringLiteral("cbx%1_TimeZone").arg(number));
        box->setFixedWidth(kPeriodListWidth);
        // Empty items only reserve one index per value; ShowPeriodItem sets their texts.
        for (int value = kEmptyPeriod; value <= kWholeDayPeriod; ++value)
            box->addItem(QString());
        layout->addRow(label, box);
        m_labels[std::size_t(period)] = label;
        m_periods[std::size_t(period)] = box;
    }
    // Gives every item its first text: the empty and whole-day items get their period text, and
    // every other item shows as not read.
    ClearOtherReads();
}

void TimeZoneTab::ApplyEditorCaptions()
{
    for (int period = 0; period < kPeriodCount; ++period)
        m_labels[std::size_t(period)]->setText(TextWithColon(kPeriodCaptions[std::size_t(period)]));
    // Relabels every item, so a language change also reaches the items of timers already read.
    for (int value = kEmptyPeriod; value <= kWholeDayPeriod; ++value)
        ShowPeriodItem(value);
}

QString TimeZoneTab::PeriodItem(int value) const
{
    const QByteArray &range = m_timerRanges[std::size_t(value)];
    // The empty and whole-day values always get their period text, even with no range read; any
    // other value needs a non-empty range from its timer read.
    if (value == kEmptyPeriod || value == kWholeDayPeriod || !range.isEmpty())
        return PeriodItemText(value, range);
    return NotReadItemText(value);
}

void TimeZoneTab::ShowPeriodItem(int value)
{
    const QString item = PeriodItem(value);
    for (QComboBox *box : m_periods)
        box->setItemText(value, item);
}

void TimeZoneTab::ClearOtherReads()
{
    // Forgets every timer read, so every ordinary value shows as not read again.
    m_timerRanges.fill(QByteArray());
    for (int value = kEmptyPeriod; value <= kWholeDayPeriod; ++value)
        ShowPeriodItem(value);
}

bool TimeZoneTab::ShowOtherRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    // Replies for other records, and refused replies, leave the items untouched and return false.
    if (!step.Reads(records::kTimers) || !accepted)
        return false;
    // step.number is used directly as the period value and index, so it must lie between
    // kEmptyPeriod and kWholeDayPeriod.
    m_timerRanges[std::size_t(step.number)] = reply;
    ShowPeriodItem(step.number);
    return true;
}

QString TimeZoneTab::RowOfRead(const ReadStep &step, const QByteArray &reply) const
{
    return TimeZoneRowText(step.number, reply);
}

QStringList TimeZoneTab::DefaultRows() const { return DefaultTimeZoneRows(); }

void TimeZoneTab::LoadRow(const QString &row)
{
    const std::optional<ListRecord> record = TimeZoneRowRecord(row);
    // When the row yields no record or its data does not decode, the editor keeps what it showed
    // before.
    const auto values = record ? DecodeFields(kTimeZoneLayout, record->data) : std::nullopt;
    if (!values)
        return;
    // Each period takes kPeriodWidth bytes of the record data, so period 2 shows bytes 4 and 5 as
    // its read text.
    for (int period = 0; period < kPeriodCount; ++period) {
        // A value no item stands for selects nothing and is shown as read;
        // Ok keeps it unless another item is chosen.
        ShowReadValue(m_periods[std::size_t(period)], (*values)[period], record->data.mid(period * kPeriodWidth, kPeriodWidth));
    }
}

std::optional<QString> TimeZoneTab::EditedRow(const QString &row, QString *) const
{
    const std::optional<ListRecord> record = TimeZoneRowRecord(row);
    // A row that yields no record comes back unchanged and sets no problem.
    if (!record)
        return row;
    std::array<int, kPeriodCount> chosen{};
    for (int period = 0; period < kPeriodCount; ++period)
        chosen[std::size_t(period)] = m_periods[std::size_t(period)]->currentIndex();
    // Keeps the record's number and rebuilds its data from the old data and the three chosen
    // indices.
    return TimeZoneRowText(record->number, EditedTimeZoneData(record->data, chosen));
}

ListWrite TimeZoneTab::BuildWrite(const QStringList &rows) const { return BuildTimeZoneWrite(rows); }

QWidget *TimeZoneTab::FirstEditor() const { return m_periods[0]; }

} // namespace doralix::parameters
