/*
 * Turns SIGINT and SIGTERM into StopRequested using a self-pipe. The handler writes one byte to
 * the pipe, and a socket notifier on the read end wakes the event loop, which drains the pipe and
 * emits the signal. The pipe is created once per process and reused by later Install calls. The
 * destructor puts both signals back to default handling.
 */
#include "platform/stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace doralix {

namespace {

// Self-pipe: the signal handler only writes one byte; the event loop reads it.
int g_pipe[2] = {-1, -1};

extern "C" void OnStopSignal(int)
{
    const char byte = 1;
    // write is allowed inside a signal handler. Because the pipe is non-blocking, a full pipe
    // drops the byte instead of stalling the handler, and the bytes already waiting still wake the
    // loop.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent) {}

StopSignals::~StopSignals()
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignals::Install()
{
    if (g_pipe[0] < 0) {
        if (::pipe(g_pipe) != 0)
            return false;
        for (int fd : g_pipe)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(qintptr(g_pipe[0]), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Reading until the pipe is empty stops the notifier from firing again for old bytes.
        // Several quick signals give a single emission.
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        emit StopRequested();
    });
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

} // namespace doralix
