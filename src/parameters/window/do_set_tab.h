#pragma once
// The "DoSet" tab: one DO set at a time: the time zone of each holiday type
// and of each day of the week on two pages, and the process mode under them.

#include "parameters/groups/do_set_group.h"
#include "parameters/window/set_tab.h"

namespace doralix::parameters {

class DoSetTab : public SetTab
{
    Q_OBJECT
public:
    DoSetTab(ParameterHost &host, QWidget *parent);

private:
    void BuildModes();
};

} // namespace doralix::parameters
