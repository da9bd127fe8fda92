#include "platform/settings_store.h"

namespace doralix {

std::unique_ptr<QSettings> OpenSettingsStore()
{
    // Per-user scope: an ordinary account can always write it. Reading falls
    // back to the machine-wide store, so values an administrator set up for
    // every user still apply where the user has none of their own.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganisation),
                                       QString::fromLatin1(kSettingsApplication));
}

} // namespace doralix
