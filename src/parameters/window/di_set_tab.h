#pragma once
// The "DiSet" tab: one DI set at a time, on three pages: the time zone of
// each holiday type, the time zone of each day of the week, and the four
// inputs of the set, each a trigger mode, a module and a channel.

#include "parameters/groups/di_set_group.h"
#include "parameters/window/set_tab.h"

namespace doralix::parameters {

class DiSetTab : public SetTab
{
    Q_OBJECT
public:
    DiSetTab(ParameterHost &host, QWidget *parent);

private:
    void BuildInputPage();
};

} // namespace doralix::parameters
