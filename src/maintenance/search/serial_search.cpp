/*
 * Runs the serial search synchronously through the shared device link, nested as loops: Run walks
 * the ports, ProbePort the modes, ProbePortMode the IDs, and Ask repeats one request. Every loop
 * checks m_cancelled, which Cancel sets from an event handler while a Transact is under way. The
 * port is opened separately for each ID and closed after it, and the link is closed again at each
 * level on the way out. The monitor is called before each step, so a dialog can follow the search
 * as it runs.
 */
#include "maintenance/search/serial_search.h"

#include "link/command_index.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "maintenance/search/probe_replies.h"
#include "platform/log_categories.h"
#include "platform/serial_port_directory.h"

namespace doralix::search {

namespace {

bool IsDevicePath(const QString &port)
{
    // Either slash counts, so both Unix-style and Windows-style device paths are accepted.
    return port.contains(u'/') || port.contains(u'\\');
}

} // namespace

const QStringList &SerialSearchModes()
{
    // A function-local static, built once on first use and shared by every caller.
    static const QStringList modes = {
        QStringLiteral("4800,n,8,1"),   QStringLiteral("4800,e,8,1"),   QStringLiteral("9600,n,8,1"),
        QStringLiteral("9600,e,8,1"),   QStringLiteral("19200,n,8,1"),  QStringLiteral("19200,e,8,1"),
        QStringLiteral("38400,n,8,1"),  QStringLiteral("38400,e,8,1"),  QStringLiteral("57600,n,8,1"),
        QStringLiteral("57600,e,8,1"),  QStringLiteral("115200,n,8,1"), QStringLiteral("115200,e,8,1"),
        QStringLiteral("460800,n,8,1"), QStringLiteral("460800,e,8,1"), QStringLiteral("921600,n,8,1"),
        QStringLiteral("921600,e,8,1"),
    };
    return modes;
}

bool OpenSearchPort(const QString &port, const QString &mode)
{
    const int number = SerialPortDirectory::ComNumber(port);
    // A name with a COM number opens by number; any other name is opened only if it looks like a
    // device path.
    if (number > 0)
        return Link().OpenSerialLink(number, mode);
    return IsDevicePath(port) && Link().OpenSerialDevice(port, mode);
}

std::optional<SerialFind> SerialSearch::Run(const SerialSearchPlan &plan, SerialSearchMonitor &monitor)
{
    m_cancelled = false;
    std::optional<SerialFind> found;
    // Walks from the end of the list; the first controller found, or a cancel, stops the walk.
    for (qsizetype p = plan.ports.size() - 1; p >= 0 && !found && !m_cancelled; --p) {
        const QString &port = plan.ports[p];
        monitor.PortSelected(port);
        qCDebug(lcMaintenance) << "serial search on" << port;
        // Names without a number, or with 0, are no port.
        if (SerialPortDirectory::ComNumber(port) > 0 || IsDevicePath(port))
            found = ProbePort(port, plan, monitor);
    }
    // Closing here covers every exit: found, cancelled, or every port tried.
    Link().CloseLink();
    if (found)
        qCDebug(lcMaintenance) << "serial search found controller" << found->deviceId << "on" << found->port << found->mode;
    else
        qCDebug(lcMaintenance) << "serial search found nothing" << (m_cancelled ? "(cancelled)" : "");
    return found;
}

std::optional<SerialFind> SerialSearch::ProbePort(const QString &port, const SerialSearchPlan &plan,
                                                  SerialSearchMonitor &monitor)
{
    // Modes are also walked from the end of the list; the first mode in which any ID answers wins.
    for (qsizetype m = plan.modes.size() - 1; m >= 0 && !m_cancelled; --m) {
        const QString &mode = plan.modes[m];
        monitor.ModeSelected(mode);
        if (const auto id = ProbePortMode(port, mode, plan, monitor))
            return SerialFind{port, mode, *id};
    }
    return std::nullopt;
}

std::optional<QByteArray> SerialSearch::ProbePortMode(const QString &port, const QString &mode,
                                                      const SerialSearchPlan &plan, SerialSearchMonitor &monitor)
{
    std::optional<QByteArray> found;
    // For each ID the monitor is told first; an ID whose port fails to open is skipped, and the
    // next ID tries to open it again.
    for (int id = plan.firstId; id <= plan.lastId && !found && !m_cancelled; ++id) {
        const QByteArray id2 = ProbeId(id);
        monitor.Probing(port, mode, id2);
        if (m_cancelled || !OpenSearchPort(port, mode))
            continue;
        // The two asks short-circuit: the version is requested only after the search probe has
        // been answered, and the ID counts as found only if both are answered.
        if (Ask(id2 + cmd::SearchProbe, AnswersSearchProbe) && Ask(id2 + cmd::ReadVersion, AnswersWithDetails))
            found = id2;
        Link().CloseLink();
    }
    // Closes the link also when the loop ends early or without having opened the port.
    Link().CloseLink();
    return found;
}

bool SerialSearch::Ask(const QByteArray &text, bool (*accepted)(int length))
{
    for (int attempt = 0; attempt < kSerialSearchAttempts && !m_cancelled; ++attempt) {
        const TransactionReply reply = Link().Transact(text, kProbeSkip);
        // A reply counts only when the link reports it good and its data length passes `accepted`;
        // any other reply uses up one attempt.
        if (reply.Good() && accepted(reply.Length()))
            return true;
    }
    return false;
}

void SerialSearch::Cancel()
{
    // The flag is set before the link is closed, so the loops waiting on the interrupted exchange
    // see the cancel as soon as it returns.
    m_cancelled = true;
    // Ends the exchange under way: its reply can no longer matter.
    Link().CloseLink();
}

} // namespace doralix::search

