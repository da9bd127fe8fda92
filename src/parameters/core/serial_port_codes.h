#pragma once
// The serial settings of the controller's ports 4A and 4R: baud and parity
// codes in both directions and the settings a port box offers.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::parameters {

// The sixteen settings a port box offers, "4800,n,8,1" ... "230400,e,8,1".
QStringList OfferedPortSettings();
// The setting text of a port reply ("1002" -> "19200,e,8,1"); a code outside
// the tables leaves out its part ("0100" -> "600,n,8,1", "99xx" -> ",8,1").
// Nothing when the reply is shorter than a port record.
std::optional<QString> PortSettingFromReply(const QByteArray &reply);
// The baud code and parity code for a setting text ("115200,n,8,1" -> "1400");
// nothing when the rate has no code.
std::optional<QByteArray> PortRecordFromSetting(const QString &setting);

} // namespace doralix::parameters
