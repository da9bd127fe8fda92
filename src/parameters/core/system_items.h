#pragma once
// The controller's numbered system items as the parameter window offers them:
// which numbers are items, the values each may take (derived from the item's
// record shape), the value a box starts with and whether the item may be
// missing on a controller.

#include "parameters/records/record_shapes.h"
#include "shell/catalogue/text_id.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <span>

namespace doralix::parameters {

struct SystemItemDef
{
    int number;              // two-digit item number nn of "AF" + nn
    const records::RecordShape *shape; // its record
    TextId labelEntry;       // catalogue entry of its label
    const char *designValue; // the box's first selection; nullptr: none
    bool optional;           // some controllers do not answer it; hidden then
    bool onModuleTab;        // shown on the Module Process tab instead
};

inline constexpr int kHighestItemNumber = 100;

// The 23 items, in the order the group reads them.
std::span<const SystemItemDef> SystemItems();
// The item `number`, or nullptr when that number is no item.
const SystemItemDef *FindSystemItem(int number);
// Exactly the values the item may take: "0", "1" for a switch, otherwise the
// numbers of its range written with the record's width ("000" ... "255").
QStringList OfferedValues(const SystemItemDef &item);
const records::RecordShape &ShapeOf(const SystemItemDef &item);

} // namespace doralix::parameters

namespace doralix::parameters {

// "AF" + nn + value: the write of item `number`. Nothing when the number is no
// item or `value` is not one the item offers (a box without selection).
std::optional<QByteArray> ItemWriteCommand(int number, const QString &value);

} // namespace doralix::parameters
