#pragma once
// The anti-forced and door-open PIN group (file "09.txt"): 4 anti-forced
// PINs "BD" + nn and 16 door-open PINs "BE" + nnnn, each four characters.
// Each kind is read and written as a chain that stops at its first failure;
// the other kind is still read or written.

#include "parameters/core/write_chains.h"
#include "parameters/groups/group_definition.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::parameters {

extern const GroupDefinition kPinGroup;

inline constexpr int kAntiForcedPinCount = 4;
inline constexpr int kDoorOpenPinCount = 16;
inline constexpr int kPinLength = 4;
// What a PIN box shows before a read, and what a failed read leaves.
inline constexpr char kUnreadPin[] = "0000";

QList<ReadStep> PinReadSteps();

// The value a PIN box writes: its first four characters, padded on the
// right with zeros. Nothing when the text holds a character that is not
// printable ASCII, which no request may carry.
std::optional<QByteArray> PinValue(const QString &text);

// The PINs to write, as the boxes hold them.
struct PinTexts
{
    QStringList antiForced; // boxes 1..4
    QStringList doorOpen;   // boxes 1..16
};

// The two chains of writes, anti-forced PINs first; or, when a box cannot
// be written, nothing and its name in `rejected` ("Anti-Forced Pin #2").
struct PinWrites
{
    QList<WriteChain> chains;
    QStringList rejected;
};
PinWrites BuildPinWrites(const PinTexts &texts);

} // namespace doralix::parameters
