#pragma once
// The "System Process" tab: controller ID, the system items, the serial
// settings of ports 4A and 4R and the four push buttons.

#include "parameters/window/item_row.h"
#include "parameters/window/group_tab.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace doralix::parameters {

class SystemTab : public GroupTab
{
    Q_OBJECT
public:
    SystemTab(ParameterHost &host, QWidget *parent);

    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void ApplyCaptions() override;

    void btnGetIDClick();
    void btnSetIDClick();
    void btnAE100Click();
    void btnAE101Click();
    void btnAE200Click();
    void btnAE201Click();
    void btnJG_GetClick();
    void btnJG_SetClick();

private:
    void BuildPorts(QGridLayout *grid);
    QGroupBox *BuildPushButtons();
    void WritePort(int port);

    ParameterHost &m_host;
    QList<ItemRow> m_items;
    QLineEdit *m_edSetID;
    QComboBox *m_portBoxes[2];
    QComboBox *m_moduleBoxes[4];
    QComboBox *m_channelBoxes[4];
    QGroupBox *m_gboxPushButton;
};

} // namespace doralix::parameters
