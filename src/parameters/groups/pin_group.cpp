/*
 * Builds the reads and writes of the PIN group. Each PIN kind is read with EveryRecordReadSteps
 * under its own chain number. Writes turn each box's text into a value with PinValue, then into a
 * record write with RecordWrite. BuildPinWrites collects every box that fails, in either kind,
 * into one rejected list and hands out chains only when that list is empty.
 */
#include "parameters/groups/pin_group.h"

#include <array>

namespace doralix::parameters {

namespace {

// Two distinct chain numbers keep the anti-forced and door-open reads in separate chains.
constexpr int kAntiForcedChain = 1;
constexpr int kDoorOpenChain = 2;

constexpr std::array<const records::RecordShape *, 2> kRecords{&records::kAntiForcedPins, &records::kDoorOpenPins};

// The writes of one kind, or the boxes that cannot be written.
WriteChain PinWriteChain(const records::RecordShape &shape, const QStringList &texts, const QString &label,
                             int digits, QStringList *rejected)
{
    QList<QByteArray> chain;
    for (int number = shape.firstNumber; number <= shape.lastNumber; ++number) {
        const int index = number - shape.firstNumber;
        // Boxes missing from texts are read as empty text, which PinValue pads to kUnreadPin: with
        // three door-open texts, records four onward write "0000".
        const auto value = PinValue(index < texts.size() ? texts[index] : QString());
        const auto command = value ? records::RecordWrite(shape, number, *value) : std::nullopt;
        if (command)
            chain.append(*command);
        else
            rejected->append(label.arg(number, digits, 10, QLatin1Char('0')));
    }
    return chain;
}

} // namespace

QList<ReadStep> PinReadSteps()
{
    QList<ReadStep> steps;
    steps += EveryRecordReadSteps(records::kAntiForcedPins, ParameterGroup::Pin, true, kAntiForcedChain);
    steps += EveryRecordReadSteps(records::kDoorOpenPins, ParameterGroup::Pin, true, kDoorOpenChain);
    return steps;
}

std::optional<QByteArray> PinValue(const QString &text)
{
    // Cuts the text to four characters, then pads with the unread PIN and cuts again: "12" becomes
    // "120000", then "1200"; "123456" becomes "1234".
    const QString value = (text.left(kPinLength) + QLatin1String(kUnreadPin)).left(kPinLength);
    QByteArray bytes;
    for (QChar c : value) {
        // The padding is printable, so only characters the box supplied can make this fail.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

PinWrites BuildPinWrites(const PinTexts &texts)
{
    PinWrites writes;
    const WriteChain antiForced =
        PinWriteChain(records::kAntiForcedPins, texts.antiForced, QStringLiteral("Anti-Forced Pin #%1"), 1, &writes.rejected);
    const WriteChain doorOpen =
        PinWriteChain(records::kDoorOpenPins, texts.doorOpen, QStringLiteral("OpenDoor Pin #%1"), 2, &writes.rejected);
    // Both chains are built first so every bad box of both kinds is reported; a single rejection
    // drops both chains.
    if (writes.rejected.isEmpty())
        writes.chains = {antiForced, doorOpen};
    return writes;
}

constexpr GroupDefinition kPinGroup{
    .group = ParameterGroup::Pin,
    .fileName = "09.txt",
    .saveMemo = "mem_pin_save",
    .readAllButton = "btnPin_RxAll",
    .writeAllButton = "btnPin_TxAll",
    .tabName = "ts12",
    .readSteps = &PinReadSteps,
    .readOnOpen = true,
    .records = kRecords,
};

} // namespace doralix::parameters
