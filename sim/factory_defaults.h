#pragma once
// Factory values of a virtual controller: what a new or re-initialised
// controller holds in each parameter group, on its module bus and in its
// flow table.

#include "sim/controller_state.h"

namespace doralix::sim {

// The factory data of record `number` of `shape` (not flows).
QByteArray FactoryRecord(const records::RecordShape &shape, int number);
// The modules a factory controller finds on its bus.
QList<BusModule> FactoryModules();
// The factory flow table (16 data characters per flow).
QList<QByteArray> FactoryFlows();

} // namespace doralix::sim
