#pragma once
// TfrmCardData: the card window. Shows the cards of the controller in a
// seven-column grid and runs the card operations on it: read a range of cards
// from the controller, write the grid back (one card at a time or in
// batches, optionally after deleting every card), delete all cards, keep
// the grid in a card file, and drive the controller's own enrolment from the
// "add card" tab (EnrolmentTab). The operations themselves live in
// cards/core; the window holds the controls, the grid and the presence map.

#include "cards/core/card_file.h"
#include "cards/core/card_reading.h"
#include "cards/core/card_sync.h"
#include "cards/core/card_writing.h"
#include "cards/records/card_presence_map.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QWidget;

namespace doralix {
class BlinkingIndicator;
class TfrmProcess;
class TfrmQX440NT;
}

namespace doralix::snapshots {
enum class SnapshotReason;
struct SnapshotStep;
}

namespace doralix::cards {

class AddCardPage;
class CardGridModel;
class EnrolmentTab;
class WindowMonitor;
class DeskReaderPanel;

class TfrmCardData : public QDialog
{
    Q_OBJECT
public:
    // `progress` is the program's shared progress window; without one the
    // window makes its own.
    explicit TfrmCardData(QWidget *parent = nullptr, TfrmProcess *progress = nullptr);
    ~TfrmCardData() override;

    // Operations of the window (also driven by the all-backup window).
    void btnBackupClick();     // "Read from device"
    void btnRestoreClick();    // "Write to device"
    void btnClearAllClick();   // "Delete all cards"
    void btnReadFileClick();   // "Read from file"
    void btnSaveFileClick();   // "Write to file"
    void btnClearClick();      // "Clear screen data"
    void btnCompareClick();    // "Compare": the grid against the controller over the range edits
    void btnSyncClick();       // "Sync to device": the controller's cards over the range made equal to the grid
    void btnExitClick();
    // Sends the card file named by CardFileName straight to the controller.
    void WriteCardFileToDevice();

    void ApplyCaptions();
    void EnterViewMode();
    // The lowest card number not in the grid's presence map, four digits.
    QString FirstFreeCardNo() const;

    // A card file handed over by the all-backup window; file operations use
    // it instead of asking, and clear it when they end.
    QString CardFileName;
    // Set while the all-backup window drives this window: no dialogs, no boxes.
    bool SilentMode = false;
    QString DeskReaderPollCommand;

    // Whether the last "Write to file" wrote its file completely.
    bool SaveFileSucceeded() const { return m_saveSucceeded; }
    // The last "Read from device": the card numbers not read and why (an
    // all backup saves a complete read only).
    const ReadOutcome &LastReadOutcome() const { return m_lastRead; }
    // The last "Write to device": rows skipped by the check, the failure.
    const WriteOutcome &LastWriteOutcome() const { return m_lastWrite; }
    // The last WriteCardFileToDevice: bad lines skipped, lines that failed.
    const FileSendOutcome &LastFileSendOutcome() const { return m_lastFileSend; }
    // The last "Compare" or "Sync to device": the comparison it made, and
    // what the sync did.
    const CardComparison &LastComparison() const { return m_lastComparison; }
    const SyncOutcome &LastSyncOutcome() const { return m_lastSync; }

    CardGridModel &Grid() const { return *m_model; }
    CardPresenceMap &PresenceMap() { return m_presence; }
    TfrmProcess &ProgressWindow() const { return *m_progress; }
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString &text);
    // Selects grid row `index` (0 = first card) and shows it.
    void SelectGridRow(int index, bool scroll);
    // A long operation's state on screen: its line in status panel 1, the
    // rows it added to the grid, the row it works on selected (none: -1).
    void ShowOperationState(const QString &statusLine, int selectRow);
    // A box captioned "System Message" (none under SilentMode).
    void ShowSystemMessage(const QString &text);
    // A failure: `firstLine` ("Error!", "Error Code:2 Error!"), then what
    // failed and why on a line of its own, with a warning icon.
    void ShowFailureMessage(const QString &firstLine, const QString &detail);
    // Panel 0 emptied, `text` in panel 1.
    void ShowStatusLine(const QString &text);
    // Both status panels emptied.
    void ClearStatus() { ShowStatusLine(QString()); }
    // The right-hand button panel and the grid page, enabled or not.
    void SetControlsEnabled(bool enabled);
    // A panel shown over the window (the enrolment monitor, the desk reader
    // panel): centred, `raise` pixels above the centre.
    static constexpr int kPanelRaise = 10;
    void CentrePanel(QWidget &panel, int raise) const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Widens columns too narrow for their usual content or heading in the current font.
    void WidenColumnsToContent();
    friend class OperationFrame;
    void BuildControls();
    void FormCreate();
    void FormActivate();
    void EnableDeviceButtons();
    void RangeEditKeyUp();
    // A range edit's text as a number, or `fallback` when empty or not one.
    static int RangeEditNumber(const QLineEdit *edit, int fallback);
    void cbx_highspeedMouseUp();
    void ResetProgress();
    void CentreProgressWindow();
    bool ChooseCardFile(bool forSaving);
    // "Write to device" after the optional delete-all: sends the grid and
    // reports a card that failed every attempt.
    void WriteGrid(WindowMonitor &monitor, const WriteOptions &options);
    // HK and the wait after it; with Cancel, what became of the delete-all.
    QString DeleteAllCards(WindowMonitor &monitor);
    // The snapshot before a delete-all (none under SilentMode), and where it
    // is on the status line afterwards.
    snapshots::SnapshotStep TakeSnapshot(snapshots::SnapshotReason reason);
    void ShowSnapshotNote(const snapshots::SnapshotStep &snapshot);
    void ShowRecordCount();
    // Lists the cards that fail the check before anything is sent and asks
    // whether to skip them (true) or stop (false). Under SilentMode they are
    // skipped without asking. `unit`: "row" or "line".
    bool AcceptSkippingBadCards(const QList<BadCard> &bad, const QString &unit);

    // "Compare" and "Sync to device" (card_window_sync.cpp): the grid's cards
    // over the range edits, checked as a sync writes them, and the
    // controller's cards read over the same range, compared. False when the
    // link is not usable.
    bool CompareGridWithController(const WriteOptions &options, FileCards &grid);
    // The range edits normalised as "Read from device" does, and stored.
    std::pair<int, int> TakeRange();

    std::unique_ptr<TfrmProcess> m_ownProgress;
    TfrmProcess *m_progress = nullptr;
    CardGridModel *m_model = nullptr;
    CardPresenceMap m_presence;
    bool m_saveSucceeded = false;
    // Sized and placed on the screen at its first showing.
    bool m_placed = false;
    ReadOutcome m_lastRead;
    WriteOutcome m_lastWrite;
    FileSendOutcome m_lastFileSend;
    CardComparison m_lastComparison;
    SyncOutcome m_lastSync;
    std::unique_ptr<EnrolmentTab> m_enrolment;

public:
    // Controls, named as the form names them.
    QTabWidget *pcCardData = nullptr;
    QWidget *ts01 = nullptr;
    AddCardPage *ts02 = nullptr;
    QTableView *sgdCardData = nullptr;
    QWidget *pnlButtons = nullptr;
    QLabel *lblStartCardNo = nullptr;
    QLabel *lblEndCardNo = nullptr;
    QLineEdit *edtStartCardNo = nullptr;
    QLineEdit *edtEndCardNo = nullptr;
    QPushButton *btnBackup = nullptr;
    QCheckBox *cbxClearAllUser = nullptr;
    QCheckBox *cbx_highspeed = nullptr;
    QCheckBox *cbx_showtext = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnClearAll = nullptr;
    QPushButton *btnReadFile = nullptr;
    QPushButton *btnSaveFile = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnCompare = nullptr;
    QPushButton *btnSync = nullptr;
    QPushButton *btnAddCard = nullptr;
    QPushButton *btnExit = nullptr;
    DeskReaderPanel *pnlCardID = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {};
    BlinkingIndicator *shpStatus = nullptr;
};

// Creates the card window over `parent`, shows it modally and destroys it;
// returns the dialog's result. `progress`: the program's progress window.
int RunCardWindow(QWidget *parent, TfrmProcess *progress = nullptr);
// Opens the card window each time the main window's Card data button asks for it.
void AttachCardWindow(TfrmQX440NT &mainWindow);

} // namespace doralix::cards
