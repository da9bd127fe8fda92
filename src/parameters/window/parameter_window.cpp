#include "parameters/window/parameter_window.h"

#include "link/device_link.h"
#include "parameters/core/backup_files.h"
#include "parameters/window/about_notes.h"
#include "parameters/window/module_tab.h"
#include "parameters/window/system_tab.h"
#include "parameters/window/value_box.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kPanel0Width = 100;
constexpr int kPanel1Width = 400;
constexpr int kPathLength = 100;
constexpr int kFloorBoxWidth = 80;
constexpr int kFloorBoxHeight = 24;
constexpr int kFloorsPerColumn = 16;
constexpr int kWindowCaptionEntry = 19;
constexpr int kExitEntry = 10;
constexpr int kReadFromDeviceEntry = 43;
constexpr int kWriteToDeviceEntry = 44;
constexpr int kExportPathEntry = 131;
constexpr int kImportPathEntry = 132;
constexpr int kSystemMessageEntry = 191;
constexpr int kReadingEntry = 184;
constexpr int kWritingEntry = 185;
constexpr char kOk[] = "OK!";
constexpr char kError[] = "Error!";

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
    const char *name;
    const char *designCaption;
    int captionEntry;
    GroupTabFactory factory;
};

constexpr int kAboutTab = 0;
constexpr int kBackupTab = 1;

constexpr TabDef kTabs[kTabCount] = {
    {"ts00", "about", 117, nullptr},
    {"ts01", "Backup/Restore", 118, nullptr},
    {"ts02", "System Process", 120, &NewTab<SystemTab>},
    {"ts03", "Module Process", 121, &NewTab<ModuleTab>},
    {"ts04", "Door Set", 122, nullptr},
    {"ts05", "Timer", 123, nullptr},
    {"ts06", "TimeZone", 124, nullptr},
    {"ts07", "APPSet", 125, nullptr},
    {"ts08", "DiSet", 126, nullptr},
    {"ts09", "DoSet", 127, nullptr},
    {"ts10", "Flow Process", 128, nullptr},
    {"ts11", "Elevator", 129, nullptr},
    {"ts12", "Anti-Forced / Open PIN", 130, nullptr},
};

// The controls of the four list tabs enabled in browse mode and in edit mode.
struct BrowseModeDef
{
    std::initializer_list<const char *> browse;
    std::initializer_list<const char *> edit;
};

const BrowseModeDef kBrowseModes[] = {
    {{"btnAdd_elevator", "btnEdit_elevator", "btnDel_elevator", "pnlView_elevator", "btnDefault_elevator"},
     {"pnlData_elevator2", "btnOK_elevator", "btnCancel_elevator"}},
    {{"btnAdd_flow", "btnEdit_flow", "btnDel_flow", "pnlView_flow", "btnDefault_flow"},
     {"pnlData_flow2", "btnOK_flow", "btnCancel_flow"}},
    {{"btnEdit_timer", "pnlView_timer", "btnDefault_timer"}, {"pnlData_timer2", "btnOK_timer", "btnCancel_timer"}},
    {{"btnEdit_timezone", "pnlView_timezone", "btnDefault_timezone"},
     {"pnlData_timerzone2", "btnOK_timezone", "btnCancel_timezone"}},
};

QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TfrmParameter::TfrmParameter(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmParameter"));
    if (owner)
        m_progress = owner->findChild<TfrmProcess *>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_progress)
        m_progress = new TfrmProcess(this);

    auto *layout = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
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

    tmrStart.setObjectName(QStringLiteral("tmrStart"));
    tmrStart.setSingleShot(true);
    tmrStart.setInterval(1);
    connect(&tmrStart, &QTimer::timeout, this, &TfrmParameter::tmrStartTimer);

    BuildTabs();
    BuildHiddenControls();

    // The working folder starts as the program's folder.
    m_workingFolder = WithTrailingSeparator(QCoreApplication::applicationDirPath());
    SetPaths(m_workingFolder);
    edPath01->setText(m_workingFolder);
    edPath02->setText(m_workingFolder);

    m_interactive = true;
    m_backupMode = false;
    m_restoreSuccess = true;
    SetSilentMode(false);

    for (int i = 0; i < kEventTypes; ++i) {
        m_eventIdLists.append(QStringList());
        m_eventChannelLists.append(QStringList());
    }
    for (int i = 0; i < kActionTypes; ++i) {
        m_actionIdLists.append(QStringList());
        m_actionChannelLists.append(QStringList());
    }
    FillItemBoxTable();

    pcMain->setCurrentIndex(0);
    resize(kWindowWidth, kWindowHeight);
    if (owner)
        move(owner->frameGeometry().center() - rect().center());

    m_progress->HideProgress();
    EndProgress();
    SharedProgress().ProgressText.clear();
    SharedProgress().CancelRequested = false;

    m_previousHook = SetSendHook([this] { OnSend(); });
    connect(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged, this, [this] {
        ApplyLanguageFont(this);
        ApplyCaptions();
    });
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmParameter::ShowAboutNote);

    FormCreate();
}

TfrmParameter::~TfrmParameter()
{
    SetSendHook(std::move(m_previousHook));
    m_eventIdLists.clear();
    m_eventChannelLists.clear();
    m_actionIdLists.clear();
    m_actionChannelLists.clear();
    EndProgress();
    if (m_progress && m_progress->parent() != this)
        m_progress->HideProgress();
    PumpEvents();
}

void TfrmParameter::BuildTabs()
{
    for (int index = 0; index < kTabCount; ++index) {
        const TabDef &def = kTabs[index];
        QWidget *page = nullptr;
        if (index == kAboutTab) {
            page = BuildAboutTab();
        } else if (index == kBackupTab) {
            page = BuildBackupTab();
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
    BuildElevatorFloors(pcMain->findChild<QWidget *>(QStringLiteral("ts11")));
}

QWidget *TfrmParameter::BuildBackupTab()
{
    auto *tab = new QWidget(pcMain);
    auto *grid = new QGridLayout(tab);
    auto pathRow = [&](const char *label, QLineEdit *&box, const char *boxName, const char *buttonName, int row,
                       void (TfrmParameter::*choose)()) {
        auto *caption = new QLabel(tab);
        caption->setObjectName(QLatin1String(label));
        box = new QLineEdit(tab);
        box->setObjectName(QLatin1String(boxName));
        box->setReadOnly(true);
        box->setMaxLength(kPathLength);
        auto *button = NewButton(QLatin1String(buttonName), QStringLiteral("..."), tab);
        connect(button, &QPushButton::clicked, this, choose);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row, 2);
    };
    pathRow("lbl101", edPath01, "edPath01", "btnOpenFile01", 0, &TfrmParameter::btnOpenFile01Click);
    pathRow("lbl102", edPath02, "edPath02", "btnOpenFile02", 1, &TfrmParameter::btnOpenFile02Click);
    btnBackup = NewButton(QStringLiteral("btnBackup"), QStringLiteral("Read from device"), tab);
    btnRestore = NewButton(QStringLiteral("btnRestore"), QStringLiteral("Write to device"), tab);
    btnExit01 = NewButton(QStringLiteral("btnExit01"), QStringLiteral("&Exit"), tab);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmParameter::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmParameter::btnRestoreClick);
    connect(btnExit01, &QPushButton::clicked, this, &TfrmParameter::btnExit01Click);
    grid->addWidget(btnBackup, 2, 1);
    grid->addWidget(btnRestore, 3, 1);
    grid->addWidget(btnExit01, 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

QWidget *TfrmParameter::BuildAboutTab()
{
    auto *tab = new QWidget(pcMain);
    auto *layout = new QVBoxLayout(tab);
    for (int language = 0; language < kLanguageCount; ++language) {
        auto *note = new QPlainTextEdit(AboutNote(language), tab);
        note->setObjectName(QStringLiteral("DoorSet_Memo0%1").arg(language));
        note->setReadOnly(true);
        layout->addWidget(note);
        m_aboutNotes[std::size_t(language)] = note;
    }
    return tab;
}

void TfrmParameter::BuildElevatorFloors(QWidget *tab)
{
    auto *panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("pnlData_elevator2"));
    for (int n = 1; n <= kFloorBoxes; ++n) {
        auto *box = new QCheckBox(QString::number(n).rightJustified(3, QLatin1Char('0')), panel);
        box->setToolTip(QString::number(n).rightJustified(2, QLatin1Char('0')));
        box->setGeometry((n - 1) / kFloorsPerColumn * 120 + 20, (n - 1) % kFloorsPerColumn * 30 + 20, kFloorBoxWidth,
                         kFloorBoxHeight);
        m_floorBoxes.append(box);
    }
    panel->resize(4 * 120 + 40, kFloorsPerColumn * 30 + 40);
}

void TfrmParameter::BuildHiddenControls()
{
    for (const GroupEntry &entry : ParameterGroups()) {
        auto *memo = new QPlainTextEdit(this);
        memo->setObjectName(QLatin1String(entry.saveMemo));
        memo->setReadOnly(true);
        memo->hide();
        m_memos[std::size_t(entry.group)] = memo;
        auto *readAll = NewButton(QLatin1String(entry.readAllButton), QString(), this);
        auto *writeAll = NewButton(QLatin1String(entry.writeAllButton), QString(), this);
        readAll->hide();
        writeAll->hide();
        const GroupEntry *e = &entry;
        connect(readAll, &QPushButton::clicked, this, [this, e] { RxAll(*e); });
        connect(writeAll, &QPushButton::clicked, this, [this, e] { TxAll(*e); });
    }
}

void TfrmParameter::FillItemBoxTable()
{
    for (const SystemItemDef &item : SystemItems())
        m_itemBoxes[std::size_t(item.number)] = findChild<QComboBox *>(ItemBoxName(item.number));
}

QComboBox *TfrmParameter::ItemBox(int number) const
{
    return number >= 0 && number <= kHighestItemNumber ? m_itemBoxes[std::size_t(number)] : nullptr;
}

void TfrmParameter::ConnectItemRow(const ItemRow &row)
{
    connect(row.read, &QPushButton::clicked, this, &TfrmParameter::btn101Click);
    connect(row.write, &QPushButton::clicked, this, &TfrmParameter::btn201Click);
}

void TfrmParameter::ApplyCaptions()
{
    setWindowTitle(Text(kWindowCaptionEntry));
    btnExit01->setText(Text(kExitEntry));
    btnBackup->setText(Text(kReadFromDeviceEntry));
    btnBackup->setToolTip(Text(kReadFromDeviceEntry));
    btnRestore->setText(Text(kWriteToDeviceEntry));
    btnRestore->setToolTip(Text(kWriteToDeviceEntry));
    for (int i = 0; i < kTabCount; ++i)
        pcMain->setTabText(i, Text(kTabs[i].captionEntry));
    findChild<QLabel *>(QStringLiteral("lbl101"))->setText(Text(kExportPathEntry) + QLatin1Char(':'));
    findChild<QLabel *>(QStringLiteral("lbl102"))->setText(Text(kImportPathEntry) + QLatin1Char(':'));
    for (GroupTab *tab : m_groupTabs)
        tab->ApplyCaptions();
    ShowAboutNote();
}

void TfrmParameter::ShowAboutNote()
{
    const int language = LanguageIndex();
    for (int i = 0; i < kLanguageCount; ++i)
        m_aboutNotes[std::size_t(i)]->setVisible(i == language);
}

void TfrmParameter::SetBrowseMode(bool browse)
{
    for (const BrowseModeDef &tab : kBrowseModes) {
        for (const char *name : tab.browse) {
            if (auto *control = findChild<QWidget *>(QLatin1String(name)))
                control->setEnabled(browse);
        }
        for (const char *name : tab.edit) {
            if (auto *control = findChild<QWidget *>(QLatin1String(name)))
                control->setEnabled(!browse);
        }
    }
}

void TfrmParameter::SetStatus(const QString &panel0, const QString &panel1)
{
    m_panel0->setText(panel0);
    m_panel1->setText(panel1);
}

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
        QTimer::singleShot(0, this, [this, result] { QDialog::done(result); });
    }
}

void TfrmParameter::BeginCommand(bool writing)
{
    EnterBusy();
    PumpEvents();
    SetStatus(QString(), Text(writing ? kWritingEntry : kReadingEntry) + QStringLiteral("  "));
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
    ShowMessage(this, Text(kSystemMessageEntry), text);
    raise();
    activateWindow();
}

void TfrmParameter::ShowOutcome(bool ok) { ShowMessageText(QLatin1String(ok ? kOk : kError)); }

void TfrmParameter::RunReads(const QList<ReadStep> &steps)
{
    ReadFrame frame(*this);
    RunReadSteps(steps, &frame);
}

void TfrmParameter::FinishRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    QPlainTextEdit *memo = SaveMemo(step.lineGroup);
    if (accepted && step.keepsLine)
        memo->appendPlainText(QString::fromLatin1(BackupLine(step, reply)));
    bool shown = false;
    if (step.kind == StepKind::Item) {
        if (QComboBox *box = ItemBox(step.number))
            shown = SelectText(box, accepted ? QString::fromLatin1(reply) : QString()) && accepted;
    } else {
        for (GroupTab *tab : m_groupTabs) {
            if (tab->Shows(step))
                shown = tab->ShowRead(step, accepted, reply);
        }
    }
    if (m_interactive) {
        ShowOutcome(shown);
        if (shown)
            memo->clear();
    }
}

bool TfrmParameter::RunWrite(const std::optional<QByteArray> &command)
{
    CommandFrame frame(*this, true);
    const bool ok = command && SendCommand(*command, command->left(2)).Good();
    if (m_interactive)
        ShowOutcome(ok);
    return ok;
}

void TfrmParameter::btn101Click()
{
    const auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const int number = button->property(kTagProperty).toInt();
    if (!ItemBox(number)) {
        // Not an item: nothing is sent.
        CommandFrame frame(*this, false);
        return;
    }
    RunReads({ItemStep(number)});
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
    RunWrite(box->currentIndex() >= 0 ? ItemWriteCommand(number, box->currentText()) : std::nullopt);
}

void TfrmParameter::btnExit01Click() { close(); }

void TfrmParameter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    tmrStart.start();
}

bool TfrmParameter::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfrmParameter::FormActivate()
{
    ApplyCaptions();
    const bool identified = Link().DeviceIdentified();
    btnBackup->setEnabled(identified);
    btnRestore->setEnabled(identified);
    PumpEvents();
}

void TfrmParameter::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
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
    if (progress.ProgressMax <= 1)
        return;
    ++progress.ProgressPosition;
    m_progress->RefreshProgress();
    m_progress->show();
    PumpEvents();
}

int RunParameterWindow(QWidget *parent)
{
    auto window = std::make_unique<TfrmParameter>(parent);
    ApplyLanguageFont(window.get());
    window->findChild<QTabWidget *>(QStringLiteral("pcMain"))->setCurrentIndex(0);
    return window->exec();
}

void AttachParameterWindow(TfrmQX440NT &mainWindow)
{
    QObject::connect(&mainWindow, &TfrmQX440NT::ParameterWindowRequested, &mainWindow,
                     [main = &mainWindow] { RunParameterWindow(main); });
}

} // namespace doralix::parameters
