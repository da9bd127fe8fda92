#pragma once
// What the list tabs share: a read-only list with one row per record read,
// browse and edit mode (switched for all list tabs at once), one row edited
// at a time with Edit, Ok and Cancel, optionally Add and Delete for lists
// numbered by place, Default rows, reading the group into the list ("OK!"
// when at least one row was read) and writing the list back
// with its opening command and one write per row. A list tab adds its editor
// on the data panel and says how its rows are made, loaded and edited.

#include "parameters/core/list_write.h"
#include "parameters/window/group_tab.h"

#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

namespace doralix::parameters {

// Object names of a list tab's shared controls.
struct ListTabNames
{
    const char *list;
    const char *viewPanel;   // holds the list; enabled in browse mode
    const char *dataPanel;   // holds the editor; enabled in edit mode
    const char *get;
    const char *set;
    const char *defaultButton;
    const char *edit;
    const char *ok;
    const char *cancel;
    int listWidth = 260;      // pixels
    bool hasDefault = true;   // false: the Default button is hidden and does nothing
    // Add and Delete, for lists whose rows are numbered by their place;
    // nullptr where a list has a fixed set of rows.
    const char *add = nullptr;
    const char *del = nullptr;
    bool addsRows = true;     // false: Add and Delete are hidden and do nothing
};

class ListTab : public GroupTab
{
    Q_OBJECT
public:
    ListTab(ParameterHost &host, const GroupDefinition &group, const ListTabNames &names, QWidget *parent);

    // The group's reads: the replies kept as backup lines become the rows;
    // the tab may show its other reads as it likes.
    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void BeforeReadAll(const GroupDefinition &group) override;
    void TabShown() override;
    void SetBrowseMode(bool browse) override;
    void ApplyCaptions() override;

    void GetClick();
    void SetClick();
    void DefaultClick();
    void EditClick();
    // Ok appends a row numbered after the last one.
    void AddClick();
    // Deletes the selected row; the rows after it move up a number.
    void DeleteClick();
    // False when the editor holds what cannot be written: the reason is
    // shown and the tab stays in edit mode.
    bool OkClick();
    void CancelClick();

protected:
    ParameterHost &Host() const { return m_host; }
    QWidget *DataPanel() const { return m_dataPanel; }

    // The row of a record read.
    virtual QString RowOfRead(const ReadStep &step, const QByteArray &reply) const = 0;
    // A read of the group that is not a row; true when it was shown.
    virtual bool ShowOtherRead(const ReadStep &, bool, const QByteArray &) { return false; }
    // Forgets what the other reads showed, before the group is read again.
    virtual void ClearOtherReads() {}
    // The rows Default puts into the list (tabs that have Default).
    virtual QStringList DefaultRows() const { return {}; }
    // Puts a row into the editor; a row that is not well formed leaves it.
    virtual void LoadRow(const QString &row) = 0;
    // The row as the editor has changed it; nothing, with `problem` set,
    // when the editor holds something that cannot be written.
    virtual std::optional<QString> EditedRow(const QString &row, QString *problem) const = 0;
    virtual ListWrite BuildWrite(const QStringList &rows) const = 0;
    // What the status bar shows after "Writing ..." while the row at list
    // position `index` is sent as record `number`.
    virtual QString WriteProgress(int index, int number) const;
    // For lists with Add and Delete: a new row numbered `number` from the
    // editor (nothing, with `problem` set, as EditedRow), and `row`
    // numbered `number` instead.
    virtual std::optional<QString> NewRow(int, QString *) const { return std::nullopt; }
    virtual QString RenumberedRow(const QString &row, int) const { return row; }
    // How a report names the row ("[07]").
    virtual QString RowLabel(const QString &row) const;
    virtual QWidget *FirstEditor() const = 0;
    virtual void ApplyEditorCaptions() = 0;

private:
    bool Browsing() const;
    QStringList Rows() const;
    void ClearList();
    void AppendRow(const QString &row);
    void SelectFirstRow();
    void LoadSelectedRow();
    void LeaveEditing();
    void ShowWriteOutcome(const ListWriteOutcome &outcome, const QStringList &rows);

    ParameterHost &m_host;
    const GroupDefinition &m_group;
    QListWidget *m_list;
    QWidget *m_viewPanel;
    QWidget *m_dataPanel;
    QPushButton *m_get;
    QPushButton *m_set;
    QPushButton *m_default;
    QPushButton *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    bool m_reacting = true; // the list's selection changes load the editor
    bool m_editing = false; // Edit pressed, Ok or Cancel not yet
    bool m_adding = false;  // Add pressed, Ok or Cancel not yet
};

} // namespace doralix::parameters
