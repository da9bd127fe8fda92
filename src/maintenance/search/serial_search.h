#pragma once
// The serial search: every allowed combination of serial port, serial mode
// and device ID is asked through the device link whether a controller
// answers, first with the search probe (AU, a two-character reply), then
// with the version (DB, eight characters or more). Ports and modes are tried
// from the last of their lists to the first, IDs upwards; the first
// controller that answers both ends the search. A port that cannot be opened
// is passed over. Cancel ends the exchange under way at once and no further
// one is sent.

#include "maintenance/search/found_controller.h"

#include <QStringList>
#include <optional>

namespace doralix::search {

// What a serial search tries, each list in the order it is shown (it is
// walked backwards). A port is "COM" and a number, or a device path.
struct SerialSearchPlan
{
    QStringList ports;
    QStringList modes;
    int firstId = 1;
    int lastId = 1;
};

// The serial modes a search may try, in list order.
const QStringList &SerialSearchModes();

// Told what the search is doing, e.g. by a dialog that follows it in its
// lists; the base class ignores it all.
class SerialSearchMonitor
{
public:
    virtual ~SerialSearchMonitor() = default;
    virtual void PortSelected(const QString &port) { (void)port; }
    virtual void ModeSelected(const QString &mode) { (void)mode; }
    // A device ID is about to be asked on the port in the mode.
    virtual void Probing(const QString &port, const QString &mode, const QByteArray &id)
    {
        (void)port, (void)mode, (void)id;
    }
};

class SerialSearch
{
public:
    // Runs the search to its end, the link's exchanges letting events run.
    // The link is closed afterwards.
    std::optional<SerialFind> Run(const SerialSearchPlan &plan, SerialSearchMonitor &monitor);
    // Safe from an event handler while Run is under way.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

private:
    std::optional<SerialFind> ProbePort(const QString &port, const SerialSearchPlan &plan, SerialSearchMonitor &monitor);
    std::optional<QByteArray> ProbePortMode(const QString &port, const QString &mode, const SerialSearchPlan &plan,
                                            SerialSearchMonitor &monitor);
    // Asks `text` up to the search's attempt count; true at the first reply
    // that `accepted` takes.
    bool Ask(const QByteArray &text, bool (*accepted)(int length));

    bool m_cancelled = false;
};

// Opens `port` ("COMn" through the port directory, or a device path) in
// `mode` on the device link; false when it cannot be opened or is neither.
bool OpenSearchPort(const QString &port, const QString &mode);

} // namespace doralix::search
