/*
 * Runs the controller identification for the connection's transport, gathers what it found into
 * one IdentifiedController, and turns an incomplete result into a one-line reason. A local
 * observer stores the firmware version when it is reported and reads the clock when identification
 * asks for it, using that stored version. After the run, the serial number and version come from
 * the identification's facts, the clock from the observer, and the address from the link's current
 * device id.
 */
#include "cli/verbs/controller_identity.h"

#include "link/device_link.h"
#include "shell/clock/device_clock.h"
#include "shell/identification/controller_identification.h"

namespace doralix::cli {

namespace {

// Receives the version and reads the clock when the identification asks
// for it; nothing is stored in the window's settings.
class CommandLineObserver : public IdentificationObserver
{
public:
    void VersionRead(const QString &version) override { m_version = version; }
    void ReadClock() override
    {
        // The lambda reads m_version when it is called, so it sees the version reported so far, or
        // an empty one if none was reported yet; a failed read leaves m_clock unchanged.
        if (const auto clock = ReadClockOrDropLink([this] { return m_version; }))
            m_clock = *clock;
    }
    QString Clock() const { return m_clock; }

private:
    QString m_version;
    QString m_clock;
};

} // namespace

IdentifiedController IdentifyController(Connection::Kind kind)
{
    CommandLineObserver observer;
    ControllerIdentification identification(observer);
    IdentifiedController identity;
    switch (kind) {
    case Connection::Kind::Tcp: identity.identified = identification.IdentifyOverTcp(); break;
    case Connection::Kind::Udp: identity.identified = identification.IdentifyOverUdp(); break;
    case Connection::Kind::Serial: identity.identified = identification.IdentifyOnOpenSerialLink(); break;
    // None runs no identification, so identified stays false, yet the fields below are still
    // filled in.
    case Connection::Kind::None: break;
    }
    const ControllerFacts &facts = identification.Facts();
    // The address is taken from the link even when identification failed; the printers and the
    // JSON show it only once a serial number was found.
    identity.address = Link().CurrentDeviceId();
    identity.serialNumber = facts.serialNumber;
    identity.version = facts.version;
    identity.clock = observer.Clock();
    return identity;
}

QString IdentificationFailure(Connection::Kind kind, const IdentifiedController &identity)
{
    // The checks follow the identification's order, so the reason names the first missing fact:
    // the serial number, then the version, then the clock. When all three are present but the
    // controller is still unidentified, the general line is returned.
    if (identity.serialNumber.isEmpty()) {
        // Over UDP the controller's address is not looked for.
        return kind == Connection::Kind::Udp
            ? QStringLiteral("no controller answered with its serial number (is --id its address?)")
            : QStringLiteral("no controller answered with its serial number");
    }
    if (identity.version.isEmpty())
        return QStringLiteral("the controller did not report its firmware version");
    if (identity.clock.isEmpty())
        return QStringLiteral("the controller's clock could not be read");
    return QStringLiteral("the controller was not identified");
}

} // namespace doralix::cli
