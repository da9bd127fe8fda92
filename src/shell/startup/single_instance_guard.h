#pragma once
// Keeps a second copy of the program from running for the same user: the
// first copy holds a lock file in the user's configuration folder for as
// long as it runs. A lock left behind by a copy that crashed is taken over.

#include <QString>
#include <memory>

class QLockFile;

namespace doralix {

class SingleInstanceGuard
{
public:
    SingleInstanceGuard();
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when this copy may run: it now holds the lock, or the lock could
    // not be made at all (an unwritable folder must not keep the program
    // from starting). False only when another running copy holds it.
    bool TryAcquire();

    // Where the lock lives (per user; honours XDG_CONFIG_HOME elsewhere than
    // on Windows and macOS).
    static QString LockFilePath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace doralix
