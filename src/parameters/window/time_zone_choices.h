#pragma once
// The items of a tab's drop-down lists that refer to one of the 60 time
// zones. Each list holds one item per time zone at the index of its number
// less one, so a reference keeps its meaning when some time zones could not
// be read: such a zone keeps its place, shown as not read. (How a list shows
// and gives its reference is the set tabs' ListField.)

#include "parameters/core/read_steps.h"
#include "parameters/groups/set_parts.h"

#include <QByteArray>
#include <QList>
#include <array>

class QComboBox;
class QWidget;

namespace doralix::parameters {

// The item of record `number` that could not be read: "[07] not read".
QString NotReadItemText(int number);

class TimeZoneChoices
{
public:
    TimeZoneChoices();

    // A new list named `name`, without selection.
    QComboBox *NewList(const QString &name, QWidget *parent);
    // Every time zone not read.
    void Forget();
    // Shows what a time zone read gave in every list; true when it was read.
    bool ShowZone(const ReadStep &step, bool accepted, const QByteArray &reply);
    // Item texts in the current language.
    void ApplyCaptions();

private:
    QString ItemText(int number) const;
    void ShowItem(int number);

    QList<QComboBox *> m_lists;
    // The periods of each time zone read, by number less one; empty: not read.
    std::array<QByteArray, kTimeZoneCount> m_zones{};
};

} // namespace doralix::parameters
