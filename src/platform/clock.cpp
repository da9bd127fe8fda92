/*
 * Gives a process-wide monotonic millisecond count and waits that keep Qt's event loop running,
 * falling back to a single pass over pending events when no application object exists.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace doralix {

qint64 MonotonicMs()
{
    // Started on the first call only, so the first result is near zero.
    static const QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return origin.elapsed();
}

void PumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void PumpingSleep(int ms)
{
    // With no application, or a wait of zero or less, only one pass over pending events is made
    // and the call returns at once.
    if (!QCoreApplication::instance() || ms <= 0) {
        PumpEvents();
        return;
    }
    // A local loop runs events until the single-shot precise timer quits it.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

} // namespace doralix
