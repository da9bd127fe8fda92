/*
 * Builds the DO set tab on SetTab: the holiday and week time-zone tables come from the base class,
 * and BuildModes adds, below the pages, a group of three radio buttons for the process mode.
 * ModeField binds that group to field 0 of part 2, converting between the stored digit and the
 * button whose id is the DoMode, so the base class's get and set reach the buttons through Clear,
 * Show and Value.
 */
#include "parameters/window/do_set_tab.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace doralix::parameters {

namespace {

constexpr SetTabNames kNames{
    .numberList = "cbxdoset_no",
    .pages = "pagDoSet",
    .get = "btnDoSet_Get",
    .set = "btnDoSet_Set",
    .numberCaption = text::kDoSetNo,
};

constexpr int kPartC = 2;
constexpr int kModeField = 0;

struct ModeButtonDef
{
    DoMode mode;
    TextId caption;
};
constexpr std::array<ModeButtonDef, 3> kModeButtons{{
    {DoMode::NoUse, text::kNoUse},
    {DoMode::StartEnd, text::kStartEndActive},
    {DoMode::EveryMinute, text::kMinuteActive},
}};

// The process mode as three radio buttons; the button ids are DoMode values.
class ModeField : public SetField
{
public:
    explicit ModeField(QButtonGroup *buttons)
        : SetField([] { return Text(text::kActiveMode); }), m_buttons(buttons)
    {
    }
    void Clear() override { Check(DoMode::NoUse); }
    // The stored number is turned into a DoMode by DoModeOf before its button is checked.
    void Show(int value, const QByteArray &) override { Check(DoModeOf(value)); }
    std::optional<int> Value() const override
    {
        const int checked = m_buttons->checkedId();
        // checkedId is -1 when no button is checked; that case is written as NoUse.
        return DoModeDigit(checked >= 0 ? DoMode(checked) : DoMode::NoUse);
    }

private:
    // button() gives null for an id the group does not hold, so the mode must be one of the three
    // ids added in BuildModes.
    void Check(DoMode mode) { m_buttons->button(int(mode))->setChecked(true); }
    QButtonGroup *m_buttons;
};

} // namespace

DoSetTab::DoSetTab(ParameterHost &host, QWidget *parent) : SetTab(host, kDoSetKind, kNames, parent)
{
    AddHolidayAndWeekTables("tabDoSetHoliday", "cmbDoSet_Holiday", "tabDoSetWeek", "cmbDoSet_Week");
    BuildModes();
}

void DoSetTab::BuildModes()
{
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gboxDoSet_Mode"));
    AddCaption(group, [] { return Text(text::kActiveMode); });
    auto *buttons = new QButtonGroup(group);
    auto *layout = new QHBoxLayout(group);
    int number = 1;
    for (const ModeButtonDef &def : kModeButtons) {
        auto *button = new QRadioButton(group);
        button->setObjectName(QStringLiteral("rbDoSet_Mode%1").arg(number++));
        const TextId caption = def.caption;
        AddCaption(button, [caption] { return Text(caption); });
        // The button id is the DoMode value, which ModeField reads back through checkedId.
        buttons->addButton(button, int(def.mode));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    Bind(kPartC, kModeField, std::make_unique<ModeField>(buttons));
    AddBelowPages(group);
}

} // namespace doralix::parameters
