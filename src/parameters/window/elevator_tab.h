#pragma once
// The "Elevator Floor Control" tab: the list of the 64 floor sets and, on
// its data panel, one check box per floor (four columns of sixteen) for the
// set being edited.

#include "parameters/groups/elevator_group.h"
#include "parameters/window/list_tab.h"

#include <array>

class QCheckBox;

namespace doralix::parameters {

class ElevatorTab : public ListTab
{
    Q_OBJECT
public:
    ElevatorTab(ParameterHost &host, QWidget *parent);

protected:
    QString RowOfRead(const ReadStep &step, const QByteArray &reply) const override;
    void LoadRow(const QString &row) override;
    std::optional<QString> EditedRow(const QString &row, QString *problem) const override;
    ListWrite BuildWrite(const QStringList &rows) const override;
    QString WriteProgress(int index, int number) const override;
    QString RowLabel(const QString &row) const override;
    QWidget *FirstEditor() const override;
    void ApplyEditorCaptions() override {}

private:
    std::array<QCheckBox *, kFloorCount> m_floors{};
};

} // namespace doralix::parameters
