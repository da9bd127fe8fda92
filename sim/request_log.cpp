/*
 * Sends each entry to the simulator log category, writes it to the open file with one flush per
 * line, and keeps it in a bounded in-memory list.
 */
#include "sim/request_log.h"

#include "link/frame_codec.h"
#include "platform/log_categories.h"

namespace doralix::sim {

QByteArray LogEntry::Line() const
{
    return direction + ' ' + transport + ' ' + RequestLog::Escape(text);
}

void RequestLog::Record(const QByteArray &direction, const QByteArray &transport, const QByteArray &text)
{
    LogEntry entry{direction, transport, text};
    // Fault entries go out at info level, requests and replies at debug level.
    if (direction == "fault")
        qCInfo(lcSimulator).noquote() << entry.Line();
    else
        qCDebug(lcSimulator).noquote() << entry.Line();
    if (m_file.isOpen()) {
        m_file.write(entry.Line() + '\n');
        m_file.flush();
    }
    // A limit of zero or less keeps nothing in memory, while the category and the file still get
    // every entry.
    if (m_limit <= 0)
        return;
    // A loop rather than one removal, so that a limit lowered by SetMemoryLimit trims the list
    // down before the new entry goes in.
    while (m_entries.size() >= m_limit)
        m_entries.removeFirst();
    m_entries.append(std::move(entry));
}

bool RequestLog::OpenFile(const QString &path, QString *error)
{
    m_file.close();
    m_file.setFileName(path);
    // Every open starts with an empty file. On failure m_file stays closed, so Record skips the
    // file.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    if (error)
        *error = m_file.errorString();
    return false;
}

QByteArray RequestLog::Escape(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The backslash is escaped too, so a literal "\x41" in the text cannot be mistaken for an
        // escape in the log line.
        if (byte < 0x20 || byte > 0x7E || c == '\\')
            out += "\\x" + HexByte(byte);
        else
            out += c;
    }
    return out;
}

} // namespace doralix::sim
