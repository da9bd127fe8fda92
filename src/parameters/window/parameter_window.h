#pragma once
// TfrmParameter: the parameter window, a host of tabs. It owns the page
// control with the status bar, the one busy frame every command runs in,
// the interactive, backup mode and restore-success flags, the hidden save
// memos and read-all/write-all buttons of the groups, the item box table
// and the start-up sequence. Each tab owns its own controls and state; the
// Backup/Restore tab owns the folders and the backup and restore sequences.

#include "parameters/core/parameter_link.h"
#include "parameters/core/system_items.h"
#include "parameters/window/backup_tab.h"
#include "parameters/window/group_tab.h"

#include <QDialog>
#include <QTimer>
#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;

namespace doralix {
class TfrmQX440NT;
}

namespace doralix::parameters {

inline constexpr int kTabCount = 13;

class TfrmParameter : public QDialog, public ParameterHost
{
    Q_OBJECT
public:
    explicit TfrmParameter(QWidget *owner = nullptr);
    ~TfrmParameter() override;

    void FormCreate();
    void tmrStartTimer();
    void PrepareTables();
    // The opening read; says whether it was cancelled or the controller
    // stopped answering.
    SequenceStop ReadOnOpen();
    void ApplyCaptions();
    void SetBrowseMode(bool browse) override;

    bool LoadLinesFromFile(QPlainTextEdit *memo, const QString &path, QString *error = nullptr);
    bool SaveLinesToFile(QPlainTextEdit *memo, const QString &path, QString *error = nullptr);

    // Item read and write of the button that sent the click (its "tag").
    void btn101Click();
    void btn201Click();
    // The Backup/Restore tab's export (edPath01) and import (edPath02) paths.
    void SetExportPath(const QString &path) { m_backupTab->SetExportPath(path); }
    void SetImportPath(const QString &path) { m_backupTab->SetImportPath(path); }
    void btnBackupClick() { m_backupTab->btnBackupClick(); }
    void btnRestoreClick() { m_backupTab->btnRestoreClick(); }
    void btnExit01Click();

    // The write-all reads and checks the group's file and sends nothing when
    // a line of it cannot be sent; TxAllLines sends lines already checked.
    GroupRestoreOutcome TxAll(const GroupDefinition &group);

    // The outcome of the last backup and restore, for callers that drive the
    // window without showing it.
    const BackupReport &LastBackup() const { return m_backupTab->LastBackup(); }
    const RestoreReport &LastRestore() const { return m_backupTab->LastRestore(); }
    const FolderComparison &LastComparison() const { return m_backupTab->LastComparison(); }

    bool InteractiveFlag() const { return m_interactive; }
    bool BackupModeFlag() const { return m_backupMode; }
    bool RestoreSuccessFlag() const { return m_restoreSuccess; }
    QString WorkingFolder() const { return m_backupTab->WorkingFolder(); }
    QString BackupPath(ParameterGroup group) const { return m_backupTab->BackupPath(group); }
    QPlainTextEdit *SaveMemo(ParameterGroup group) const { return m_memos[std::size_t(group)]; }
    QComboBox *ItemBox(int number) const;

    // ParameterHost
    using ParameterHost::RunReads;
    bool RunReads(const QList<ReadStep> &steps, ReadsSucceed rule) override;
    bool RunWrite(const std::optional<QByteArray> &command) override;
    bool RunWriteChains(const QList<WriteChain> &chains) override;
    void BeginCommand(bool writing) override;
    void EndCommand() override;
    void EnterBusy() override;
    void LeaveBusy() override;
    void SetStatus(const QString &panel0, const QString &panel1) override;
    bool Interactive() const override { return m_interactive; }
    void SetInteractive(bool interactive) override { m_interactive = interactive; }
    void ShowOutcome(bool ok, const QString &failureDetail = QString()) override;
    void ShowMessageText(const QString &text) override;
    GroupBackupOutcome RxAll(const GroupDefinition &group) override;
    GroupRestoreOutcome TxAllLines(const GroupDefinition &group, const QList<QByteArray> &commands) override;
    void SetBackupMode(bool backupMode) override { m_backupMode = backupMode; }
    bool RestoreSuccess() const override { return m_restoreSuccess; }
    void SetRestoreSuccess(bool success) override { m_restoreSuccess = success; }
    void ConnectItemRow(const ItemRow &row) override;
    TfrmProcess &ProgressWindow() override { return *m_progress; }
    void StartSequenceProgress(TextId captionEntry, TextId textEntry) override;
    SequenceWatch ProgressWatch() override;
    void StopProgress() override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    void done(int result) override;

private:
    class ReadFrame;

    void BuildTabs();
    QWidget *BuildAboutTab();
    void BuildHiddenControls();
    void FillItemBoxTable();
    void FormActivate();
    void ShowAboutNote();
    void TabChanged(int index);
    bool FinishRead(const ReadStep &step, bool accepted, const QByteArray &reply);
    void OnSend();
    void HideUnansweredItems();

    QTabWidget *pcMain;
    QStatusBar *sbMain;
    QLabel *m_panel0;
    QLabel *m_panel1;
    QTimer tmrStart;
    BackupTab *m_backupTab = nullptr;
    std::array<QPlainTextEdit *, 3> m_aboutNotes{};
    std::array<QPlainTextEdit *, kGroupCount> m_memos{};
    std::array<QComboBox *, kHighestItemNumber + 1> m_itemBoxes{};
    QList<GroupTab *> m_groupTabs;
    TfrmProcess *m_progress = nullptr;
    SendHook m_previousHook;

    bool m_interactive = true;
    bool m_backupMode = false;
    bool m_restoreSuccess = true;
    QByteArray m_openingSilentFrom; // where the opening read found the controller gone
    // Sized and placed on the screen at its first showing.
    bool m_placed = false;
    int m_busy = 0;              // commands and sequences running
    std::optional<int> m_pendingDone;
};

// Creates the parameter window over `parent` (the main window, whose progress
// window it shares), shows it modally and destroys it. Returns the dialog's result.
int RunParameterWindow(QWidget *parent);
// Opens the parameter window each time the main window's Parameter button asks for it.
void AttachParameterWindow(TfrmQX440NT &mainWindow);

} // namespace doralix::parameters
