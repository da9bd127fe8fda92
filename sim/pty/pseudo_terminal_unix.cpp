/*
 * Creates a raw-mode pseudo-terminal, publishes its serial side through a symbolic link and moves
 * bytes through the master side with Qt socket notifiers. Open must come before Write, and it
 * first closes any terminal already open. Incoming bytes are drained in a loop and emitted as
 * BytesReceived. Outgoing bytes queue in m_pending and are flushed at once, with the write
 * notifier enabled only while some remain. Close releases the descriptors and removes the link
 * only while it still points at this terminal.
 */
#include "sim/pty/pseudo_terminal.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace doralix::sim {

namespace {

QString SystemError(const char *what)
{
    // Reads errno when called, so it must be called right after the failing call, before anything
    // else can change errno.
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool MakeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    // Raw mode turns off echo, line editing and CR/LF translation, so bytes pass through both
    // sides unchanged.
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal() { Close(); }

bool PseudoTerminal::IsOpen() const { return m_master >= 0; }

bool PseudoTerminal::Open(const QString &linkPath, QString *error)
{
    // Opening again first tears down the previous terminal and its link.
    Close();
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        // Closing on failure releases whatever descriptors or link were made before the failing
        // step.
        Close();
        return false;
    };
    const QFileInfo existing(linkPath);
    // Checked before anything is created, so a regular file at the path fails the call without
    // touching it.
    if (existing.exists() && !existing.isSymLink())
        return fail(QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath));

    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail(SystemError("posix_openpt"));
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail(SystemError("grantpt/unlockpt"));
    const char *name = ptsname(m_master);
    if (!name)
        return fail(SystemError("ptsname"));
    m_devicePath = QString::fromLocal8Bit(name);
    // Holding the serial side open is what keeps reads on the master from ending with EIO while no
    // client has it open.
    m_heldSerialSide = ::open(name, O_RDWR | O_NOCTTY);
    if (m_heldSerialSide < 0 || !MakeRaw(m_heldSerialSide) || !MakeRaw(m_master))
        return fail(SystemError("pseudo-terminal settings"));
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // An old link is only replaced once the new terminal exists, so an earlier failure leaves it
    // in place.
    if (existing.isSymLink())
        QFile::remove(linkPath);
    if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0)
        return fail(SystemError("symlink"));
    m_linkPath = linkPath;

    // Both notifiers watch the master. The write notifier starts disabled because FlushPending
    // enables it only while bytes are pending; otherwise it would keep firing on a writable
    // descriptor.
    m_readNotifier = new QSocketNotifier(qintptr(m_master), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::ReadAvailable);
    m_writeNotifier = new QSocketNotifier(qintptr(m_master), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::FlushPending);
    return true;
}

void PseudoTerminal::Close()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    // Only a link still pointing at this device is removed, so a link someone has since repointed
    // stays.
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).symLinkTarget() == m_devicePath)
        QFile::remove(m_linkPath);
    m_linkPath.clear();
    if (m_heldSerialSide >= 0)
        ::close(m_heldSerialSide);
    if (m_master >= 0)
        ::close(m_master);
    m_heldSerialSide = -1;
    m_master = -1;
    m_pending.clear();
}

void PseudoTerminal::ReadAvailable()
{
    char buffer[4096];
    for (;;) {
        // The master is non-blocking, so the loop ends on EAGAIN once everything is read.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            emit BytesReceived(QByteArray(buffer, qsizetype(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;   // EAGAIN: drained; EIO: no client at the moment
    }
}

void PseudoTerminal::Write(const QByteArray &bytes)
{
    // Bytes written before Open or after Close are dropped.
    if (m_master < 0)
        return;
    m_pending += bytes;
    FlushPending();
}

void PseudoTerminal::FlushPending()
{
    while (!m_pending.isEmpty()) {
        // A partial write removes only the bytes sent and tries again; EAGAIN leaves the rest
        // pending until the write notifier fires.
        const ssize_t n = ::write(m_master, m_pending.constData(), std::size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // The notifier is checked for null because Close deletes it.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

} // namespace doralix::sim
