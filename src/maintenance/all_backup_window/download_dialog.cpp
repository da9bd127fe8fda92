#include "maintenance/all_backup_window/download_dialog.h"

#include "cards/core/card_file.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "maintenance/all_backup/card_backup.h"
#include "maintenance/snapshots_window/snapshot_step.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/parameter_link.h"
#include "parameters/window/backup_tab.h"
#include "parameters/window/parameter_window.h"
#include "parameters/window/restore_question.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/documents_folder.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace doralix {

namespace {

using parameters::FolderOfPathText;

constexpr int kPathLength = 100;
constexpr int kPathBoxWidth = 360;
constexpr int kSummaryDetails = 20;

// The catalogue's "Parameter && CardData ..." as a window title shows it.
QString TitleText(TextId id) { return Text(id).replace(QStringLiteral("&&"), QStringLiteral("&")); }

void MakeFolderOf(const QString &path)
{
    const QString folder = FolderOfPathText(path);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

} // namespace

TfrmDownload::TfrmDownload(QWidget *parent, parameters::TfrmParameter &parameterWindow,
                           cards::TfrmCardData &cardWindow, bool restore)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_parameters(parameterWindow)
    , m_cards(cardWindow)
    , m_restore(restore)
{
    setObjectName(QStringLiteral("frmDownload"));
    BuildControls();
    parameters::SetSilentMode(false);
}

void TfrmDownload::BuildControls()
{
    auto *grid = new QGridLayout(this);
    auto pathRow = [&](int row, QLabel *&label, const char *labelName, QLineEdit *&box, const char *boxName,
                       QPushButton *&button, const char *buttonName, void (TfrmDownload::*choose)()) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        box = new QLineEdit(this);
        box->setObjectName(QLatin1String(boxName));
        box->setReadOnly(true);
        box->setMinimumWidth(kPathBoxWidth);
        button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QLatin1String(buttonName));
        connect(button, &QPushButton::clicked, this, choose);
        label->setBuddy(button);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row, 2);
    };
    pathRow(0, lbl01, "lbl01", edPath01, "edPath01", btnOpenFile01, "btnOpenFile01", &TfrmDownload::btnOpenFile01Click);
    pathRow(1, lbl02, "lbl02", edPath02, "edPath02", btnOpenFile02, "btnOpenFile02", &TfrmDownload::btnOpenFile02Click);
    edPath01->setMaxLength(kPathLength);

    btnBackup = new QPushButton(this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnRestore = new QPushButton(this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnExit = new QPushButton(this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnBackup->hide();
    btnRestore->hide();
    connect(btnBackup, &QPushButton::clicked, this, &TfrmDownload::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmDownload::btnRestoreClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void TfrmDownload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmDownload::FormShow()
{
    const QString documents = DocumentsFolder();

    // The parameter folder: the stored one when its folder exists (it is
    // created first), else the user's documents folder for Doralix.
    edPath01->setText(parameters::StartFolder(ReadSetting(FolderSetting()), documents));

    // The card file: the stored one, else card.txt in that documents folder.
    m_cardDialogFile = documents + QLatin1String(cards::kDefaultCardFileName);
    const QString storedFile = ReadSetting(m_restore ? setting::kCardReadFileName : setting::kCardSaveFileName);
    MakeFolderOf(storedFile);
    if (!storedFile.trimmed().isEmpty())
        m_cardDialogFile = storedFile;
    edPath02->setText(m_cardDialogFile);

    const TextId title = m_restore ? text::kAllRestoreHint : text::kAllBackupHint;
    setWindowTitle(TitleText(title));
    QPushButton *run = m_restore ? btnRestore : btnBackup;
    run->setText(Text(title));
    run->show();
    run->setDefault(true);
    lbl01->setText(TextWithColon(text::kParameterFilePath));
    lbl02->setText(TextWithColon(text::kCardDataFile));
    btnExit->setText(Text(text::kExitButton));
    unsetCursor();
}

void TfrmDownload::btnOpenFile01Click() { parameters::ChooseBackupFolder(edPath01, FolderSetting()); }

QString TfrmDownload::FolderSetting() const
{
    return m_restore ? setting::kParameterReadPath : setting::kParameterSavePath;
}

void TfrmDownload::btnOpenFile02Click()
{
    // A restore opens an existing file; a backup may name a new one.
    const QString filter = QLatin1String(cards::kCardFileFilter);
    const QString chosen = m_restore ? ChooseOpenFile(this, QString(), m_cardDialogFile, filter)
                                     : ChooseSaveFile(this, QString(), m_cardDialogFile, filter);
    if (chosen.trimmed().isEmpty())
        return;
    const QString name = cards::CardFileNameFromChoice(chosen);
    if (QFileInfo::exists(name))
        WriteSetting(m_restore ? setting::kCardReadFileName : setting::kCardSaveFileName, name);
    edPath02->setText(name);
    m_cardDialogFile = name;
}

void TfrmDownload::BeginRun()
{
    m_lastRun = maintenance::RunSummary();
    btnBackup->setEnabled(false);
    btnRestore->setEnabled(false);
    btnExit->setEnabled(false);
    PumpEvents();
}

void TfrmDownload::RunParameterPhase(const std::function<void()> &run)
{
    parameters::SetSilentMode(true);
    m_parameters.hide();
    hide();
    PumpEvents();
    run();
    parameters::SetSilentMode(false);
}

void TfrmDownload::RunCardPhase(const QString &cardFile, const std::function<void()> &run)
{
    m_cards.SilentMode = true;
    m_cards.hide();
    hide();
    PumpEvents();
    m_cards.CardFileName = cardFile;
    run();
    m_cards.CardFileName.clear();
    m_cards.SilentMode = false;
}

void TfrmDownload::btnBackupClick()
{
    BeginRun();
    MakeFolderOf(edPath01->text());
    MakeFolderOf(edPath02->text());

    // Parameters: the parameter window's backup into the chosen folder. A
    // group whose reads failed keeps its earlier file.
    RunParameterPhase([this] {
        m_parameters.PrepareTables();
        m_parameters.SetExportPath(edPath01->text());
        m_parameters.btnBackupClick();
    });
    m_lastRun.phases << maintenance::SummariseParameterBackup(m_parameters.LastBackup());
    // Cancel stops the whole run.
    if (m_parameters.LastBackup().stop == parameters::SequenceStop::Cancelled) {
        FinishRun();
        return;
    }

    // Cards: the card window reads its range; the card file is replaced only
    // when every number was read, so a failed read never costs the earlier file.
    const QString cardFile = edPath02->text();
    maintenance::CardBackupOutcome cards;
    RunCardPhase(cardFile, [&] {
        m_cards.btnBackupClick();
        cards = maintenance::SaveCardBackup(cardFile, m_cards.LastReadOutcome(), m_cards.Grid().Cards());
        if (cards.saved)
            WriteSetting(setting::kCardSaveFileName, cardFile);
    });
    m_lastRun.phases << maintenance::SummariseCardBackup(cards);

    FinishRun();
}

void TfrmDownload::btnRestoreClick()
{
    // A folder whose manifest names another controller or changed files is
    // written only when the user says so; No runs neither phase.
    if (!parameters::ConfirmRestore(this, parameters::PlanRestore(FolderOfPathText(edPath01->text()))))
        return;
    BeginRun();
    // One snapshot of the parameters and the cards, before both phases.
    const snapshots::SnapshotStep snapshot =
        snapshots::SnapshotBeforeAction(this, m_cards.ProgressWindow(), snapshots::SnapshotReason::AllRestore);
    if (!snapshot.Proceed()) {
        // Nothing was sent: the dialog stays for another try.
        for (QPushButton *button : {btnBackup, btnRestore, btnExit})
            button->setEnabled(true);
        return;
    }

    // Parameters: the parameter window's restore from the chosen folder;
    // a folder with a line that cannot be sent sends nothing.
    RunParameterPhase([this] {
        m_parameters.SetImportPath(edPath01->text());
        m_parameters.btnRestoreClick();
    });
    m_lastRun.phases << maintenance::SummariseParameterRestore(m_parameters.LastRestore());
    // Cancel stops the whole run.
    const bool cancelled = m_parameters.LastRestore().stop == parameters::SequenceStop::Cancelled;

    // Cards: the card file's lines straight to the controller; the
    // controller's other cards stay.
    const QString cardFile = edPath02->text();
    maintenance::CardRestoreOutcome cards;
    cards.file = cardFile;
    cards.fileFound = QFileInfo::exists(cardFile);
    cards.fileReadable = QFileInfo(cardFile).isReadable();
    if (!cancelled) {
        RunCardPhase(cardFile, [&] {
            m_cards.cbxClearAllUser->setChecked(true);
            m_cards.WriteCardFileToDevice();
            m_cards.cbxClearAllUser->setChecked(false);
            cards.send = m_cards.LastFileSendOutcome();
        });
        m_lastRun.phases << maintenance::SummariseCardRestore(cards);
    }
    if (!snapshot.Note().isEmpty())
        m_lastRun.phases << maintenance::PhaseSummary{true, snapshot.Note(), {}};

    FinishRun();
}

void TfrmDownload::FinishRun()
{
    btnBackup->setEnabled(true);
    btnRestore->setEnabled(true);
    btnExit->setEnabled(true);
    parameters::SetSilentMode(false);
    PumpEvents();
    done(QDialog::Accepted);
    const bool ok = m_lastRun.Succeeded();
    ShowMessage(parentWidget(), Text(text::kSystemMessage), m_lastRun.Text(kSummaryDetails),
                ok ? QMessageBox::Information : QMessageBox::Warning);
}

} // namespace doralix
