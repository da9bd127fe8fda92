#pragma once
// General access to the settings store: text values by name for every
// window, integer values for the few the main window keeps as numbers.
// Every failure of the store is silent: a write that fails is lost, a read
// that fails gives the empty text.

#include <QString>
#include <QVariant>
#include <optional>

namespace doralix {

// Writes `text` as the text value `name`.
void WriteSetting(const QString &name, const QString &text);
// The text value `name`; empty when it is missing or cannot be read as text.
QString ReadSetting(const QString &name);

// Writes `value` as the integer value `name`.
void WriteIntegerSetting(const QString &name, int value);
// The integer value `name`, or nothing when it is missing or not an integer.
std::optional<int> ReadIntegerSetting(const QString &name);

// A stored value read as an integer. The registry keeps integers typed; the
// settings file of other systems keeps no types, so there the text of a
// decimal integer counts as an integer too. Nothing when it is not one.
std::optional<int> StoredInteger(const QVariant &value);
// A stored value read as text. A value kept as an integer (a registry
// number) is not text; a list (a settings-file value with commas written by
// hand) reads as its items joined by commas.
std::optional<QString> StoredText(const QVariant &value);

} // namespace doralix
