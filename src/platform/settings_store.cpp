#include "platform/settings_store.h"

namespace doralix {

std::unique_ptr<QSettings> OpenSettingsStore()
{
    // Per-user scope: an ordinary account can always write it.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganisation),
                                       QString::fromLatin1(kSettingsApplication));
}

} // namespace doralix
