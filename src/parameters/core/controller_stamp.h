#pragma once
// Who the connected controller is, read fresh from it: address, serial
// number and firmware version. A backup records it beside its files and a
// restore compares it with the controller it is about to write to.

#include <QString>

namespace doralix::parameters {

// Tries of each identity read before it counts as unanswered.
inline constexpr int kStampReadAttempts = 3;

struct ControllerStamp
{
    QString address;      // the address commands go to ("0001")
    QString serialNumber; // empty when it could not be read
    QString version;      // empty when it could not be read
    bool serialNumberRead = false;
    bool versionRead = false;

    bool Complete() const { return serialNumberRead && versionRead; }
};

// Reads the serial number (AS) and the firmware version (DB) of the
// controller at CurrentDeviceId, each with a few attempts; a reply shorter
// than the identification accepts counts as unanswered.
ControllerStamp ReadControllerStamp();

} // namespace doralix::parameters
