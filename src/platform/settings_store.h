#pragma once
// The program's settings store: QSettings under organisation "TELVO",
// application "QX440Utility" (the registry on Windows, a native file such as
// $XDG_CONFIG_HOME/TELVO/QX440Utility.conf elsewhere).

#include <QSettings>
#include <memory>

namespace doralix {

inline constexpr char kSettingsOrganisation[] = "TELVO";
inline constexpr char kSettingsApplication[] = "QX440Utility";

// A fresh handle on the store; every write is flushed when the handle goes.
std::unique_ptr<QSettings> OpenSettingsStore();

} // namespace doralix
