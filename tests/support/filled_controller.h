#pragma once
// A virtual controller whose every record holds a valid value other than its
// factory value: what a full backup and restore must carry over unchanged.
// The values follow each record's fields where a group of the registry
// describes them, so every group takes part, also those added later.

#include <QByteArray>
#include <optional>

namespace doralix::records {
struct RecordShape;
}
namespace doralix::sim {
class ControllerState;
}

namespace doralix::test {

// Data of record `number` that fits the record (and its fields, where a
// group describes them), `shift` steps away from the first choice.
std::optional<QByteArray> MadeUpRecordData(const records::RecordShape &shape, int number, int shift);

struct FilledRecords
{
    int filled = 0;
    int kept = 0; // records that had to keep their factory value
};

// Fills every record of every shape; the flow table gets `flowCount` rows
// (all it can hold when negative).
FilledRecords FillEveryRecord(sim::ControllerState &state, int flowCount = -1);

} // namespace doralix::test
