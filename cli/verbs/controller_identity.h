#pragma once
// Identifies the controller on doralix-cli's open connection with the main
// window's identification steps for that transport, and keeps what they
// found: address, serial number, firmware version and clock.

#include "cli/cli_context.h"

#include <QByteArray>
#include <QString>

namespace doralix::cli {

struct IdentifiedController
{
    bool identified = false;
    QByteArray address;
    QByteArray serialNumber;
    QString version;
    QString clock; // empty when the clock could not be read
};

IdentifiedController IdentifyController(Connection::Kind kind);

// The one line that names the step an identification stopped at.
QString IdentificationFailure(Connection::Kind kind, const IdentifiedController &identity);

} // namespace doralix::cli
