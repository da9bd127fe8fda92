/*
 * Implements the shared list tab: a list of rows read from the controller on the left and, on the
 * right, a data panel the subclass fills with editors, above the Get, Set, Default, Edit, Ok and
 * Cancel buttons and optional Add and Delete buttons. The tab is either browsing, where the list
 * drives the editor, or editing, where only the editor, Ok and Cancel are enabled; which of the
 * two is read from the Edit button's enabled state. Subclasses supply the row format through
 * virtual hooks: how a read becomes a row, how a row loads into the editor, how edits become a row
 * again, and how the rows become a write. m_reacting, lowered by NoReaction while the list is
 * rebuilt, keeps those rebuilds from reloading the editor row by row.
 */
#include "parameters/window/list_tab.h"

#include "parameters/window/item_row.h"
#include "parameters/window/wait_cursor.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

constexpr int kRowLabelLength = 4; // "[07]"
// A list of fewer rows than this shows its top after a delete, a longer one
// its bottom.
constexpr int kRowsShownAtTop = 26;

// Keeps the list's selection changes from loading the editor while a
// handler rebuilds the list.
class NoReaction
{
public:
    // The flag is lowered on construction and raised on destruction, so a scope holds it down
    // exactly while the list is being changed.
    explicit NoReaction(bool &reacting) : m_reacting(reacting) { m_reacting = false; }
    ~NoReaction() { m_reacting = true; }
    NoReaction(const NoReaction &) = delete;
    NoReaction &operator=(const NoReaction &) = delete;

private:
    bool &m_reacting;
};

} // namespace

ListTab::ListTab(ParameterHost &host, const GroupDefinition &group, const ListTabNames &names, QWidget *parent)
    : GroupTab(parent), m_host(host), m_group(group)
{
    m_viewPanel = new QWidget(this);
    m_viewPanel->setObjectName(QLatin1String(names.viewPanel));
    m_list = new QListWidget(m_viewPanel);
    m_list->setObjectName(QLatin1String(names.list));
    m_list->setFixedWidth(names.listWidth);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *viewLayout = new QVBoxLayout(m_viewPanel);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(m_list);

    m_dataPanel = new QWidget(this);
    m_dataPanel->setObjectName(QLatin1String(names.dataPanel));

    m_get = NewReadIconButton(QLatin1String(names.get), this);
    m_set = NewWriteIconButton(QLatin1String(names.set), this);
    m_default = NewButton(QLatin1String(names.defaultButton), QString(), this);
    m_edit = NewButton(QLatin1String(names.edit), QString(), this);
    m_ok = NewButton(QLatin1String(names.ok), QString(), this);
    m_cancel = NewButton(QLatin1String(names.cancel), QString(), this);

    auto *buttons = new QGridLayout;
    int buttonRow = 0;
    buttons->addWidget(m_get, buttonRow, 0);
    buttons->addWidget(m_set, buttonRow++, 1);
    buttons->addWidget(m_default, buttonRow++, 0, 1, 2);
    // Add and Delete exist only when both names are given. Without addsRows they are created but
    // hidden, so ApplyCaptions and SetBrowseMode still find them; the grid row only advances when
    // they are placed, so no gap is left.
    if (names.add && names.del) {
        m_add = NewButton(QLatin1String(names.add), QString(), this);
        m_delete = NewButton(QLatin1String(names.del), QString(), this);
        if (names.addsRows) {
            buttons->addWidget(m_add, buttonRow, 0);
            buttons->addWidget(m_delete, buttonRow++, 1);
            connect(m_add, &QPushButton::clicked, this, &ListTab::AddClick);
            connect(m_delete, &QPushButton::clicked, this, &ListTab::DeleteClick);
        } else {
            m_add->hide();
            m_delete->hide();
        }
    }
    buttons->addWidget(m_edit, buttonRow++, 0, 1, 2);
    buttons->addWidget(m_ok, buttonRow, 0);
    buttons->addWidget(m_cancel, buttonRow, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_dataPanel);
    side->addLayout(buttons);
    side->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_viewPanel);
    layout->addLayout(side);
    layout->addStretch(1);

    connect(m_get, &QPushButton::clicked, this, &ListTab::GetClick);
    connect(m_set, &QPushButton::clicked, this, &ListTab::SetClick);
    if (names.hasDefault)
        connect(m_default, &QPushButton::clicked, this, &ListTab::DefaultClick);
    else
        m_default->hide();
    connect(m_edit, &QPushButton::clicked, this, &ListTab::EditClick);
    connect(m_ok, &QPushButton::clicked, this, &ListTab::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &ListTab::CancelClick);
    // A click on the row that is already current changes no row, so only this handler reloads that
    // row in that case.
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        if (Browsing())
            LoadSelectedRow();
    });
    // Any move of the selection, by mouse or keyboard, shows the row now
    // selected: the editor never holds another row than the one it changes.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (m_reacting && Browsing())
            LoadSelectedRow();
    });
    // Called from the constructor, this runs ListTab's own SetBrowseMode even if a subclass
    // overrides it.
    SetBrowseMode(true);
}

void ListTab::ApplyCaptions()
{
    m_get->setToolTip(Text(text::kReadFromDevice));
    m_set->setToolTip(Text(text::kWriteToDevice));
    m_default->setText(Text(text::kDefault));
    m_edit->setText(Text(text::kEdit));
    m_ok->setText(Text(text::kOk));
    m_cancel->setText(Text(text::kCancelEdit));
    // Add and Delete are created together, so checking one covers both; the subclass's captions
    // come last.
    if (m_add) {
        m_add->setText(Text(text::kAdd));
        m_delete->setText(Text(text::kDelete));
    }
    ApplyEditorCaptions();
}

bool ListTab::Shows(const ReadStep &step) const { return step.lineGroup == m_group.group; }

// Record steps become rows in reply order and report true once a row is added; every other step
// goes to ShowOtherRead.
bool ListTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    if (!step.keepsLine)
        return ShowOtherRead(step, accepted, reply);
    // A record that could not be read has no row.
    if (!accepted)
        return false;
    AppendRow(RowOfRead(step, reply));
    return true;
}

// Only a read-all of this tab's own group clears it, with the same steps GetClick takes before
// reading.
void ListTab::BeforeReadAll(const GroupDefinition &group)
{
    if (group.group != m_group.group)
        return;
    LeaveEditing();
    ClearList();
    ClearOtherReads();
}

void ListTab::TabShown()
{
    // Every visit reads the list afresh and says how it went.
    m_host.SetInteractive(true);
    // Interactive is set before the reads and set again after them, so the tab stays interactive
    // whatever state the reads left.
    GetClick();
    m_host.SetInteractive(true);
    m_list->setFocus();
}

// Browse enables the list side and disables the editor side, and edit mode does the reverse. The
// editing flags are only cleared here; EditClick, AddClick and OkClick set them themselves after
// switching mode.
void ListTab::SetBrowseMode(bool browse)
{
    for (QWidget *control : {static_cast<QWidget *>(m_edit), m_viewPanel, static_cast<QWidget *>(m_default),
                             static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_delete)}) {
        if (control)
            control->setEnabled(browse);
    }
    for (QWidget *control : {m_dataPanel, static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        control->setEnabled(!browse);
    if (browse) {
        m_editing = false;
        m_adding = false;
    }
}

// Mode changes go through the host, and this tab reads the result back from the Edit button.
bool ListTab::Browsing() const { return m_edit->isEnabled(); }

QStringList ListTab::Rows() const
{
    QStringList rows;
    for (int row = 0; row < m_list->count(); ++row)
        rows.append(m_list->item(row)->text());
    return rows;
}

void ListTab::ClearList()
{
    NoReaction quiet(m_reacting);
    m_list->clear();
}

void ListTab::AppendRow(const QString &row)
{
    {
        NoReaction quiet(m_reacting);
        m_list->addItem(row);
    }
    // The first row read is selected and shown at once, whoever reads.
    if (m_list->count() == 1)
        SelectFirstRow();
}

// The selection is moved quietly and the row then loaded once, explicitly, rather than through the
// selection signal.
void ListTab::SelectFirstRow()
{
    if (m_list->count() == 0)
        return;
    {
        NoReaction quiet(m_reacting);
        m_list->setCurrentRow(0);
        m_list->scrollToTop();
    }
    LoadSelectedRow();
}

void ListTab::LoadSelectedRow()
{
    if (const QListWidgetItem *item = m_list->currentItem())
        LoadRow(item->text());
}

void ListTab::LeaveEditing()
{
    // A list read or replaced afresh drops an edit in progress: its values
    // belong to a row that is no longer there.
    if (m_editing || m_adding || !Browsing())
        m_host.SetBrowseMode(true);
}

void ListTab::GetClick()
{
    BusyFrame busy(m_host);
    WaitCursor cursor;
    LeaveEditing();
    ClearList();
    ClearOtherReads();
    m_host.RunReads(m_group.ReadSteps(), ParameterHost::ReadsSucceed::WhenAnyLineShown);
    if (m_host.Interactive())
        m_list->setFocus();
}

// The default rows replace the list only in the tab; nothing reaches the controller until Set.
void ListTab::DefaultClick()
{
    BusyFrame busy(m_host);
    LeaveEditing();
    ClearList();
    {
        NoReaction quiet(m_reacting);
        m_list->addItems(DefaultRows());
    }
    SelectFirstRow();
    m_list->setFocus();
}

void ListTab::EditClick()
{
    // With an empty list there is no row to edit, so the tab stays in browse mode.
    if (m_list->count() == 0)
        return;
    m_host.SetBrowseMode(false);
    m_editing = true;
    FirstEditor()->setFocus();
}

void ListTab::AddClick()
{
    if (!Browsing())
        return;
    // The editor keeps what it shows: the new row starts from it.
    m_host.SetBrowseMode(false);
    m_adding = true;
    m_editing = false;
    FirstEditor()->setFocus();
}

// Example: with rows numbered 1 to 5, deleting index 2 (row 3) leaves the old rows 4 and 5 at
// indices 2 and 3, and they are renumbered 3 and 4. The selection stays at index 2, or moves to
// the new last row when the last row was deleted. On an emptied list the index becomes -1 and
// LoadSelectedRow loads nothing.
void ListTab::DeleteClick()
{
    const int deleted = m_list->currentRow();
    if (!Browsing() || deleted < 0)
        return;
    {
        NoReaction quiet(m_reacting);
        delete m_list->takeItem(deleted);
        for (int row = deleted; row < m_list->count(); ++row)
            m_list->item(row)->setText(RenumberedRow(m_list->item(row)->text(), row + 1));
        if (m_list->count() < kRowsShownAtTop)
            m_list->scrollToTop();
        else
            m_list->scrollToBottom();
        m_list->setCurrentRow(std::min(deleted, int(m_list->count()) - 1));
    }
    LoadSelectedRow();
    m_list->setFocus();
}

// Returns false only when the subclass refuses the edit, which leaves edit mode on with the
// problem shown; with nothing pending it just returns to browse mode and returns true.
bool ListTab::OkClick()
{
    QListWidgetItem *item = m_list->currentItem();
    QString problem;
    std::optional<QString> row;
    if (m_editing && item) {
        row = EditedRow(item->text(), &problem);
        if (row)
            item->setText(*row);
    } else if (m_adding) {
        // A new row is numbered one past the current count and goes at the end of the list.
        row = NewRow(int(m_list->count()) + 1, &problem);
        if (row) {
            NoReaction quiet(m_reacting);
            m_list->addItem(*row);
            m_list->setCurrentRow(int(m_list->count()) - 1);
            m_list->scrollToBottom();
        }
    }
    if (((m_editing && item) || m_adding) && !row) {
        m_host.ShowMessageText(problem);
        FirstEditor()->setFocus();
        return false;
    }
    m_host.SetBrowseMode(true);
    m_editing = false;
    m_adding = false;
    m_list->setFocus();
    return true;
}

void ListTab::CancelClick()
{
    m_host.SetBrowseMode(true);
    m_editing = false;
    m_adding = false;
    LoadSelectedRow();
    m_list->setFocus();
}

void ListTab::SetClick()
{
    // A pending edit is part of what is written; one that cannot be
    // written stops the write before anything is sent.
    if ((m_editing || m_adding) && !OkClick())
        return;
    {
        CommandFrame frame(m_host, true);
        WaitCursor cursor;
        NoReaction quiet(m_reacting);
        // The rows are taken once, before writing, so the progress labels and the failure report
        // index the same list that was written.
        const QStringList rows = Rows();
        const QString writing = Text(text::kWriting) + QStringLiteral("  ");
        const ListWriteOutcome outcome = RunListWrite(BuildWrite(rows), [this, &writing](int index, int number) {
            m_host.SetStatus(QString(), writing + WriteProgress(index, number));
        });
        ShowWriteOutcome(outcome, rows);
    }
    m_list->setFocus();
}

// By default the progress shows only the row's number and ignores its index.
QString ListTab::WriteProgress(int, int number) const { return QString::number(number); }

QString ListTab::RowLabel(const QString &row) const { return row.left(kRowLabelLength); }

void ListTab::ShowWriteOutcome(const ListWriteOutcome &outcome, const QStringList &rows)
{
    // A full success reloads the first row even when the tab is not interactive.
    if (outcome.Succeeded())
        SelectFirstRow();
    if (!m_host.Interactive())
        return;
    const QString failure = outcome.firstFailure ? FailureLine(*outcome.firstFailure) : QString();
    // When nothing could be opened, or there were no rows, the general outcome is shown instead of
    // a row list.
    if (outcome.Succeeded() || !outcome.opened || rows.isEmpty()) {
        m_host.ShowOutcome(outcome.Succeeded(), failure);
        return;
    }
    // Some rows did not reach the controller: "Error!" and which ones.
    QList<int> notWritten = outcome.failed + outcome.unwritable;
    std::sort(notWritten.begin(), notWritten.end());
    QStringList labels;
    for (int index : notWritten)
        labels.append(RowLabel(rows[index]));
    m_host.ShowOutcome(false, WithDetail(Text(text::kRowsNotWritten) + u' ' + labels.join(QLatin1Char(' ')), failure));
}

} // namespace doralix::parameters
