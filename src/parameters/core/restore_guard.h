#pragma once
// The check before a restore: did the folder come from the controller about
// to be written, and is every group file still the one its backup wrote?
// Only a folder with a manifest can be checked; one without restores as it
// always did.

#include "parameters/core/backup_manifest.h"

#include <QStringList>
#include <functional>

namespace doralix::parameters {

struct RestoreGuard
{
    LoadedManifest::State manifest = LoadedManifest::State::Missing;
    QString manifestError;         // why a manifest could not be used
    QString folderSerialNumber;    // the serial number the manifest names
    QString controllerSerialNumber;
    bool controllerRead = false;   // the connected controller's serial number was read
    QList<FileChange> changedFiles;

    // The manifest names another controller than the connected one.
    bool SerialMismatch() const;
    // The manifest names a controller, but the connected one's serial
    // number could not be read to compare it.
    bool SerialUnknown() const;
    // Something the user has to confirm before anything is sent.
    bool Objects() const;
    // One English line per objection, for the command line.
    QStringList Problems() const;
};

using StampReader = std::function<ControllerStamp()>;
// Reads `folder`'s manifest, compares it with the files and, when it names
// a serial number, with the controller `readController` describes (by
// default: read from the connected controller). The controller is asked
// only then, so a restore from a folder without manifest sends exactly what
// it sent before.
RestoreGuard CheckRestoreFolder(const QString &folder, const StampReader &readController = {});

} // namespace doralix::parameters
