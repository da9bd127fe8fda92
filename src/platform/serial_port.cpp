/*
 * Parses a mode text of four comma-separated parts (speed, parity letter, data bits, stop bits)
 * into a SerialMode, applies it to a QSerialPort, and opens ports by device name or by COM number.
 * OpenComPort maps a number through SerialPortDirectory and hands the device to OpenSerialDevice,
 * which opens it read-write, applies the mode and discards buffered data and errors. On failure
 * both return null and put the reason in `error` when one is given.
 */
#include "platform/serial_port.h"

#include "platform/serial_port_directory.h"

#include <QStringList>

namespace doralix {

std::optional<SerialMode> ParseSerialMode(const QString &text)
{
    // Needs exactly four parts; each is trimmed and the parity letter is compared in lower case.
    const QStringList parts = text.trimmed().split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    bool ok = false;
    SerialMode mode;
    mode.baudRate = parts[0].trimmed().toInt(&ok);
    // Speeds that are not numbers, or are zero or negative, are rejected.
    if (!ok || mode.baudRate <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    if (parity == u"n")
        mode.parity = QSerialPort::NoParity;
    else if (parity == u"e")
        mode.parity = QSerialPort::EvenParity;
    else if (parity == u"o")
        mode.parity = QSerialPort::OddParity;
    else if (parity == u"m")
        mode.parity = QSerialPort::MarkParity;
    else if (parity == u"s")
        mode.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;
    const int bits = parts[2].trimmed().toInt(&ok);
    // Only 5 to 8 are accepted, and the cast uses the count itself as the QSerialPort::DataBits
    // value.
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    mode.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        mode.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        mode.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        mode.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return mode;
}

void ApplySerialMode(QSerialPort &port, const QString &modeText)
{
    const auto mode = ParseSerialMode(modeText);
    // A mode text that does not parse leaves the port's settings as they are and reports nothing.
    if (!mode)
        return;
    // A pseudo-terminal accepts the speed but not every line setting; such
    // refusals are harmless for the exchange and are not reported.
    port.setBaudRate(mode->baudRate);
    port.setParity(mode->parity);
    port.setDataBits(mode->dataBits);
    port.setStopBits(mode->stopBits);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // Drops any error left by a refused setting, so the port does not carry it into the exchange.
    port.clearError();
}

std::unique_ptr<QSerialPort> OpenSerialDevice(const QString &device, const QString &modeText, QString *error)
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port->errorString();
        return nullptr;
    }
    ApplySerialMode(*port, modeText);
    // Discards anything already buffered in either direction before the first exchange.
    port->clear(QSerialPort::AllDirections);
    port->clearError();
    return port;
}

std::unique_ptr<QSerialPort> OpenComPort(int number, const QString &modeText, QString *error)
{
    // Numbers below 1 fail before the directory is asked.
    if (number < 1) {
        if (error)
            *error = QStringLiteral("no such port");
        return nullptr;
    }
    const QString device = SerialPortDirectory::DeviceForComPort(number);
    if (device.isEmpty()) {
        if (error)
            *error = QStringLiteral("COM%1 is not known").arg(number);
        return nullptr;
    }
    return OpenSerialDevice(device, modeText, error);
}

} // namespace doralix
