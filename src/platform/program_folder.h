#pragma once
// The folder of the running program file, where file and folder boxes start
// when nothing else was chosen.

#include <QString>

namespace doralix {

// That folder in the platform's notation, ending with a separator.
QString ProgramFolder();

} // namespace doralix
