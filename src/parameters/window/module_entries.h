#pragma once
// The lists of the boxes that name an input or output of the controller or
// of one of its modules: the module (item index = module number, 0 = the
// controller) and the channel (item index = channel, 0 = none).

#include <QStringList>

namespace doralix::parameters {

// "0、Controll", "1、Module #1" ... "8、Module #8".
QStringList ModuleEntries();
// `noChannel`, then "Channel #01" ... "Channel #16".
QStringList ChannelEntries(const QString &noChannel);

} // namespace doralix::parameters
