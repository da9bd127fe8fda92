#pragma once
// The "Flow Process" tab: the list of the controller's flows and an editor
// of the nine fields of one flow. The event type chooses the source lists,
// the action type the target lists; Add appends a flow, Delete removes one
// and moves the later ones up a number.

#include "parameters/groups/flow_group.h"
#include "parameters/window/list_tab.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace doralix::parameters {

class FlowTab : public ListTab
{
    Q_OBJECT
public:
    FlowTab(ParameterHost &host, QWidget *parent);

protected:
    QString RowOfRead(const ReadStep &step, const QByteArray &reply) const override;
    bool ShowOtherRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    QStringList DefaultRows() const override;
    void LoadRow(const QString &row) override;
    std::optional<QString> EditedRow(const QString &row, QString *problem) const override;
    std::optional<QString> NewRow(int number, QString *problem) const override;
    QString RenumberedRow(const QString &row, int number) const override;
    QString RowLabel(const QString &row) const override;
    ListWrite BuildWrite(const QStringList &rows) const override;
    QWidget *FirstEditor() const override;
    void ApplyEditorCaptions() override;

private:
    // The lists of the selected type, their first items selected.
    void EventTypeChanged();
    void ActionTypeChanged();
    void Fill(FlowField field, const FlowItemList *list);
    void Select(FlowField field, int value);
    std::optional<QByteArray> EditedData(const QByteArray &kept, QString *problem) const;

    std::array<QComboBox *, kFlowFieldCount> m_boxes{};   // nullptr for the delay and the time
    std::array<const FlowItemList *, kFlowFieldCount> m_lists{}; // what each box lists
    std::array<QLabel *, kFlowFieldCount> m_labels{};
    QLineEdit *m_delay = nullptr;
    QLineEdit *m_time = nullptr;
    // The flow last put into the editor: a list without selection keeps
    // its field as this flow holds it.
    QByteArray m_shown;
    bool m_loading = false; // the type lists' changes are the editor's own
};

} // namespace doralix::parameters
