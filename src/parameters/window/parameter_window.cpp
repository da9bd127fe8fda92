/*
 * Builds the parameter dialog: a tab control whose pages come from a fixed table, a two-panel
 * status bar, and hidden per-group save memos with their read-all and write-all buttons. Tabs and
 * item rows reach the controller through the ParameterHost methods here. RunReads passes each step
 * through a ReadFrame, whose FinishRead call routes the reply to an item box or to the group tab
 * that shows it, and appends kept lines to the group's save memo. Every command runs inside
 * EnterBusy and LeaveBusy, which disable the tabs and count nesting in m_busy; done() waits until
 * that count is back to zero. The constructor borrows the owner's progress window when there is
 * one and installs a send hook that advances it; the destructor puts the previous hook back.
 */
#include "parameters/window/parameter_window.h"

#include "link/device_link.h"
#include "parameters/core/backup_files.h"
#include "parameters/groups/system_group.h"
#include "parameters/window/about_notes.h"
#include "parameters/window/app_set_tab.h"
#include "parameters/window/di_set_tab.h"
#include "parameters/window/do_set_tab.h"
#include "parameters/window/door_set_tab.h"
#include "parameters/window/elevator_tab.h"
#include "parameters/window/flow_tab.h"
#include "parameters/window/item_row.h"
#include "parameters/window/module_tab.h"
#include "parameters/window/pin_tab.h"
#include "parameters/window/read_frame.h"
#include "parameters/window/system_tab.h"
#include "parameters/window/time_zone_tab.h"
#include "parameters/window/timer_tab.h"
#include "parameters/window/value_box.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_version.h"
#include "platform/window_placement.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

// Default window size, used when placing the dialog at construction and again at its first
// showing.
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kWindowMargin = 4;
constexpr int kPanel0Width = 100;
constexpr int kPanel1Width = 400;
// A message's first line decides its icon: ShowMessageText shows a warning only when that line
// equals kError.
constexpr char kOk[] = "OK!";
constexpr char kError[] = "Error!";

// Factory matching GroupTabFactory, so each table row can name its tab type as &NewTab<Type>.
template <typename Tab>
GroupTab *NewTab(ParameterHost &host, QWidget *parent)
{
    return new Tab(host, parent);
}

// The tabs in page order. A group tab names its factory; a tab without one
// stays empty until its group is built. The about and backup tabs belong to
// the window itself.
struct TabDef
{
    // Object name given to the page.
    const char *name;
    // Tab text until ApplyCaptions replaces it with the catalogue text.
    const char *designCaption;
    // Catalogue entry used for both the tab text and its tooltip.
    TextId captionEntry;
    GroupTabFactory factory;
};

// Indices of the pages the window builds itself; BuildTabs checks these before the factory, which
// is why those rows carry a null factory.
constexpr int kAboutTab = 0;
constexpr int kBackupTab = 1;

// Row index is the page index: ApplyCaptions and BuildTabs both walk this table by position, so
// the order here is the tab order.
constexpr TabDef kTabs[kTabCount] = {
    {"ts00", "about", text::kAboutTab, nullptr},
    {"ts01", "Backup/Restore", text::kParameterBackupRestore, nullptr},
    {"ts02", "System Process", text::kSystemProcess, &NewTab<SystemTab>},
    {"ts03", "Module Process", text::kModuleProcess, &NewTab<ModuleTab>},
    {"ts04", "Door Set", text::kDoorSet, &NewTab<DoorSetTab>},
    {"ts05", "Timer", text::kTimer, &NewTab<TimerTab>},
    {"ts06", "TimeZone", text::kTimeZone, &NewTab<TimeZoneTab>},
    {"ts07", "APPSet", text::kAppSet, &NewTab<AppSetTab>},
    {"ts08", "DiSet", text::kDiSet, &NewTab<DiSetTab>},
    {"ts09", "DoSet", text::kDoSet, &NewTab<DoSetTab>},
    {"ts10", "Flow Process", text::kFlowProcess, &NewTab<FlowTab>},
    {"ts11", "Elevator", text::kElevatorFloorControl, &NewTab<ElevatorTab>},
    {"ts12", "Anti-Forced / Open PIN", text::kAntiForcedOpenPin, &NewTab<PinTab>},
};

} // namespace

TfrmParameter::TfrmParameter(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmParameter"));
    // Only a direct child of the owner is reused; otherwise the dialog makes its own progress
    // window as its child.
    if (owner)
        m_progress = owner->findChild<TfrmProcess *>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_progress)
        m_progress = new TfrmProcess(this);

    auto *layout = new QVBoxLayout(this);
    // The status bar closes the window at the bottom, as in the other windows.
    layout->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, 0);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // Every tab is reachable at once: the window is made wide enough for the
    // whole tab bar where the screen allows, and only on a narrower screen
    // are the longest captions shortened (the full caption is the tab's hint).
    pcMain->setUsesScrollButtons(false);
    pcMain->setElideMode(Qt::ElideRight);
    sbMain = new QStatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    m_panel0 = new QLabel(sbMain);
    m_panel0->setFixedWidth(kPanel0Width);
    m_panel0->setAlignment(Qt::AlignCenter);
    m_panel1 = new QLabel(sbMain);
    m_panel1->setFixedWidth(kPanel1Width);
    sbMain->addWidget(m_panel0);
    sbMain->addWidget(m_panel1);
    layout->addWidget(pcMain);
    layout->addWidget(sbMain);

    // Single-shot timer started from showEvent, so tmrStartTimer runs only once the dialog is on
    // screen and its event loop is turning.
    tmrStart.setObjectName(QStringLiteral("tmrStart"));
    tmrStart.setSingleShot(true);
    tmrStart.setInterval(1);
    connect(&tmrStart, &QTimer::timeout, this, &TfrmParameter::tmrStartTimer);

    BuildTabs();
    BuildHiddenControls();

    m_interactive = true;
    m_backupMode = false;
    m_restoreSuccess = true;
    SetSilentMode(false);
    // Must follow BuildTabs and BuildHiddenControls: item boxes are looked up by object name among
    // the controls those created, and a name not found leaves a null entry.
    FillItemBoxTable();

    pcMain->setCurrentIndex(0);
    PlaceOnScreen(this, QSize(kWindowWidth, kWindowHeight), owner);

    // The shared progress state is reset so text or a cancel request left by an earlier run does
    // not leak into this window.
    m_progress->HideProgress();
    EndProgress();
    SharedProgress().ProgressText.clear();
    SharedProgress().CancelRequested = false;

    // The hook returned is the one in place before; it is kept so the destructor can reinstate it.
    // OnSend then runs on every send.
    m_previousHook = SetSendHook([this] { OnSend(); });
    // A language change re-applies the font and all captions, including which about note is
    // visible.
    connect(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged, this, [this] {
        ApplyLanguageFont(this);
        ApplyCaptions();
    });
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmParameter::TabChanged);

    // Runs last, once every tab, memo and item box exists.
    FormCreate();
}

TfrmParameter::~TfrmParameter()
{
    // The hook is restored first, so the lambda that captures this is no longer invoked while the
    // window is being torn down.
    SetSendHook(std::move(m_previousHook));
    EndProgress();
    // A borrowed progress window is hidden here; one created by this dialog is its child and goes
    // with it.
    if (m_progress && m_progress->parent() != this)
        m_progress->HideProgress();
    PumpEvents();
}

// Creates the pages in table order. Group tabs are also collected in m_groupTabs, the list that
// ApplyCaptions, SetBrowseMode and FinishRead walk; a row with no factory gets an empty page.
void TfrmParameter::BuildTabs()
{
    for (int index = 0; index < kTabCount; ++index) {
        const TabDef &def = kTabs[index];
        QWidget *page = nullptr;
        if (index == kAboutTab) {
            page = BuildAboutTab();
        } else if (index == kBackupTab) {
            m_backupTab = new BackupTab(*this, pcMain);
            page = m_backupTab;
        } else if (def.factory) {
            GroupTab *tab = def.factory(*this, pcMain);
            m_groupTabs.append(tab);
            page = tab;
        } else {
            page = new QWidget(pcMain);
        }
        page->setObjectName(QLatin1String(def.name));
        pcMain->addTab(page, QLatin1String(def.designCaption));
    }
}

// The version label comes first, then one read-only note per language; ShowAboutNote keeps only
// the current language's note visible.
QWidget *TfrmParameter::BuildAboutTab()
{
    auto *tab = new QWidget(pcMain);
    auto *layout = new QVBoxLayout(tab);
    // The program and its version head the notes, the same in every language.
    auto *version = new QLabel(VersionLine(ProgramName()), tab);
    version->setObjectName(QStringLiteral("lblProgramVersion"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);
    for (int language = 0; language < kLanguageCount; ++language) {
        auto *note = new QPlainTextEdit(AboutNote(language), tab);
        note->setObjectName(QStringLiteral("DoorSet_Memo0%1").arg(language));
        note->setReadOnly(true);
        layout->addWidget(note);
        m_aboutNotes[std::size_t(language)] = note;
    }
    return tab;
}

// For each parameter group, creates a never-shown memo, stored by group, that collects backup
// lines, and two never-shown buttons whose clicks run RxAll or TxAll for that group.
void TfrmParameter::BuildHiddenControls()
{
    for (const GroupDefinition *group : ParameterGroups()) {
        auto *memo = new QPlainTextEdit(this);
        memo->setObjectName(QLatin1String(group->saveMemo));
        memo->setReadOnly(true);
        memo->hide();
        m_memos[std::size_t(group->group)] = memo;
        auto *readAll = NewButton(QLatin1String(group->readAllButton), QString(), this);
        auto *writeAll = NewButton(QLatin1String(group->writeAllButton), QString(), this);
        readAll->hide();
        writeAll->hide();
        connect(readAll, &QPushButton::clicked, this, [this, group] { RxAll(*group); });
        connect(writeAll, &QPushButton::clicked, this, [this, group] { TxAll(*group); });
    }
}

void TfrmParameter::FillItemBoxTable()
{
    for (const SystemItemDef &item : SystemItems())
        m_itemBoxes[std::size_t(item.number)] = findChild<QComboBox *>(ItemBoxName(item.number));
}

// Numbers outside 0..kHighestItemNumber, and numbers whose box was not found by name, give null,
// which callers treat as "not an item".
QComboBox *TfrmParameter::ItemBox(int number) const
{
    return number >= 0 && number <= kHighestItemNumber ? m_itemBoxes[std::size_t(number)] : nullptr;
}

// Every item row shares the same two slots; the slots tell rows apart by the sender button's tag
// property.
void TfrmParameter::ConnectItemRow(const ItemRow &row)
{
    connect(row.read, &QPushButton::clicked, this, &TfrmParameter::btn101Click);
    connect(row.write, &QPushButton::clicked, this, &TfrmParameter::btn201Click);
}

// Tooltip and tab text are the same entry, so a caption shortened on a narrow screen can still be
// read in full. Runs on each show, each activation and each language change.
void TfrmParameter::ApplyCaptions()
{
    setWindowTitle(Text(text::kParameterSet));
    for (int i = 0; i < kTabCount; ++i) {
        pcMain->setTabText(i, Text(kTabs[i].captionEntry));
        pcMain->setTabToolTip(i, Text(kTabs[i].captionEntry));
    }
    m_backupTab->ApplyCaptions();
    for (GroupTab *tab : m_groupTabs)
        tab->ApplyCaptions();
    ShowAboutNote();
}

// Shows only the note whose index equals the current language index; if no index matches, every
// note is hidden.
void TfrmParameter::ShowAboutNote()
{
    const int language = LanguageIndex();
    for (int i = 0; i < kLanguageCount; ++i)
        m_aboutNotes[std::size_t(i)]->setVisible(i == language);
}

void TfrmParameter::TabChanged(int index)
{
    ShowAboutNote();
    // Pages that are not GroupTabs are skipped; a group tab may react to the visit, as PinTab does
    // by reading its PINs.
    if (auto *tab = qobject_cast<GroupTab *>(pcMain->widget(index)))
        tab->TabShown();
}

void TfrmParameter::SetBrowseMode(bool browse)
{
    for (GroupTab *tab : m_groupTabs)
        tab->SetBrowseMode(browse);
}

void TfrmParameter::SetStatus(const QString &panel0, const QString &panel1)
{
    m_panel0->setText(panel0);
    m_panel1->setText(panel1);
}

// Busy frames nest, so the tabs come back only when the outermost frame leaves. For example, a
// sequence around a read gives m_busy 2; the first LeaveBusy drops it to 1 and returns, and the
// second re-enables the tabs.
void TfrmParameter::EnterBusy()
{
    ++m_busy;
    pcMain->setEnabled(false);
}

void TfrmParameter::LeaveBusy()
{
    if (--m_busy > 0)
        return;
    pcMain->setEnabled(true);
    if (m_pendingDone) {
        const int result = *m_pendingDone;
        m_pendingDone.reset();
        // A close requested while busy is delivered through a zero timer, so it runs after the
        // current handler has fully unwound.
        QTimer::singleShot(0, this, [this, result] { QDialog::done(result); });
    }
}

// Events are pumped after disabling so the disabled tabs and the status text are painted before
// the command blocks.
void TfrmParameter::BeginCommand(bool writing)
{
    EnterBusy();
    PumpEvents();
    SetStatus(QString(), Text(writing ? text::kWriting : text::kReading) + QStringLiteral("  "));
}

void TfrmParameter::EndCommand()
{
    SetStatus(QString(), QString());
    LeaveBusy();
    PumpEvents();
}

void TfrmParameter::ShowMessageText(const QString &text)
{
    if (SilentMode())
        return;
    // Only the first line is compared, so "Error!\nTimeout" gives a warning, while "OK!" gives an
    // information box.
    const bool failure = text.section(QLatin1Char('\n'), 0, 0) == QLatin1String(kError);
    ShowMessage(this, Text(text::kSystemMessage), text, failure ? QMessageBox::Warning : QMessageBox::Information);
    // Raising and activating after the message box gives the focus back to this window.
    raise();
    activateWindow();
}

void TfrmParameter::ShowOutcome(bool ok, const QString &failureDetail)
{
    ShowMessageText(ok ? QLatin1String(kOk) : WithDetail(QLatin1String(kError), failureDetail));
}

// Collects the groups whose lines the steps keep, runs the steps through a ReadFrame, and judges
// success by the rule. Example with WhenEveryLineShown: 20 steps that keep lines and 20 lines
// shown pass; 19 shown fail.
bool TfrmParameter::RunReads(const QList<ReadStep> &steps, ReadsSucceed rule)
{
    ReadFrame frame(*this);
    QSet<ParameterGroup> groups;
    for (const ReadStep &step : steps)
        groups.insert(step.lineGroup);
    // The lines go to the memos through the frame, whatever group they belong to.
    const GroupReadResult result = RunReadSteps(steps, ParameterGroup::System, &frame);
    bool ok = false;
    switch (rule) {
    case ReadsSucceed::WhenAllShown:
        ok = frame.AllShown(result.steps);
        break;
    case ReadsSucceed::WhenAnyLineShown:
        // A list whose count said there is nothing to read was read completely.
        ok = frame.LinesShown() > 0 || (frame.LineReads() == 0 && result.failedReads == 0);
        break;
    case ReadsSucceed::WhenEveryLineShown:
        ok = frame.LinesShown() == std::count_if(steps.cbegin(), steps.cend(), [](const ReadStep &step) { return step.keepsLine; });
        break;
    }
    // A non-interactive run shows no message and leaves the collected lines in the memos for its
    // caller; only an interactive success clears the touched groups' memos.
    if (!m_interactive)
        return ok;
    ShowOutcome(ok, frame.FailureDetail());
    if (ok) {
        for (ParameterGroup group : groups)
            SaveMemo(group)->clear();
    }
    return ok;
}

// The kept line goes to the memo before the reply is shown. An item step succeeds only if its box
// exists, the text was selected and the read was accepted; a failed read passes empty text. Any
// other step's result comes from the last group tab that shows it, or false when no tab does.
bool TfrmParameter::FinishRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    if (accepted && step.keepsLine)
        SaveMemo(step.lineGroup)->appendPlainText(QString::fromLatin1(BackupLine(step, reply)));
    if (IsItemStep(step)) {
        QComboBox *box = ItemBox(step.number);
        return box && SelectText(box, accepted ? QString::fromLatin1(reply) : QString()) && accepted;
    }
    bool shown = false;
    for (GroupTab *tab : m_groupTabs) {
        if (tab->Shows(step))
            shown = tab->ShowRead(step, accepted, reply);
    }
    return shown;
}

// No command means the value could not be encoded: an empty write frame still runs so the busy
// state and status behave as for a send, then the refusal is reported.
bool TfrmParameter::RunWrite(const std::optional<QByteArray> &command)
{
    if (!command) {
        // A value that does not fit its record is refused without sending.
        CommandFrame frame(*this, true);
        if (m_interactive)
            ShowOutcome(false, Text(text::kNothingWrittenToController));
        return false;
    }
    // A single command is sent as one chain holding just that command.
    return RunWriteChains({{*command}});
}

// The message detail is the first failing command of the chains, if any.
bool TfrmParameter::RunWriteChains(const QList<WriteChain> &chains)
{
    CommandFrame frame(*this, true);
    const WriteOutcome outcome = parameters::RunWriteChains(chains);
    const bool ok = outcome.Succeeded();
    if (m_interactive)
        ShowOutcome(ok, outcome.firstFailure ? FailureLine(*outcome.firstFailure) : QString());
    return ok;
}

void TfrmParameter::btn101Click()
{
    const auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // The button's tag property holds the item number.
    const int number = button->property(kTagProperty).toInt();
    const SystemItemDef *item = FindSystemItem(number);
    // An unknown number, or one with no box, still opens and closes a read frame so the status and
    // busy handling match a real read.
    if (!item || !ItemBox(number)) {
        // Not an item: nothing is sent.
        CommandFrame frame(*this, false);
        return;
    }
    // Uses the inherited one-argument overload, so the host's default success rule applies.
    RunReads({ItemStep(*item)});
}

void TfrmParameter::btn201Click()
{
    const auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const int number = button->property(kTagProperty).toInt();
    QComboBox *box = ItemBox(number);
    if (!box) {
        CommandFrame frame(*this, true);
        return;
    }
    // No selection (current index -1), or a value ItemWriteCommand cannot encode, reaches RunWrite
    // as no command and is refused there.
    RunWrite(box->currentIndex() >= 0 ? ItemWriteCommand(number, box->currentText()) : std::nullopt);
}

void TfrmParameter::btnExit01Click() { close(); }

void TfrmParameter::showEvent(QShowEvent *event)
{
    // The captions of the current language decide how wide the tab bar is;
    // the window's size hint counts the whole bar.
    ApplyCaptions();
    // Placement happens only on the first showing, while the start timer is restarted on every
    // showing.
    if (!m_placed) {
        m_placed = true;
        PlaceOnScreen(this, QSize(kWindowWidth, kWindowHeight), parentWidget());
    }
    QDialog::showEvent(event);
    tmrStart.start();
}

bool TfrmParameter::event(QEvent *event)
{
    // The base class handles the event first; each activation then refreshes the captions and
    // enables the backup sequences only while the device is identified.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfrmParameter::FormActivate()
{
    ApplyCaptions();
    m_backupTab->EnableSequences(Link().DeviceIdentified());
    PumpEvents();
}

void TfrmParameter::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Keeps a visible progress window centred on the dialog's frame. Example: frame left 100,
    // width 1000, progress width 300 gives x = 100 + 500 − 150 = 450.
    if (m_progress && m_progress->isVisible()) {
        const QRect frame = frameGeometry();
        m_progress->move(frame.left() + frame.width() / 2 - m_progress->width() / 2,
                         frame.top() + frame.height() / 2 - m_progress->height() / 2);
    }
}

void TfrmParameter::done(int result)
{
    // A handler still pumping events keeps the window until it returns.
    if (m_busy > 0) {
        m_pendingDone = result;
        return;
    }
    QDialog::done(result);
}

void TfrmParameter::OnSend()
{
    ProgressState &progress = SharedProgress();
    // A run of one send or fewer shows no progress; otherwise each send advances the shared
    // position and repaints the window.
    if (progress.ProgressMax <= 1)
        return;
    ++progress.ProgressPosition;
    m_progress->RefreshProgress();
    m_progress->show();
    PumpEvents();
}

int RunParameterWindow(QWidget *parent)
{
    // The unique_ptr destroys the dialog as soon as exec returns.
    auto window = std::make_unique<TfrmParameter>(parent);
    ApplyLanguageFont(window.get());
    window->findChild<QTabWidget *>(QStringLiteral("pcMain"))->setCurrentIndex(0);
    return window->exec();
}

void AttachParameterWindow(TfrmQX440NT &mainWindow)
{
    // Each request builds a new modal window over the main window and blocks until it closes.
    QObject::connect(&mainWindow, &TfrmQX440NT::ParameterWindowRequested, &mainWindow,
                     [main = &mainWindow] { RunParameterWindow(main); });
}

} // namespace doralix::parameters
