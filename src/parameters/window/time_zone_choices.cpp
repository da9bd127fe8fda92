/*
 * Keeps the read periods of each of the kTimeZoneCount time zones and shares them with every list
 * NewList made, where item number - 1 stands for a zone. A zone with periods shows its row text,
 * and one without shows its number and "not read". ShowZone stores one reply and updates that item
 * in all lists; Forget empties every zone.
 */
#include "parameters/window/time_zone_choices.h"

#include "parameters/groups/time_zone_group.h"
#include "parameters/window/item_row.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>

namespace doralix::parameters {

QString NotReadItemText(int number) { return QStringLiteral("[%1] ").arg(ZeroPadded(number)) + Text(text::kNotRead); }

TimeZoneChoices::TimeZoneChoices() = default;

QComboBox *TimeZoneChoices::NewList(const QString &name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    for (int number = 1; number <= kTimeZoneCount; ++number)
        list->addItem(ItemText(number));
    // No item is selected, so a bound field has no value until a read or the user picks one.
    list->setCurrentIndex(-1);
    m_lists.append(list);
    return list;
}

QString TimeZoneChoices::ItemText(int number) const
{
    // Numbers are 1-based; an empty entry means the zone was not read or its read failed.
    const QByteArray &periods = m_zones[std::size_t(number - 1)];
    if (!periods.isEmpty())
        return TimeZoneRowText(number, periods);
    return NotReadItemText(number);
}

void TimeZoneChoices::ShowItem(int number)
{
    const QString text = ItemText(number);
    for (QComboBox *list : m_lists)
        list->setItemText(number - 1, text);
}

void TimeZoneChoices::Forget()
{
    m_zones.fill(QByteArray());
    ApplyCaptions();
}

void TimeZoneChoices::ApplyCaptions()
{
    for (int number = 1; number <= kTimeZoneCount; ++number)
        ShowItem(number);
}

bool TimeZoneChoices::ShowZone(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    // Another record or a number outside 1 to kTimeZoneCount returns false without touching the
    // lists.
    if (!step.Reads(records::kTimeZones) || step.number < 1 || step.number > kTimeZoneCount)
        return false;
    // A failed read empties the zone, so its item goes back to "not read".
    m_zones[std::size_t(step.number - 1)] = accepted ? reply : QByteArray();
    ShowItem(step.number);
    return accepted;
}

} // namespace doralix::parameters
