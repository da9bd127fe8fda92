#pragma once
// TfrmDownload: the all backup and the all restore. The user picks the
// parameter folder and the card file; the run then drives a hidden parameter
// window and a hidden card window through their own backup, read and write
// operations, one phase after the other, and ends with one summary per phase.

#include "maintenance/all_backup/run_summary.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace doralix::parameters {
class TfrmParameter;
}
namespace doralix::cards {
class TfrmCardData;
}

namespace doralix {

class TfrmDownload : public QDialog
{
    Q_OBJECT
public:
    // `restore`: the all restore; otherwise the all backup. Both windows stay
    // hidden and belong to the caller.
    TfrmDownload(QWidget *parent, parameters::TfrmParameter &parameterWindow, cards::TfrmCardData &cardWindow,
                 bool restore);

    bool RestoreFlag() const { return m_restore; }
    bool BackupFlag() const { return !m_restore; }

    void FormShow();
    void btnOpenFile01Click(); // choose the parameter folder
    void btnOpenFile02Click(); // choose the card file
    void btnBackupClick();     // the all backup
    void btnRestoreClick();    // the all restore

    // What the last run did, phase by phase.
    const maintenance::RunSummary &LastRun() const { return m_lastRun; }

    QLabel *lbl01 = nullptr;
    QLineEdit *edPath01 = nullptr;
    QPushButton *btnOpenFile01 = nullptr;
    QLabel *lbl02 = nullptr;
    QLineEdit *edPath02 = nullptr;
    QPushButton *btnOpenFile02 = nullptr;
    QPushButton *btnBackup = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    // The start and the end of a run: the buttons, the phases' quiet mode,
    // the summary shown and the dialog closed.
    void BeginRun();
    void FinishRun();
    // The setting that remembers the parameter folder of this mode.
    QString FolderSetting() const;
    // A phase: the window it drives hidden and quiet (no boxes, no file
    // dialogs; the card window takes `cardFile`) while `run` goes.
    void RunParameterPhase(const std::function<void()> &run);
    void RunCardPhase(const QString &cardFile, const std::function<void()> &run);

    parameters::TfrmParameter &m_parameters;
    cards::TfrmCardData &m_cards;
    const bool m_restore;
    QString m_cardDialogFile; // the file the card file dialog offers first
    maintenance::RunSummary m_lastRun;
};

} // namespace doralix
