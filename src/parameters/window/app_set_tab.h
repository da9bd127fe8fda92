#pragma once
// The "APPSet" tab: one application set at a time, on four pages: the
// readers it may use and the doors it may leave through directly, the PIN
// time zones of each door, and the time zone and exit permission of each
// holiday type and each day of the week.

#include "parameters/groups/app_set_group.h"
#include "parameters/window/set_tab.h"

class QCheckBox;
class QGroupBox;

namespace doralix::parameters {

class AppSetTab : public SetTab
{
    Q_OBJECT
public:
    AppSetTab(ParameterHost &host, QWidget *parent);

private:
    void BuildAccessPage();
    void BuildPinPage();
    // A group of four check boxes named `prefix` + n + `suffix` and captioned
    // `word` + " #" + n (n from `first`), bound as one digit to `field` of part A.
    QGroupBox *NewBitsGroup(QWidget *page, TextId caption, TextId word, const QString &prefix, const QString &suffix,
                            int first, int field);
};

} // namespace doralix::parameters
