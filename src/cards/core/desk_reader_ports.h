#pragma once
// Where the desk card reader is looked for: the order in which the serial
// ports are tried, and opening one of them by COM name or device path on the
// desk reader's channel.

#include <QString>
#include <QStringList>

namespace doralix {
class AuxChannel;
}

namespace doralix::cards {

// The names tried when the system lists no serial port: COM0 .. COM32.
inline constexpr int kHighestGuessedComPort = 32;

// The ports in the order they are tried: the names given (blanks around them
// removed, empty ones dropped), or COM0 .. COM32 when there are none, sorted
// as text and then taken from the last to the first. COM1, COM3, COM10 give
// COM3, COM10, COM1.
QStringList DeskReaderPortOrder(const QStringList &registeredNames);
// The same over the serial port directory the controller link uses.
QStringList DeskReaderPortOrder();

// Opens `nameOrPath` for the desk reader: a name starting with "COM" by its
// number (the rest of the name; 0, which never opens, when that is not a
// number), anything else as a device path. False when it cannot be opened.
bool OpenDeskReaderPort(AuxChannel &channel, const QString &nameOrPath);

} // namespace doralix::cards
