/*
 * Builds the "Module Process" tab from four group boxes, a plug-and-play button and a read-only
 * module-table memo laid out on one grid. Most reads go through the host's RunReads and come back
 * through ShowRead, which Shows routes for the Wiegand IDs, the module table and the keypad mask.
 * Writes go through RunWrite with records built from the controls. The bus-ID read and the
 * plug-and-play search open their own CommandFrame, send directly and report only when the host is
 * interactive. Item 76 is an item row whose buttons are wired to the window's item read and write.
 */
#include "parameters/window/module_tab.h"

#include "link/command_index.h"
#include "link/command_sender.h"
#include "parameters/core/field_layout.h"
#include "parameters/core/module_codes.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/plug_and_play.h"
#include "parameters/groups/module_group.h"
#include "parameters/groups/system_group.h"
#include "parameters/window/value_box.h"
#include "platform/clock.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace doralix::parameters {

namespace {

// The system item shown in the Module Function box; FindSystemItem's result is used without a
// check, so this item must be in the system item table.
constexpr int kModuleItem = 76;
// Passed to DecimalOr as the fallback bus ID when the ID edit's text is used for a write.
constexpr int kUnreadableBusId = 1;
// Appended to the plug-and-play command code to make the start command.
constexpr char kPlugAndPlayStart[] = "01";
const int kWiegandDefaults[kWiegandInputs] = {1, 2, 0, 0};

// "Disable" sits at index 0 and "ID n" at index n, so a box's current index is the ID itself,
// which is what btnSetWieClick writes.
QStringList WiegandEntries()
{
    QStringList entries{QStringLiteral("Disable")};
    for (int id = 1; id <= 8; ++id)
        entries.append(QStringLiteral("ID %1").arg(id));
    return entries;
}

} // namespace

ModuleTab::ModuleTab(ParameterHost &host, QWidget *parent) : GroupTab(parent), m_host(host)
{
    // Left column: Wiegand, plug-and-play, Get Module Table, then the memo over rows 3 and 4.
    // Right column: Module ID, Module Function over rows 1 and 2, then Keypad. Row 4 takes the
    // spare height.
    auto *grid = new QGridLayout(this);
    grid->addWidget(BuildWiegand(), 0, 0);
    grid->addWidget(BuildModuleId(), 0, 1);

    auto *pnp = NewButton(QStringLiteral("btnModulePnP"), QStringLiteral("Module PlugPlay  (15 Sec)"), this);
    connect(pnp, &QPushButton::clicked, this, &ModuleTab::btnModulePnPClick);
    grid->addWidget(pnp, 1, 0);

    auto *getTable = NewButton(QStringLiteral("btnGetModule"), QStringLiteral("Get Module Table"), this);
    connect(getTable, &QPushButton::clicked, this, &ModuleTab::btnGetModuleClick);
    m_moModule = new QPlainTextEdit(this);
    m_moModule->setObjectName(QStringLiteral("moModule"));
    m_moModule->setReadOnly(true);
    m_moModule->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(getTable, 2, 0);
    grid->addWidget(m_moModule, 3, 0, 2, 1);

    grid->addWidget(BuildModuleFunction(), 1, 1, 2, 1);
    grid->addWidget(BuildKeypad(), 3, 1);
    grid->setRowStretch(4, 1);
}

QWidget *ModuleTab::BuildWiegand()
{
    auto *group = new QGroupBox(QStringLiteral("WIEGAND"), this);
    auto *grid = new QGridLayout(group);
    for (int k = 0; k < kWiegandInputs; ++k) {
        grid->addWidget(new QLabel(QStringLiteral("WIE #%1\uFF1A").arg(k + 1), group), k, 0);
        m_wiegand[k] = NewValueBox(QStringLiteral("edWie%1").arg(k + 1), WiegandEntries(), {}, group);
        grid->addWidget(m_wiegand[k], k, 1);
    }
    // Called only after the loop has filled every m_wiegand entry, so the boxes show their
    // defaults as soon as they exist.
    PrepareTables();
    auto *get = NewButton(QStringLiteral("btnGetWie"), QStringLiteral("Get"), group);
    auto *set = NewButton(QStringLiteral("btnSetWie"), QStringLiteral("Wiegand ID Set"), group);
    connect(get, &QPushButton::clicked, this, &ModuleTab::btnGetWieClick);
    connect(set, &QPushButton::clicked, this, &ModuleTab::btnSetWieClick);
    grid->addWidget(get, kWiegandInputs, 0);
    grid->addWidget(set, kWiegandInputs, 1);
    return group;
}

QWidget *ModuleTab::BuildModuleId()
{
    auto *group = new QGroupBox(QStringLiteral("Module ID"), this);
    auto *grid = new QGridLayout(group);
    m_edMDID = NewDigitsEdit(QStringLiteral("edMDID"), QStringLiteral("1"), 1, group);
    // Length is capped at kModuleSerialLength, and the edit starts with a sample serial number.
    m_edMDSN = NewDigitsEdit(QStringLiteral("edMDSN"), QStringLiteral("10230001"), kModuleSerialLength, group);
    m_cmbMDType = NewValueBox(QStringLiteral("cmbMDType"), ModuleTypeBoxEntries(), {}, group);
    m_cmbMDType->setCurrentIndex(0);
    grid->addWidget(new QLabel(QStringLiteral("ID:"), group), 0, 0);
    grid->addWidget(m_edMDID, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("S/N:"), group), 1, 0);
    grid->addWidget(m_edMDSN, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Type:"), group), 2, 0);
    grid->addWidget(m_cmbMDType, 2, 1);
    auto *set = NewButton(QStringLiteral("btnSetMDID"), QStringLiteral("Module ID Set"), group);
    auto *get = NewButton(QStringLiteral("btnGetMDID"), QStringLiteral("Get"), group);
    connect(set, &QPushButton::clicked, this, &ModuleTab::btnSetMDIDClick);
    connect(get, &QPushButton::clicked, this, &ModuleTab::btnGetMDIDClick);
    grid->addWidget(set, 3, 0);
    grid->addWidget(get, 3, 1);
    return group;
}

QWidget *ModuleTab::BuildModuleFunction()
{
    auto *group = new QGroupBox(QStringLiteral("Module Function"), this);
    auto *grid = new QGridLayout(group);
    const SystemItemDef &item = *FindSystemItem(kModuleItem);
    m_item76 = NewItemRow(item, group);
    m_host.ConnectItemRow(m_item76);
    // For an optional item, the label, box and both buttons are registered to be hidden together
    // if the box is never answered (see HideUnansweredItems in the window).
    if (item.optional)
        HideWhenUnanswered(m_item76.box, {m_item76.label, m_item76.box, m_item76.read, m_item76.write});
    PlaceItemRow(m_item76, grid, 0, 0);
    return group;
}

QWidget *ModuleTab::BuildKeypad()
{
    auto *group = new QGroupBox(QStringLiteral("Keypad Reader"), this);
    auto *grid = new QGridLayout(group);
    for (int k = 0; k < kKeypadReaders; ++k) {
        m_keypad[k] = new QCheckBox(QStringLiteral("Reader #%1").arg(k + 1), group);
        m_keypad[k]->setObjectName(QStringLiteral("chkKeypad%1").arg(k + 1));
        m_keypad[k]->setChecked(true);
        // Readers fill columns of four. For example, k = 5 (Reader #6) goes to row 1, column 1.
        // The Get and Set buttons sit in row 4, below all of them.
        grid->addWidget(m_keypad[k], k % 4, k / 4);
    }
    auto *get = NewButton(QStringLiteral("btn177"), QStringLiteral("Get"), group);
    auto *set = NewButton(QStringLiteral("btn277"), QStringLiteral("Set"), group);
    connect(get, &QPushButton::clicked, this, &ModuleTab::btn177Click);
    connect(set, &QPushButton::clicked, this, &ModuleTab::btn277Click);
    grid->addWidget(get, 4, 0);
    grid->addWidget(set, 4, 1);
    return group;
}

void ModuleTab::PrepareTables()
{
    for (int k = 0; k < kWiegandInputs; ++k)
        SelectIndex(m_wiegand[k], kWiegandDefaults[k]);
}

void ModuleTab::ApplyCaptions()
{
    m_item76.label->setText(TextWithColon(FindSystemItem(kModuleItem)->labelEntry));
}

bool ModuleTab::Shows(const ReadStep &step) const
{
    return step.Reads(records::kWiegandIds) || IsModuleTableStep(step) || step.Reads(records::kKeypadMask);
}

bool ModuleTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    if (step.Reads(records::kWiegandIds)) {
        // A rejected read or a reply WiegandIdsFromReply cannot parse sets every box to kNoValue.
        // The start-up timer later tests edWie1's index to decide whether the module tabs are
        // shown.
        const auto ids = accepted ? WiegandIdsFromReply(reply) : std::nullopt;
        for (int k = 0; k < kWiegandInputs; ++k)
            SelectIndex(m_wiegand[k], ids ? ids->at(k) : kNoValue);
        return accepted;
    }
    if (IsModuleTableStep(step)) {
        // Cleared before the result is shown, so a rejected read leaves the memo empty instead of
        // keeping an older table.
        m_moModule->clear();
        if (accepted) {
            for (const QString &line : ModuleTableLines(reply))
                m_moModule->appendPlainText(line);
        }
        return accepted;
    }
    if (!accepted) {
        // A rejected read sets every reader back to checked, the same state BuildKeypad starts
        // with.
        for (QCheckBox *box : m_keypad)
            box->setChecked(true);
        return false;
    }
    // A reply that is no hexadecimal number leaves the boxes as they are.
    const auto readers = KeypadReadersFromReply(reply);
    if (readers) {
        for (int k = 0; k < kKeypadReaders; ++k)
            m_keypad[k]->setChecked(readers->at(k));
    }
    return readers.has_value();
}

void ModuleTab::btnGetWieClick() { m_host.RunReads({WiegandStep()}); }

void ModuleTab::btnSetWieClick()
{
    QList<int> ids;
    // Each box's index is its reader's ID (0 = disabled), in input order.
    for (QComboBox *box : m_wiegand)
        ids.append(box->currentIndex());
    const auto record = WiegandRecord(ids);
    // If WiegandRecord cannot build a record, nullopt is passed and the host refuses the write
    // without sending anything.
    m_host.RunWrite(record ? records::RecordWrite(records::kWiegandIds, records::kWiegandIds.firstNumber, *record)
                           : std::nullopt);
}

int ModuleTab::BusIdToWrite() const { return DecimalOr(m_edMDID->text().toLatin1(), kUnreadableBusId); }

void ModuleTab::btnSetMDIDClick()
{
    // Uses the type box's index and the serial as Latin-1 bytes, plus the bus ID from the ID edit.
    m_host.RunWrite(ModuleBusIdWrite(m_cmbMDType->currentIndex(), m_edMDSN->text().toLatin1(), BusIdToWrite()));
}

void ModuleTab::btnGetMDIDClick()
{
    // A read frame; the destructor ends it on every return, including the early return when the
    // host is not interactive.
    CommandFrame frame(m_host, false);
    const auto command = ModuleBusIdRead(m_cmbMDType->currentIndex(), m_edMDSN->text().toLatin1());
    // If no command could be built, nothing is sent and a default reply is used. The failure text
    // is then kNothingWrittenToController instead of FailureOf.
    const TransactionReply sent = command ? SendCommand(*command, cmd::ModuleBusId) : TransactionReply{};
    const auto busId = sent.Good() ? BusIdFromReply(sent.data) : std::nullopt;
    // The ID edit changes only when a bus ID was parsed; otherwise it keeps what the user typed.
    if (busId)
        m_edMDID->setText(QString(*busId));
    if (!m_host.Interactive())
        return;
    if (busId)
        m_host.ShowOutcome(true);
    else
        m_host.ShowOutcome(false, command ? FailureLine(FailureOf(*command, sent.result))
                                          : Text(text::kNothingWrittenToController));
}

void ModuleTab::btnModulePnPClick()
{
    // A writing frame, kept open until the search and its progress display have finished.
    CommandFrame frame(m_host, true);
    TfrmProcess &progress = m_host.ProgressWindow();
    const QByteArray start = QByteArray(cmd::PlugAndPlay) + kPlugAndPlayStart;
    const TransactionReply reply = SendCommand(start, cmd::PlugAndPlay);
    const bool started = reply.Good();
    const QString failure = started ? QString() : FailureLine(FailureOf(start, reply.result));
    // The progress bar and the wait run only when the start command was accepted. Otherwise the
    // stored failure line is reported.
    if (started) {
        BeginProgress(QStringLiteral("Module PlugPlay (%1 Sec)").arg(kPlugAndPlaySeconds), QString(), 0,
                      kPlugAndPlaySeconds);
        progress.StartProgress(false);
        // Lets the progress window paint before WaitForPlugAndPlay takes over.
        PumpEvents();
        WaitForPlugAndPlay([](qint64 elapsedMs) {
            // Elapsed time becomes whole seconds. For example, 7500 ms gives position 7 and a
            // countdown text of kPlugAndPlaySeconds minus 7.
            const int seconds = int(elapsedMs / 1000);
            SharedProgress().ProgressPosition = seconds;
            SharedProgress().ProgressText = QStringLiteral("%1 sec").arg(kPlugAndPlaySeconds - seconds);
        });
    }
    // Reached on both paths, so the progress window is always ended and hidden before the outcome
    // box appears.
    EndProgress();
    progress.HideProgress();
    PumpEvents();
    if (m_host.Interactive())
        m_host.ShowOutcome(started, failure);
}

void ModuleTab::btnGetModuleClick()
{
    // Empties the memo at once, so no old table stays visible while the read runs.
    m_moModule->clear();
    m_host.RunReads({ModuleTableStep()});
}

void ModuleTab::btn177Click() { m_host.RunReads({KeypadStep()}); }

void ModuleTab::btn277Click()
{
    QList<bool> readers;
    for (QCheckBox *box : m_keypad)
        readers.append(box->isChecked());
    // The checked states go in reader order to KeypadRecord. The result is written as the keypad
    // mask's first record.
    m_host.RunWrite(records::RecordWrite(records::kKeypadMask, records::kKeypadMask.firstNumber, KeypadRecord(readers)));
}

} // namespace doralix::parameters
