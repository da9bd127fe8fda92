#pragma once
// A tab of the parameter window that shows one parameter group: it builds
// its controls, shows the reads that belong to it and sets its captions.
// The window creates every group tab from its table of tabs, so a group is
// added by naming its tab's factory there.

#include "parameters/window/parameter_host.h"

#include <QWidget>

namespace doralix::parameters {

class GroupTab : public QWidget, public ReadDisplay
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Captions, hints and labels in the current language.
    virtual void ApplyCaptions() = 0;
    // Resets the tab's working state before a read of the controller
    // (the window's PrepareTables).
    virtual void PrepareTables() {}
};

using GroupTabFactory = GroupTab *(*)(ParameterHost &host, QWidget *parent);

} // namespace doralix::parameters
