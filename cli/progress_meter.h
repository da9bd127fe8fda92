#pragma once
// Shows how far a long job has come (done/total, rate, time left) on one
// line of the error stream, rewritten in place, and only when that stream
// is a terminal: a script that reads the output sees nothing of it.

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace doralix::cli {

class ProgressMeter
{
public:
    // `what` names the unit of work ("cards", "lines", "commands"). Shows
    // itself when `stream` is a terminal, or when `force` is given.
    ProgressMeter(QString what, qint64 total, std::FILE *stream = stderr, bool force = false);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter &) = delete;
    ProgressMeter &operator=(const ProgressMeter &) = delete;

    bool Shown() const { return m_shown; }
    // `done` of the total are finished; the line is redrawn at most ten times a second.
    void Update(qint64 done);
    // Clears the line, so what is printed next starts on a clean line.
    void Finish();

    // The line for `done` of `total` after `elapsedMs`:
    // "cards 120/500  40.0/s  0:09 left".
    static QString Line(const QString &what, qint64 done, qint64 total, qint64 elapsedMs);

private:
    void Draw(qint64 done);

    QString m_what;
    qint64 m_total = 0;
    std::FILE *m_stream = nullptr;
    bool m_shown = false;
    bool m_drawn = false;
    qint64 m_lastDrawMs = -1;
    int m_lastWidth = 0;
    QElapsedTimer m_clock;
};

} // namespace doralix::cli
