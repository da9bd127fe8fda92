#pragma once
// Everything doralix-cli does with its command line: the verb it names run
// on the connection it names, or the usage text. The program's main() only
// hands over its arguments and standard streams.

#include <QStringList>
#include <QTextStream>

namespace doralix::cli {

// Runs the command line `arguments` (without the program name), writing to
// `out` and `err`; returns the exit status (kExitOk, kExitFailed, kExitUsage).
int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace doralix::cli
