#pragma once
// The "TimeZone" tab: the list of the 60 time zones and an editor of three
// period lists. Each period list holds one item per period value, 00 to 31,
// at the index of that value, so a value always means the same timer; a
// timer that could not be read keeps its place, shown as not read.

#include "parameters/groups/time_zone_group.h"
#include "parameters/window/list_tab.h"

class QComboBox;
class QLabel;

namespace doralix::parameters {

class TimeZoneTab : public ListTab
{
    Q_OBJECT
public:
    TimeZoneTab(ParameterHost &host, QWidget *parent);

protected:
    QString RowOfRead(const ReadStep &step, const QByteArray &reply) const override;
    bool ShowOtherRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void ClearOtherReads() override;
    QStringList DefaultRows() const override;
    void LoadRow(const QString &row) override;
    std::optional<QString> EditedRow(const QString &row, QString *problem) const override;
    ListWrite BuildWrite(const QStringList &rows) const override;
    QWidget *FirstEditor() const override;
    void ApplyEditorCaptions() override;

private:
    QString PeriodItem(int value) const;
    void ShowPeriodItem(int value);

    std::array<QComboBox *, kPeriodCount> m_periods{};
    std::array<QLabel *, kPeriodCount> m_labels{};
    // The range of each timer read, by period value; empty: not read.
    std::array<QByteArray, kWholeDayPeriod + 1> m_timerRanges{};
};

} // namespace doralix::parameters
