/*
 * Makes up record data from a seed of number*7+shift. It follows a group's field layout where one
 * describes the shape, and otherwise the shape's numeric range or an alphabet. FillEveryRecord
 * walks every record of every shape and tries up to kTries shifts. It stores the first candidate
 * that differs from the factory value, passes validation and may be set. Records where no
 * candidate qualified are counted as kept.
 */
#include "support/filled_controller.h"

#include "parameters/core/field_layout.h"
#include "parameters/groups/group_registry.h"
#include "parameters/records/record_shapes.h"
#include "sim/controller_state.h"

namespace doralix::test {

namespace {

using namespace doralix::parameters;

// Characters of data made up for records that take any printable ASCII:
// no blanks, which a restore trims off the ends of its lines.
constexpr char kPlainCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Four shifts per record before it is counted as kept.
constexpr int kTries = 4;

// The layout of `shape`'s fields in any group of the registry, if one has it.
const FieldLayout *LayoutOf(const records::RecordShape &shape)
{
    for (const GroupDefinition *group : ParameterGroups()) {
        for (const FieldLayout *layout : group->layouts) {
            if (layout->shape == &shape)
                return layout;
        }
    }
    return nullptr;
}

} // namespace

std::optional<QByteArray> MadeUpRecordData(const records::RecordShape &shape, int number, int shift)
{
    // Record 3 with shift 1 gives seed 3*7+1 = 22.
    const int seed = number * 7 + shift;
    if (const FieldLayout *layout = LayoutOf(shape)) {
        QList<int> values;
        int index = 0;
        for (const FieldDef &field : layout->fields) {
            const int span = field.maxValue - field.minValue + 1;
            // Each field gets its own offset of 3*index+1, wrapped into minValue..maxValue: seed
            // 22, field index 2, range 0..9 gives 0 + (22+7)%10 = 9.
            values.append(field.minValue + (seed + 3 * index++ + 1) % span);
        }
        return EncodeFields(*layout, values);
    }
    // Only a shape with a non-negative minValue is treated as numeric; any other takes characters.
    if (shape.minValue >= 0) {
        const int value = shape.minValue + (seed + 1) % (shape.maxValue - shape.minValue + 1);
        // Padded with zeros on the left to the data length: value 42 with dataLength 4 gives
        // "0042".
        return QByteArray::number(value).rightJustified(shape.dataLength, '0');
    }
    const QByteArray alphabet = shape.alphabet ? QByteArray(shape.alphabet) : QByteArray(kPlainCharacters);
    QByteArray data;
    for (int k = 0; k < shape.dataLength; ++k)
        data.append(alphabet[(seed + 5 * k + 1) % alphabet.size()]);
    return data;
}

FilledRecords FillEveryRecord(sim::ControllerState &state, int flowCount)
{
    FilledRecords fill;
    for (const records::RecordShape *shape : records::AllRecordShapes()) {
        int last = shape->lastNumber;
        if (shape == &records::kFlows && flowCount >= 0)
            last = shape->firstNumber + flowCount - 1;
        for (int number = shape->firstNumber; number <= last; ++number) {
            const QByteArray factory = state.Record(*shape, number);
            bool done = false;
            for (int shift = 0; shift < kTries && !done; ++shift) {
                const std::optional<QByteArray> data = MadeUpRecordData(*shape, number, shift);
                if (data && *data != factory && records::ValidateRecordData(*shape, *data) == records::RecordError::None
                    && state.CanSetRecord(*shape, number)) {
                    state.SetRecord(*shape, number, *data);
                    done = true;
                }
            }
            // Every record lands in exactly one of the two counts.
            ++(done ? fill.filled : fill.kept);
        }
    }
    return fill;
}

} // namespace doralix::test
