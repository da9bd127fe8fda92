#pragma once
// The "Module Process" tab: Wiegand reader IDs, a module's bus ID by serial
// number, the plug-and-play search, the module table, item 76 and the
// readers with a keypad.

#include "parameters/window/item_row.h"
#include "parameters/window/group_tab.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace doralix::parameters {

class ModuleTab : public GroupTab
{
    Q_OBJECT
public:
    ModuleTab(ParameterHost &host, QWidget *parent);

    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    // The Wiegand boxes' state before the first read: ID 1, ID 2, disabled, disabled.
    void PrepareTables() override;
    void ApplyCaptions() override;

    void btnGetWieClick();
    void btnSetWieClick();
    void btnSetMDIDClick();
    void btnGetMDIDClick();
    void btnModulePnPClick();
    void btnGetModuleClick();
    void btn177Click();
    void btn277Click();

private:
    QWidget *BuildWiegand();
    QWidget *BuildModuleId();
    QWidget *BuildModuleFunction();
    QWidget *BuildKeypad();
    int BusIdToWrite() const;

    ParameterHost &m_host;
    QComboBox *m_wiegand[4];
    QLineEdit *m_edMDID;
    QLineEdit *m_edMDSN;
    QComboBox *m_cmbMDType;
    QPlainTextEdit *m_moModule;
    QCheckBox *m_keypad[8];
    ItemRow m_item76{};
};

} // namespace doralix::parameters
