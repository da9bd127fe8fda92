/*
 * Draws one progress line on a C stream, rewriting it in place with a carriage return and blanking
 * it at the end. The constructor decides once whether the line is shown at all. Update throttles
 * the redraws, Draw pads each line over the previous one, and Finish erases it. The destructor
 * calls Finish, so a meter that goes out of scope leaves no line behind.
 */
#include "cli/progress_meter.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#define DORALIX_ISATTY(f) _isatty(_fileno(f))
#else
#include <unistd.h>
#define DORALIX_ISATTY(f) isatty(fileno(f))
#endif

namespace doralix::cli {

namespace {
constexpr qint64 kRedrawIntervalMs = 100;

QString Duration(qint64 seconds)
{
    // Hours appear only from 3600 s: 3725 gives 1:02:05, and 125 gives 2:05.
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

ProgressMeter::ProgressMeter(QString what, qint64 total, std::FILE *stream, bool force)
    : m_what(std::move(what)), m_total(total), m_stream(stream)
{
    m_shown = stream && (force || DORALIX_ISATTY(stream));
    m_clock.start();
}

ProgressMeter::~ProgressMeter()
{
    Finish();
}

QString ProgressMeter::Line(const QString &what, qint64 done, qint64 total, qint64 elapsedMs)
{
    QString line = QStringLiteral("%1 %2/%3").arg(what).arg(done).arg(total);
    if (done > 0 && elapsedMs > 0) {
        const double perSecond = double(done) * 1000.0 / double(elapsedMs);
        line += QStringLiteral("  %1/s").arg(perSecond, 0, 'f', 1);
        // The time left assumes the rate so far holds, rounded to whole seconds: 100 of 500 in
        // 4000 ms is 25.0/s, so 400/25 gives 0:16.
        const qint64 left = total > done ? qint64(double(total - done) / perSecond + 0.5) : 0;
        line += QStringLiteral("  %1 left").arg(Duration(left));
    }
    return line;
}

void ProgressMeter::Update(qint64 done)
{
    if (!m_shown)
        return;
    // Work whose size shows only as it runs (the flows a count announces)
    // may go past the planned total: the total grows with it.
    m_total = std::max(m_total, done);
    const qint64 now = m_clock.elapsed();
    // A redraw is skipped within 100 ms of the last one, but never the first draw or the one that
    // reaches the total.
    if (m_lastDrawMs >= 0 && now - m_lastDrawMs < kRedrawIntervalMs && done < m_total)
        return;
    m_lastDrawMs = now;
    Draw(done);
}

void ProgressMeter::Draw(qint64 done)
{
    const QByteArray line = Line(m_what, done, m_total, m_clock.elapsed()).toUtf8();
    // Spaces pad a shorter line to the last width, so no tail of the longer line stays visible.
    const int pad = m_lastWidth > line.size() ? m_lastWidth - int(line.size()) : 0;
    std::fprintf(m_stream, "\r%s%*s", line.constData(), pad, "");
    std::fflush(m_stream);
    m_lastWidth = int(line.size());
    m_drawn = true;
}

void ProgressMeter::Finish()
{
    if (!m_shown || !m_drawn)
        return;
    // Blanks the whole drawn width and returns to the line start.
    std::fprintf(m_stream, "\r%*s\r", m_lastWidth, "");
    std::fflush(m_stream);
    m_drawn = false;
}

} // namespace doralix::cli
