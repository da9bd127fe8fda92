#pragma once
// The "Timer" tab: the list of the 30 timers and an editor of four
// two-digit boxes (from hour, from minute, to hour, to minute).

#include "parameters/groups/timer_group.h"
#include "parameters/window/list_tab.h"

class QLineEdit;

namespace doralix::parameters {

class TimerTab : public ListTab
{
    Q_OBJECT
public:
    TimerTab(ParameterHost &host, QWidget *parent);

protected:
    QString RowOfRead(const ReadStep &step, const QByteArray &reply) const override;
    QStringList DefaultRows() const override;
    void LoadRow(const QString &row) override;
    std::optional<QString> EditedRow(const QString &row, QString *problem) const override;
    ListWrite BuildWrite(const QStringList &rows) const override;
    QWidget *FirstEditor() const override;
    void ApplyEditorCaptions() override {}

private:
    std::array<QLineEdit *, kTimeFieldCount> m_boxes{};
};

} // namespace doralix::parameters
