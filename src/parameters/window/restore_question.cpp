/*
 * Turns the folder check done before a restore into a warning and asks the user only when that
 * check objects. RestoreQuestion builds the paragraphs, and ConfirmRestore decides whether to ask
 * at all.
 */
#include "parameters/window/restore_question.h"

#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

namespace doralix::parameters {

namespace {

QString FileChangeText(const FileChange &change)
{
    switch (change.kind) {
    case FileChange::Kind::Changed:
        return Text(text::kBackupFileChanged).arg(change.name);
    case FileChange::Kind::Missing:
        return Text(text::kBackupFileMissing).arg(change.name);
    case FileChange::Kind::Added:
        break;
    }
    // Added is handled after the switch, so the function has a return on every path and any other
    // value also falls through to this text.
    return Text(text::kBackupFileAdded).arg(change.name);
}

} // namespace

// Paragraphs appear in a fixed order: manifest, serial mismatch, unread serial, changed files.
// They are separated by blank lines and always end with the restore-anyway question.
QString RestoreQuestion(const RestoreGuard &guard)
{
    QStringList paragraphs;
    if (guard.manifest == LoadedManifest::State::Malformed)
        paragraphs << Text(text::kManifestUnusable).arg(guard.manifestError);
    if (guard.SerialMismatch())
        paragraphs << Text(text::kRestoreOtherController).arg(guard.folderSerialNumber, guard.controllerSerialNumber);
    if (guard.SerialUnknown())
        paragraphs << Text(text::kRestoreControllerUnread).arg(guard.folderSerialNumber);
    if (!guard.changedFiles.isEmpty()) {
        QStringList files;
        for (const FileChange &change : guard.changedFiles)
            files << FileChangeText(change);
        paragraphs << Text(text::kRestoreFilesChanged).arg(files.join(QStringLiteral(", ")));
    }
    paragraphs << Text(text::kRestoreAnyway);
    return paragraphs.join(QStringLiteral("\n\n"));
}

bool ConfirmRestore(QWidget *parent, const RestorePlan &plan)
{
    // A plan with nothing to send, or a folder the check does not object to, proceeds without
    // asking; otherwise only Yes lets the restore go on.
    if (!plan.Sendable())
        return true;
    const RestoreGuard guard = CheckRestoreFolder(plan.folder);
    if (!guard.Objects())
        return true;
    return ShowMessage(parent, Text(text::kSystemMessage), RestoreQuestion(guard), QMessageBox::Warning,
                       QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace doralix::parameters
