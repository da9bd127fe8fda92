/*
 * Builds the --json objects for identify, clock get, clock sync and the network and serial
 * searches. Byte strings reported by the controller become QStrings through Latin-1, one byte per
 * character. InsertKnown leaves a field out when its text is empty, so a missing field means
 * nothing was reported.
 */
#include "cli/verbs/controller_json.h"

#include "cli/json_output.h"

#include <QJsonArray>

namespace doralix::cli {

namespace {

// Latin-1 maps every byte to exactly one character, so no byte of a reported text is dropped or
// rejected.
QString Reported(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

QString TransportName(Connection::Kind kind)
{
    switch (kind) {
    case Connection::Kind::Tcp: return QStringLiteral("tcp");
    case Connection::Kind::Udp: return QStringLiteral("udp");
    case Connection::Kind::Serial: return QStringLiteral("serial");
    case Connection::Kind::None: break;
    }
    // Kind::None falls through to an empty string, so such a document carries an empty transport.
    return {};
}

void InsertKnown(QJsonObject &object, const char *name, const QString &value)
{
    if (!value.isEmpty())
        object.insert(QLatin1String(name), value);
}

} // namespace

QJsonObject IdentityDocument(Connection::Kind kind, const IdentifiedController &identity)
{
    // transport and identified are always present, even for a failed identification.
    QJsonObject document{{"transport", TransportName(kind)}, {"identified", identity.identified}};
    // The address counts only once a controller answered on it.
    if (!identity.serialNumber.isEmpty())
        InsertKnown(document, "address", Reported(identity.address));
    InsertKnown(document, "serialNumber", Reported(identity.serialNumber));
    InsertKnown(document, "version", identity.version);
    InsertKnown(document, "clock", identity.clock);
    return document;
}

QJsonObject ClockDocument(const QString &clock)
{
    // Unlike the other clock fields, this one is inserted even when empty; clock get calls it only
    // after checking that the clock is not empty.
    return {{"clock", clock}};
}

QJsonObject ClockSyncDocument(int accepted, int sends, const QString &clockReadBack)
{
    // For example, 2 accepted of 3 with no read-back gives {"accepted":2,"sends":3} with no clock
    // field.
    QJsonObject document{{"accepted", accepted}, {"sends", sends}};
    InsertKnown(document, "clock", clockReadBack);
    return document;
}

QJsonObject NetworkSearchDocument(const QList<search::NetworkFind> &found)
{
    // Every network find is reported as tcp, and all five fields are written whether empty or not.
    return {{"controllers", JsonArrayOf(found, [](const search::NetworkFind &f) {
                 return QJsonObject{{"transport", QStringLiteral("tcp")},
                                    {"host", f.host},
                                    {"port", f.port},
                                    {"deviceId", Reported(f.deviceId)},
                                    {"serialNumber", Reported(f.serialNumber)}};
             })}};
}

QJsonObject SerialSearchDocument(const search::SerialFind *found, const QByteArray &serialNumber)
{
    QJsonArray controllers;
    // A null pointer gives an empty controllers array; at most one serial controller is listed.
    if (found) {
        QJsonObject controller{{"transport", QStringLiteral("serial")},
                               {"serialPort", found->port},
                               {"mode", found->mode},
                               {"deviceId", Reported(found->deviceId)}};
        // Only the serial number goes through InsertKnown, so it is left out when the read
        // afterwards returned nothing.
        InsertKnown(controller, "serialNumber", Reported(serialNumber));
        controllers.append(controller);
    }
    return {{"controllers", controllers}};
}

} // namespace doralix::cli
