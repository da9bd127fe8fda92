/*
 * Gives serial ports stable COM numbers. On Windows the system's own COM names are used directly.
 * Elsewhere, SyncedMapping reads the SerialPorts/COMn entries from the settings store. It lets
 * AssignNumbers number any present device the store lacks, writes back only those new entries and
 * returns the whole map. ComPortNames and DeviceForComPort then keep only the devices whose paths
 * exist now. Each call to either re-syncs the store, so a device keeps its number across runs as
 * long as its path stays the same.
 */
#include "platform/serial_port_directory.h"

#include "platform/settings_store.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace doralix {

namespace {

constexpr char kGroup[] = "SerialPorts";

#ifndef Q_OS_WIN
// Reads the mapping, gives every newly seen system device the next free
// number, and returns number -> device for all mapped devices.
QMap<int, QString> SyncedMapping()
{
    auto store = OpenSettingsStore();
    store->beginGroup(QString::fromLatin1(kGroup));
    QMap<int, QString> mapping;
    for (const QString &key : store->childKeys()) {
        const int number = SerialPortDirectory::ComNumber(key);
        // A key counts only if it reads back exactly as COM<number>, in any case. "com7" is
        // accepted, but "COM07" is not (its number is 7, and "COM7" differs from "COM07"), and
        // neither is "COM7x".
        if (number > 0 && key.compare(QStringLiteral("COM%1").arg(number), Qt::CaseInsensitive) == 0)
            mapping.insert(number, store->value(key).toString());
    }
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    // Only the numbers just assigned are written, so existing entries, including hand edits, are
    // left alone.
    for (int number : SerialPortDirectory::AssignNumbers(mapping, devices))
        store->setValue(QStringLiteral("COM%1").arg(number), mapping.value(number));
    store->endGroup();
    return mapping;
}
#endif

} // namespace

QList<int> SerialPortDirectory::AssignNumbers(QMap<int, QString> &mapping, const QStringList &devices)
{
    QList<int> assigned;
    for (const QString &device : devices) {
        // Devices already mapped keep their number, even if they are listed twice. Numbers of
        // devices that have gone stay taken. With mapping {1: ttyS0, 3: ttyUSB0} and devices
        // [ttyUSB0, ttyUSB1, ttyUSB2], ttyUSB1 gets 2 and ttyUSB2 gets 4, and the result is [2,
        // 4].
        if (device.isEmpty() || mapping.values().contains(device))
            continue;
        int number = 1;
        while (mapping.contains(number))
            ++number;
        mapping.insert(number, device);
        assigned << number;
    }
    return assigned;
}

int SerialPortDirectory::ComNumber(const QString &comName)
{
    const QString t = comName.trimmed();
    if (!t.startsWith(u"COM", Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    // Examples: " com12 " gives 12, while "COM", "COM-3" and "COMx" all give 0.
    const int n = t.mid(3).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList SerialPortDirectory::ComPortNames()
{
    QStringList names;
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName().trimmed().toUpper();
#else
    const QMap<int, QString> mapping = SyncedMapping();
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
        if (QFileInfo::exists(it.value()))
            names << QStringLiteral("COM%1").arg(it.key());
    }
#endif
    // The sort is by text, so "COM10" comes before "COM2" on every platform.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString SerialPortDirectory::DeviceForComPort(int number)
{
    if (number < 1)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    const QString device = SyncedMapping().value(number);
    return QFileInfo::exists(device) ? device : QString();
#endif
}

QString SerialPortDirectory::ResolveDevice(const QString &nameOrPath)
{
    const int number = ComNumber(nameOrPath);
    // Only "COM" plus at most six more characters goes through the directory. "COM1234567" is
    // returned unchanged, as a path.
    if (number > 0 && nameOrPath.trimmed().size() <= 3 + 6)
        return DeviceForComPort(number);
    return nameOrPath;
}

} // namespace doralix
