#pragma once
// The program's name and version, as the build names them.

#include <QString>

namespace doralix {

// "Doralix".
QString ProgramName();
// The version of this build ("0.1.0"), one number kept in the top CMakeLists.txt.
QString ProgramVersion();
// What `--version` prints for `program` (its command name): "doralix-cli 0.1.0".
QString VersionLine(const QString &program);

} // namespace doralix
