#pragma once
// The record of what a virtual controller received and sent: every request
// text, every reply text and every fault that changed what went out, with the
// transport it came through. Kept in memory (bounded) for in-process tests and
// written to a file, one flushed line per entry, for scripts.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace doralix::sim {

struct LogEntry
{
    QByteArray direction;   // "request", "reply" or "fault"
    QByteArray transport;   // "tcp", "udp", "pty", "direct" (in-process)
    QByteArray text;        // request or reply text, or the fault's description

    // "request tcp 0001AB": the line written to the log file.
    QByteArray Line() const;
};

class RequestLog
{
public:
    // Entries kept in memory; the oldest go first beyond this.
    static constexpr int kDefaultMemoryLimit = 100000;

    void Record(const QByteArray &direction, const QByteArray &transport, const QByteArray &text);
    const QList<LogEntry> &Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    void SetMemoryLimit(int limit) { m_limit = limit; }

    // Appends every further entry to `path` (created or truncated).
    bool OpenFile(const QString &path, QString *error = nullptr);
    void CloseFile() { m_file.close(); }

    // The text with control bytes, bytes above 0x7E and the backslash written
    // as \xNN, so that a log line is always one printable line.
    static QByteArray Escape(const QByteArray &text);

private:
    QList<LogEntry> m_entries;
    int m_limit = kDefaultMemoryLimit;
    QFile m_file;
};

} // namespace doralix::sim
