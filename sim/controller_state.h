#pragma once
// Everything a virtual controller remembers, apart from its cards: identity,
// clock offset, the records of every parameter group, the modules on its bus
// and its flow table. Plain data with JSON (de)serialisation and factory
// defaults; the command handlers change it.

#include "parameters/records/record_shapes.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace doralix::sim {

// A module on the controller's module bus.
struct BusModule
{
    char type = 'A';          // type letter: A readers, B DI/DO, H, I, J readers, E printer
    char busId = '1';         // bus ID digit
    char variant = '1';       // variant digit
    QByteArray serialNumber;  // 8 characters
};

// Identity a controller is created with.
struct ControllerIdentity
{
    QByteArray address = "0001";
    QByteArray serialNumber = "44000001";
    QByteArray version = "05.20-01";
};

class ControllerState
{
public:
    ControllerState();

    ControllerIdentity identity;
    // Controller clock = host clock + this many seconds.
    qint64 clockOffsetSeconds = 0;
    QList<BusModule> modules;
    // Flow table: flow n is flows[n - 1]; the table's length is the flow count.
    QList<QByteArray> flows;
    // How many times plug-and-play was started since the factory state.
    int plugAndPlayStarts = 0;

    // The data of record `number` of `shape` (flows included).
    QByteArray Record(const records::RecordShape &shape, int number) const;
    void SetRecord(const records::RecordShape &shape, int number, const QByteArray &data);
    // False for a flow beyond the end of the table plus one: the table has no holes.
    bool CanSetRecord(const records::RecordShape &shape, int number) const;

    // Puts every parameter group, the modules and the flow table back to
    // factory values; identity and clock stay.
    void ResetParameters();

    QJsonObject ToJson() const;
    // Takes what `json` holds; values of a wrong shape are ignored and keep
    // their current value. Returns false when the document is not a state.
    bool FromJson(const QJsonObject &json);

private:
    QList<QByteArray> &Records(const records::RecordShape &shape);
    // Records of every shape except flows, by shape name.
    QHash<QByteArray, QList<QByteArray>> m_records;
};

} // namespace doralix::sim
