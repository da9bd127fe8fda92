/*
 * Builds the list of serial ports the desk reader search walks, either from the registered names
 * or from a guessed COM0..COM32 range, and opens one entry for the desk reader. A COM name opens
 * by its number and anything else opens as a device path, and both use the desk reader's port
 * mode.
 */
#include "cards/core/desk_reader_ports.h"

#include "cards/core/desk_reader_protocol.h"
#include "link/aux_channel.h"
#include "platform/serial_port_directory.h"

#include <algorithm>

namespace doralix::cards {

QStringList DeskReaderPortOrder(const QStringList &registeredNames)
{
    QStringList names;
    for (const QString &name : registeredNames) {
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    // The guessed range is used only when every registered name was blank, so a single usable name
    // keeps it out.
    if (names.isEmpty()) {
        for (int n = 0; n <= kHighestGuessedComPort; ++n)
            names << QStringLiteral("COM%1").arg(n);
    }
    std::sort(names.begin(), names.end());
    std::reverse(names.begin(), names.end());
    return names;
}

QStringList DeskReaderPortOrder()
{
    return DeskReaderPortOrder(SerialPortDirectory::ComPortNames());
}

bool OpenDeskReaderPort(AuxChannel &channel, const QString &nameOrPath)
{
    const QString name = nameOrPath.trimmed();
    if (name.startsWith(u"COM", Qt::CaseInsensitive))
        return channel.OpenAuxPort(SerialPortDirectory::ComNumber(name), QString::fromLatin1(kDeskReaderMode));
    return channel.OpenAuxDevice(name, QString::fromLatin1(kDeskReaderMode));
}

} // namespace doralix::cards
