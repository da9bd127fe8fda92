/*
 * Returns the running executable's folder in native notation, ending with a separator.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace doralix {

QString ProgramFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'); }

} // namespace doralix
