#pragma once
// The folder where the program keeps what it makes for the user on its own
// (the snapshots taken before a controller is changed): the system's data
// location for the user plus "Doralix". The window and doralix-cli use the
// same folder, whatever their application names.

#include <QString>

namespace doralix {

// That folder, without a trailing separator; not created here.
QString UserDataFolder();

} // namespace doralix
