#pragma once
// The "Backup/Restore" tab: the export and import folders with their path
// boxes, the backup and restore sequences over every group of the folder,
// and the working folder with the group files' paths.

#include "parameters/window/parameter_host.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace doralix::parameters {

// A backup folder box's "..." button: the folder dialog ("Select a Path"),
// starting at the box's folder when it exists; the folder chosen goes into
// the box with a trailing separator and is stored under `settingName`.
void ChooseBackupFolder(QLineEdit *box, const QString &settingName);

class BackupTab : public QWidget
{
    Q_OBJECT
public:
    BackupTab(ParameterHost &host, QWidget *parent);

    void ApplyCaptions();
    // The two path boxes from the stored folders (the window's FormCreate).
    void RestoreFolders();
    // The group files' paths from the working folder (the window's PrepareTables).
    void PrepareTables();
    // Enables the backup, restore and compare buttons (only for an identified controller).
    void EnableSequences(bool enabled);

    // The folder of the export path box.
    QString ExportFolder() const;
    // The path boxes' texts as a caller that drives the window hands them over.
    void SetExportPath(const QString &path);
    void SetImportPath(const QString &path);
    // Creates `folder` with its parents and, when it is usable, makes it the
    // working folder, shows the reading progress and checks the link.
    bool StartReadingInto(const QString &folder);
    // Stores the export path box's text as the export folder setting.
    void RememberExportFolder();

    void btnBackupClick();
    void btnRestoreClick();
    // Compares the import folder with the controller and shows the result.
    void btnCompareClick();
    void btnOpenFile01Click();
    void btnOpenFile02Click();

    QString WorkingFolder() const { return m_workingFolder; }
    QString BackupPath(ParameterGroup group) const { return m_paths[std::size_t(group)]; }
    const BackupReport &LastBackup() const { return m_lastBackup; }
    const RestoreReport &LastRestore() const { return m_lastRestore; }
    const FolderComparison &LastComparison() const { return m_lastComparison; }

private:
    void UseFolder(const QString &folder);
    void RestorePathBox(QLineEdit *box, const QString &settingName);

    ParameterHost &m_host;
    QLineEdit *edPath01;
    QLineEdit *edPath02;
    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnCompare;
    QPushButton *btnExit01;
    QString m_workingFolder;
    std::array<QString, kGroupCount> m_paths;
    BackupReport m_lastBackup;
    RestoreReport m_lastRestore;
    FolderComparison m_lastComparison;
};

} // namespace doralix::parameters
