#pragma once
// A tab of the parameter window that shows one parameter group: it builds
// its controls, binds them to its group's definition, shows the reads that
// belong to it and sets its captions. The window creates every group tab
// from its table of tabs, so a group is added by naming its tab's factory
// there.

#include "parameters/window/parameter_host.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;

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
    // Called before a read-all of `group` runs.
    virtual void BeforeReadAll(const GroupDefinition &) {}
    // The tab has just become the current one.
    virtual void TabShown() {}
    // List tabs: browse mode (true) or edit mode.
    virtual void SetBrowseMode(bool) {}
    // After the opening read: hides the controls of optional settings that
    // the controller did not report (their box has no selection).
    void HideUnanswered();

protected:
    // A write refused before anything was sent: "Error!", one line per
    // reason ("Door #1, Open Time: not a number from 1 to 999") and that
    // nothing was written (shown when interactive).
    static void ShowRefusedWrite(ParameterHost &host, const QStringList &reasons);

    // Registers the controls that go with an optional setting's box.
    void HideWhenUnanswered(const QComboBox *box, const QList<QWidget *> &controls);

private:
    struct OptionalRow
    {
        const QComboBox *box;
        QList<QWidget *> controls;
    };
    QList<OptionalRow> m_optionalRows;
};

using GroupTabFactory = GroupTab *(*)(ParameterHost &host, QWidget *parent);

} // namespace doralix::parameters
