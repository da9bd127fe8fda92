#pragma once
// TfrmParameter: the parameter window. One tab per parameter group plus the
// backup folder and the about notes; every command goes through SendCommand
// inside the common read or write frame. The tabs hold their controls; the
// window holds the shared state: flags, backup paths, save memos, the item
// box table, the start-up sequence and the backup and restore sequences.

#include "parameters/core/backup_sequence.h"
#include "parameters/core/parameter_link.h"
#include "parameters/core/system_items.h"
#include "parameters/window/group_tab.h"

#include <QDialog>
#include <QTimer>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace doralix {
class TfrmQX440NT;
}

namespace doralix::parameters {

inline constexpr int kGroupCount = 11;
inline constexpr int kTabCount = 13;
inline constexpr int kFloorBoxes = 64;
inline constexpr int kEventTypes = 29;
inline constexpr int kActionTypes = 11;
inline constexpr int kProgressMaximum = 600;

class TfrmParameter : public QDialog, public ParameterHost
{
    Q_OBJECT
public:
    explicit TfrmParameter(QWidget *owner = nullptr);
    ~TfrmParameter() override;

    void FormCreate();
    void tmrStartTimer();
    void PrepareTables();
    void ReadOnOpen();
    void ApplyCaptions();
    void SetBrowseMode(bool browse);

    bool LoadLinesFromFile(QPlainTextEdit *memo, const QString &path, QString *error = nullptr);
    bool SaveLinesToFile(QPlainTextEdit *memo, const QString &path, QString *error = nullptr);

    // Item read and write of the button that sent the click (its "tag").
    void btn101Click();
    void btn201Click();
    void btnBackupClick();
    void btnRestoreClick();
    void btnOpenFile01Click();
    void btnOpenFile02Click();
    void btnExit01Click();

    // A group's read-all and write-all (also behind the hidden buttons).
    GroupBackupOutcome RxAll(const GroupEntry &entry);
    // The write-all reads and checks the group's file and sends nothing when
    // a line of it cannot be sent; TxAllLines sends lines already checked.
    GroupRestoreOutcome TxAll(const GroupEntry &entry);
    GroupRestoreOutcome TxAllLines(const GroupEntry &entry, const QList<QByteArray> &commands);

    // The outcome of the last backup and restore, for callers that drive the
    // window without showing it.
    const BackupReport &LastBackup() const { return m_lastBackup; }
    const RestoreReport &LastRestore() const { return m_lastRestore; }

    bool InteractiveFlag() const { return m_interactive; }
    bool BackupModeFlag() const { return m_backupMode; }
    bool RestoreSuccessFlag() const { return m_restoreSuccess; }
    QString WorkingFolder() const { return m_workingFolder; }
    QString BackupPath(ParameterGroup group) const { return m_paths[std::size_t(group)]; }
    QPlainTextEdit *SaveMemo(ParameterGroup group) const { return m_memos[std::size_t(group)]; }
    QComboBox *ItemBox(int number) const;

    // ParameterHost
    void RunReads(const QList<ReadStep> &steps) override;
    bool RunWrite(const std::optional<QByteArray> &command) override;
    void BeginCommand(bool writing) override;
    void EndCommand() override;
    bool Interactive() const override { return m_interactive; }
    void ShowOutcome(bool ok) override;
    void ConnectItemRow(const ItemRow &row) override;
    TfrmProcess &ProgressWindow() override { return *m_progress; }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    void done(int result) override;

private:
    // Follows the reads of a read-all (or of one button) for the window.
    class ReadFrame : public ReadObserver
    {
    public:
        explicit ReadFrame(TfrmParameter &window) : m_window(window) {}
        void BeforeRead(const ReadStep &) override { m_window.BeginCommand(false); }
        void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) override
        {
            m_window.FinishRead(step, accepted, reply);
            m_window.EndCommand();
        }

    private:
        TfrmParameter &m_window;
    };

    void BuildTabs();
    QWidget *BuildBackupTab();
    QWidget *BuildAboutTab();
    void BuildElevatorFloors(QWidget *tab);
    void BuildHiddenControls();
    void FillItemBoxTable();
    void FormActivate();
    void ShowAboutNote();
    void FinishRead(const ReadStep &step, bool accepted, const QByteArray &reply);
    void SetPaths(const QString &folder);
    void RestorePathBox(QLineEdit *box, const QString &settingName);
    void ChooseFolderFor(QLineEdit *box, const QString &settingName);
    void StartSequenceProgress(int captionEntry, int textEntry);
    // Creates `folder` with its parents and, when it is usable, makes it the
    // working folder, shows the reading progress and checks the link.
    bool StartReadingInto(const QString &folder);
    void StopProgress();
    void SetStatus(const QString &panel0, const QString &panel1);
    void OnSend();
    // The page control stays disabled while anything runs.
    void EnterBusy();
    void LeaveBusy();
    void HideUnansweredItems();
    void ShowMessageText(const QString &text);

    QTabWidget *pcMain;
    QStatusBar *sbMain;
    QLabel *m_panel0;
    QLabel *m_panel1;
    QTimer tmrStart;
    QLineEdit *edPath01;
    QLineEdit *edPath02;
    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnExit01;
    std::array<QPlainTextEdit *, 3> m_aboutNotes{};
    std::array<QPlainTextEdit *, kGroupCount> m_memos{};
    std::array<QString, kGroupCount> m_paths;
    std::array<QComboBox *, kHighestItemNumber + 1> m_itemBoxes{};
    QList<QCheckBox *> m_floorBoxes;
    QList<QStringList> m_eventIdLists;
    QList<QStringList> m_eventChannelLists;
    QList<QStringList> m_actionIdLists;
    QList<QStringList> m_actionChannelLists;
    QList<GroupTab *> m_groupTabs;
    TfrmProcess *m_progress = nullptr;
    SendHook m_previousHook;

    QString m_workingFolder;
    bool m_interactive = true;
    bool m_backupMode = false;
    bool m_restoreSuccess = true;
    int m_busy = 0;              // commands and sequences running
    std::optional<int> m_pendingDone;
    BackupReport m_lastBackup;
    RestoreReport m_lastRestore;
};

// Creates the parameter window over `parent` (the main window, whose progress
// window it shares), shows it modally and destroys it. Returns the dialog's result.
int RunParameterWindow(QWidget *parent);
// Opens the parameter window each time the main window's Parameter button asks for it.
void AttachParameterWindow(TfrmQX440NT &mainWindow);

} // namespace doralix::parameters
