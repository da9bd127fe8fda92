/*
 * Builds the item lists of the module and channel boxes so that each item's index equals the
 * number it names, with index 0 for the controller or for no channel.
 */
#include "parameters/window/module_entries.h"

namespace doralix::parameters {

namespace {
constexpr int kModules = 8;
constexpr int kChannels = 16;
} // namespace

QStringList ModuleEntries()
{
    QStringList entries{QStringLiteral("0\u3001Controll")};
    for (int module = 1; module <= kModules; ++module)
        entries.append(QStringLiteral("%1\u3001Module #%1").arg(module));
    return entries;
}

QStringList ChannelEntries(const QString &noChannel)
{
    QStringList entries{noChannel};
    for (int channel = 1; channel <= kChannels; ++channel)
        entries.append(QStringLiteral("Channel #%1").arg(channel, 2, 10, QLatin1Char('0')));
    return entries;
}

} // namespace doralix::parameters
