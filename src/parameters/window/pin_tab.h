#pragma once
// The "Anti-Forced / Open PIN" tab: one box per anti-forced PIN (4) and per
// door-open PIN (16), read and written as the PIN group defines them.

#include "parameters/window/group_tab.h"

#include <array>

class QLabel;
class QLineEdit;

namespace doralix::parameters {

class PinTab : public GroupTab
{
    Q_OBJECT
public:
    PinTab(ParameterHost &host, QWidget *parent);

    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void BeforeReadAll(const GroupDefinition &group) override;
    void TabShown() override;
    void ApplyCaptions() override;

    void btnPin_GetPinClick();
    void btnPin_SetPinClick();

private:
    void ShowUnread();

    ParameterHost &m_host;
    std::array<QLineEdit *, 4> m_antiForced{};
    std::array<QLineEdit *, 16> m_doorOpen{};
    std::array<QLabel *, 4> m_antiForcedLabels{};
    std::array<QLabel *, 16> m_doorOpenLabels{};
};

} // namespace doralix::parameters
