#include "shell/startup/single_instance_guard.h"

#include "platform/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace doralix {

SingleInstanceGuard::SingleInstanceGuard() = default;
SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::LockFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("%1/%2.lock")
                                     .arg(QLatin1String(kSettingsOrganisation), QLatin1String(kSettingsApplication)));
}

bool SingleInstanceGuard::TryAcquire()
{
    const QString path = LockFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_lock = std::make_unique<QLockFile>(path);
    // Never age a lock out: the first copy may run for days. A lock whose
    // process is gone is still recognised as stale and taken over. (The lock
    // records the program's name at this moment, which is why it is taken
    // before anything else runs.)
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    return m_lock->error() != QLockFile::LockFailedError;
}

} // namespace doralix
