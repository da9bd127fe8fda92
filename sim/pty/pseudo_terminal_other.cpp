/*
 * Builds PseudoTerminal where no pseudo-terminal can be made: Open always fails with an
 * explanation, IsOpen is always false, and writing, reading and flushing do nothing.
 */
#include "sim/pty/pseudo_terminal.h"

namespace doralix::sim {

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent) {}
PseudoTerminal::~PseudoTerminal() = default;

bool PseudoTerminal::Open(const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("pseudo-terminals are not available on this system");
    return false;
}

void PseudoTerminal::Close() {}
bool PseudoTerminal::IsOpen() const { return false; }
void PseudoTerminal::Write(const QByteArray &) {}
void PseudoTerminal::ReadAvailable() {}
void PseudoTerminal::FlushPending() {}

} // namespace doralix::sim
