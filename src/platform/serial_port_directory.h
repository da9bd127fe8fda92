#pragma once
// The list of serial ports by COM name. On Windows these are the system's
// own COM names. Elsewhere each serial device gets a stable name COM1, COM2,
// ... kept in the settings store under "SerialPorts" (e.g. SerialPorts/COM7 =
// /dev/pts/3); a user or a test may edit that mapping by hand.

#include <QString>
#include <QList>
#include <QMap>
#include <QStringList>

namespace doralix {

class SerialPortDirectory
{
public:
    // The COM names of the ports present now ("COM1", "COM7", ...), sorted as
    // text with duplicates dropped.
    static QStringList ComPortNames();

    // The device behind "COM<number>", or an empty text when it is unknown or gone.
    static QString DeviceForComPort(int number);

    // The number that follows "COM" in a name, 0 if there is none.
    static int ComNumber(const QString &comName);

    // The device a user typed: "COMn" through the directory, anything else as a path.
    static QString ResolveDevice(const QString &nameOrPath);

    // Gives each device of `devices` that `mapping` (number -> device) does not
    // hold yet the lowest free number; returns the numbers it assigned.
    static QList<int> AssignNumbers(QMap<int, QString> &mapping, const QStringList &devices);
};

} // namespace doralix
