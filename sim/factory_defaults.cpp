/*
 * Supplies what a virtual controller holds from the factory: the factory data of any parameter
 * record, a fixed list of bus modules and the factory flow table. FactoryRecord looks a record up
 * in a table of factory rows by the shape's name. A row for the exact record number wins over the
 * group's -1 row, and a group with no row at all falls back to zeros of the shape's data length.
 * FactoryFlows builds the flow table from the shared flow rows.
 */
#include "sim/factory_defaults.h"

#include "parameters/records/factory_flows.h"

#include <array>
#include <string_view>

namespace doralix::sim {

namespace {

// Factory data of a group: `number` -1 applies to every record without a row
// of its own.
struct FactoryValue
{
    // Compared as text with RecordShape::name, so it must match that name exactly.
    const char *shape;
    int number;
    const char *data;
};

// Row order only matters between -1 rows of one group, where the first is used. A numbered row
// wins wherever it stands: timeZones record 1 gets "310000", while record 2 finds no row of its
// own and gets the -1 row "000000".
constexpr std::array kFactoryValues{
    FactoryValue{"controllerId", -1, "0001"},
    FactoryValue{"serialPorts", -1, "1002"},             // 19200, even parity
    FactoryValue{"pushButtons", -1, "001001001001"},     // the controller's channel 1
    FactoryValue{"doorApb", -1, "0000"},
    FactoryValue{"doorPins", -1, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
    // Door d opens relay d of the controller for 5 s; no door sensors.
    FactoryValue{"doorIo", -1, "001005002005003005004005000000000000"},
    FactoryValue{"doorContacts", -1, "0000000000000000"},
    FactoryValue{"timers", -1, "00000000"},
    FactoryValue{"timeZones", 1, "310000"},              // time zone 01: the whole day
    FactoryValue{"timeZones", -1, "000000"},
    FactoryValue{"appSetA", -1, "0000101010101010101"},
    FactoryValue{"appSetB", -1, "010101010101010101010101010101010101010101010101111111110000000011111111"},
    FactoryValue{"appSetC", -1, "010101010101010000000"},
    FactoryValue{"diSetA", -1, "010101010101010101010101010101010101010101010101"},
    FactoryValue{"diSetB", -1, "01010101010101"},
    FactoryValue{"diSetC", -1, "0000000000000000"},
    FactoryValue{"doSetA", -1, "010101010101010101010101010101010101010101010101"},
    FactoryValue{"doSetB", -1, "01010101010101"},
    FactoryValue{"doSetC", -1, "0"},
    FactoryValue{"elevatorFloors", -1, "1111111111111111111111111111111111111111111111111111111111111111"},
    FactoryValue{"antiForcedPins", -1, "0000"},
    FactoryValue{"doorOpenPins", -1, "0000"},
    FactoryValue{"elevatorMode", -1, "0"},
    FactoryValue{"printMode", -1, "0"},
    FactoryValue{"readerDidoMode", -1, "0"},
    FactoryValue{"sameCardTime", -1, "000"},
    FactoryValue{"alarmVolume", -1, "005"},
    FactoryValue{"pinLockTime", -1, "0030"},
    FactoryValue{"pinLockNumber", -1, "3"},
    FactoryValue{"multiCardNumber", -1, "000"},
    FactoryValue{"multiCardResetTime", -1, "000"},
    FactoryValue{"multiFingerprintNumber", -1, "000"},
    FactoryValue{"wiegandIds", -1, "1200"},
    FactoryValue{"cardIdLength", -1, "0"},
    FactoryValue{"pollingDelay", -1, "010"},
    FactoryValue{"modulePlusMode", -1, "1"},
    FactoryValue{"keypadMask", -1, "FF"},
};

} // namespace

// A single linear scan over all rows returns at once on an exact number match. Otherwise it
// remembers the group's first -1 row, so the whole table is read before the fallback is used.
QByteArray FactoryRecord(const records::RecordShape &shape, int number)
{
    const FactoryValue *fallback = nullptr;
    for (const FactoryValue &value : kFactoryValues) {
        if (std::string_view(value.shape) != shape.name)
            continue;
        if (value.number == number)
            return value.data;
        // `!fallback` keeps the first -1 row if a group ever has more than one.
        if (value.number == -1 && !fallback)
            fallback = &value;
    }
    // A shape with no row in the table gets dataLength '0' characters, for example "000" for a
    // length of 3.
    if (fallback)
        return fallback->data;
    // Anything without a factory row: all zeros (switch items, hidden fields).
    return QByteArray(shape.dataLength, '0');
}

// Each entry is type letter, bus ID, variant and serial number, in that order.
QList<BusModule> FactoryModules()
{
    return {
        {'A', '1', '1', "10230001"},
        {'A', '2', '1', "10230002"},
        {'B', '3', '1', "10230003"},
        {'E', '4', '0', "10230004"},
    };
}

QList<QByteArray> FactoryFlows()
{
    QList<QByteArray> flows;
    for (const char *row : records::kFactoryFlowRows)
        flows.append(QByteArray(row).mid(4).replace(",", ""));
    return flows;
}

} // namespace doralix::sim
