#pragma once
// The --json documents about a controller: what identify found, the clock
// of clock get and clock sync, and the controllers a search found. Texts a
// controller reports (address, serial number, version, clock) are strings as
// it sent them; a field it did not report is left out.

#include "cli/cli_context.h"
#include "cli/verbs/controller_identity.h"
#include "maintenance/search/found_controller.h"

#include <QJsonObject>
#include <QList>

namespace doralix::cli {

QJsonObject IdentityDocument(Connection::Kind kind, const IdentifiedController &identity);
// clock get: {"clock": ...}; clock sync adds how many of the sends the controller took.
QJsonObject ClockDocument(const QString &clock);
QJsonObject ClockSyncDocument(int accepted, int sends, const QString &clockReadBack);

// Controllers found on the network, and a controller found on a serial port
// with the serial number read from it afterwards.
QJsonObject NetworkSearchDocument(const QList<search::NetworkFind> &found);
QJsonObject SerialSearchDocument(const search::SerialFind *found, const QByteArray &serialNumber);

} // namespace doralix::cli
