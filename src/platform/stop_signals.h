#pragma once
// Turns a request to stop the process (SIGINT, SIGTERM: Ctrl+C, a kill)
// into a signal on the event loop, so the program can finish what it must
// (save its state, tell a controller to stop) and quit cleanly. One watcher
// at a time; destroying it puts the system's default handling back.

#include <QObject>

namespace doralix {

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

} // namespace doralix
