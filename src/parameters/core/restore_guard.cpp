/*
 * Decides whether a restore folder needs the user's confirmation. CheckRestoreFolder loads the
 * manifest, compares the folder's files with it and reads the controller stamp only when the
 * manifest holds a read serial number. The RestoreGuard methods then derive objections from those
 * fields, and Problems gives one line per objection that Objects counts.
 */
#include "parameters/core/restore_guard.h"

namespace doralix::parameters {

bool RestoreGuard::SerialMismatch() const
{
    // An empty folder serial means the manifest named none, so there is nothing to compare.
    // controllerRead makes this and SerialUnknown exclusive.
    return !folderSerialNumber.isEmpty() && controllerRead && controllerSerialNumber != folderSerialNumber;
}

bool RestoreGuard::SerialUnknown() const { return !folderSerialNumber.isEmpty() && !controllerRead; }

bool RestoreGuard::Objects() const
{
    // A Missing manifest raises no objection by itself; only a Malformed one does.
    return manifest == LoadedManifest::State::Malformed || SerialMismatch() || SerialUnknown()
        || !changedFiles.isEmpty();
}

QStringList RestoreGuard::Problems() const
{
    QStringList problems;
    if (manifest == LoadedManifest::State::Malformed)
        problems << QStringLiteral("%1: cannot be used: %2").arg(QLatin1String(kManifestFileName), manifestError);
    if (SerialMismatch())
        problems << QStringLiteral("the folder was backed up from the controller with serial number %1; "
                                   "the connected controller has serial number %2")
                        .arg(folderSerialNumber, controllerSerialNumber);
    if (SerialUnknown())
        problems << QStringLiteral("the folder was backed up from the controller with serial number %1; "
                                   "the connected controller's serial number cannot be read")
                        .arg(folderSerialNumber);
    for (const FileChange &change : changedFiles) {
        switch (change.kind) {
        case FileChange::Kind::Changed:
            problems << QStringLiteral("%1: changed since the backup").arg(change.name);
            break;
        case FileChange::Kind::Missing:
            problems << QStringLiteral("%1: missing, the backup wrote it").arg(change.name);
            break;
        case FileChange::Kind::Added:
            problems << QStringLiteral("%1: not part of the backup").arg(change.name);
            break;
        }
    }
    return problems;
}

RestoreGuard CheckRestoreFolder(const QString &folder, const StampReader &readController)
{
    RestoreGuard guard;
    const LoadedManifest loaded = LoadManifest(folder);
    guard.manifest = loaded.state;
    guard.manifestError = loaded.error;
    // Without a readable manifest, neither the files nor the controller are examined, and
    // changedFiles stays empty.
    if (loaded.state != LoadedManifest::State::Read)
        return guard;
    guard.changedFiles = ChangedFiles(folder, loaded.manifest);
    if (!loaded.manifest.controller.serialNumberRead)
        return guard;
    guard.folderSerialNumber = loaded.manifest.controller.serialNumber;
    // A given reader replaces reading the connected controller.
    const ControllerStamp controller = readController ? readController() : ReadControllerStamp();
    guard.controllerRead = controller.serialNumberRead;
    guard.controllerSerialNumber = controller.serialNumber;
    return guard;
}

} // namespace doralix::parameters
