// doralix-cli: the scriptable companion of the Doralix window. It talks to a
// controller with the same link, commands and file formats as the window.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return doralix::cli::RunCommandLine(app.arguments().mid(1), out, err);
}
