/*
 * Gives the program name and the version compiled in from DORALIX_PROGRAM_VERSION; a build that
 * does not define that macro stops with an error.
 */
#include "platform/program_version.h"

#ifndef DORALIX_PROGRAM_VERSION
#error "DORALIX_PROGRAM_VERSION must be defined by the build"
#endif

namespace doralix {

QString ProgramName() { return QStringLiteral("Doralix"); }

QString ProgramVersion() { return QStringLiteral(DORALIX_PROGRAM_VERSION); }

// Joins the command name and the version with one space.
QString VersionLine(const QString &program) { return program + u' ' + ProgramVersion(); }

} // namespace doralix
