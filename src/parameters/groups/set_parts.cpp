/*
 * Implements what the set groups share: read steps for a set's three parts, mapping a step back to
 * its part, the check-box digits, and one set's write. SetReadSteps gives all three parts of a set
 * the set number as their chain. A backup built by SetBackupSteps therefore runs each set as its
 * own chain. BuildSetWrite lays each part's values over a base record chosen part by part, and
 * gives up on the whole set at the first part that fails.
 */
#include "parameters/groups/set_parts.h"

namespace doralix::parameters {

int SetKind::PartOf(const ReadStep &step) const
{
    // Parts are tried in chain order and the first one whose shape the step reads wins.
    for (int part = 0; part < kSetPartCount; ++part) {
        if (step.Reads(Shape(part)))
            return part;
    }
    return -1;
}

QList<ReadStep> SetReadSteps(const SetKind &kind, int number)
{
    QList<ReadStep> steps;
    for (int part = 0; part < kSetPartCount; ++part) {
        ReadStep step = RecordReadStep(kind.Shape(part), number, kind.group);
        // Set 5's three parts all get chain 5, which keeps them together and apart from every
        // other set.
        step.chain = number;
        steps.append(step);
    }
    return steps;
}

QList<ReadStep> SetBackupSteps(const SetKind &kind)
{
    QList<ReadStep> steps;
    for (int number = 1; number <= kind.backedUp; ++number)
        steps += SetReadSteps(kind, number);
    return steps;
}

QList<ReadStep> TimeZoneChoiceSteps(ParameterGroup lineGroup)
{
    return EveryRecordReadSteps(records::kTimeZones, lineGroup, false);
}

std::array<bool, kFlagBits> DigitBits(int digit)
{
    std::array<bool, kFlagBits> bits{};
    // A negative digit clears all four boxes, and bits above the fourth are ignored: 0xB (1011)
    // gives true, true, false, true.
    for (int bit = 0; bit < kFlagBits; ++bit)
        bits[std::size_t(bit)] = digit >= 0 && (digit >> bit & 1) != 0;
    return bits;
}

int BitsDigit(const std::array<bool, kFlagBits> &bits)
{
    int digit = 0;
    for (int bit = 0; bit < kFlagBits; ++bit)
        digit |= bits[std::size_t(bit)] ? 1 << bit : 0;
    return digit;
}

std::optional<WriteChain> BuildSetWrite(const SetKind &kind, int number,
                                        const std::array<PartValues, kSetPartCount> &values, const SetRead &read)
{
    WriteChain chain;
    for (int part = 0; part < kSetPartCount; ++part) {
        const FieldLayout &layout = *kind.parts[std::size_t(part)];
        const std::optional<QByteArray> &wasRead = read[std::size_t(part)];
        const char *fixed = kind.fixedTexts[std::size_t(part)];
        // The base is the part as read; failing that, the part's fixed text; failing that, zeros
        // of the layout's length. EncodeFieldsOver then overwrites only the fields that have
        // values.
        const QByteArray base = wasRead ? *wasRead : fixed ? QByteArray(fixed) : QByteArray(layout.Length(), '0');
        const auto data = EncodeFieldsOver(layout, base, values[std::size_t(part)]);
        const auto command = data ? records::RecordWrite(layout.Shape(), number, *data) : std::nullopt;
        // One part failing to encode or validate drops the write of the whole set, not just that
        // part.
        if (!command)
            return std::nullopt;
        chain.append(*command);
    }
    return chain;
}

} // namespace doralix::parameters
