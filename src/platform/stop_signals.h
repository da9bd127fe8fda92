#pragma once
// Turns a request to stop the process (SIGINT, SIGTERM on Unix-like systems)
// into a signal on the event loop, so the program can save its state and
// quit cleanly. Elsewhere Install() does nothing and the system's default
// applies.

#include <QObject>

namespace doralix::sim {

class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;
    // Starts watching; false when the handlers could not be installed.
    bool Install();

signals:
    void StopRequested();
};

} // namespace doralix::sim
