#pragma once
// Serial ports opened by COM number (through the port directory) or device
// path, configured from a mode text such as "19200,e,8,1".

#include <QSerialPort>
#include <QString>
#include <memory>
#include <optional>

namespace doralix {

struct SerialMode
{
    qint32 baudRate = 19200;
    QSerialPort::Parity parity = QSerialPort::EvenParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

inline constexpr char kDefaultSerialMode[] = "19200,e,8,1";

// Parses "baud,parity,data,stop" (parity n, e, o, m or s, any case). Returns
// nothing for a text that is not such a mode.
std::optional<SerialMode> ParseSerialMode(const QString &text);

// Applies a mode text to an open port. A text that does not parse leaves the
// port as it is, as the controller tools always did.
void ApplySerialMode(QSerialPort &port, const QString &modeText);

// Opens a serial device (a system location such as /dev/ttyUSB0 or COM3) for
// reading and writing and applies the mode. Returns null and fills `error`
// when it cannot be opened.
std::unique_ptr<QSerialPort> OpenSerialDevice(const QString &device, const QString &modeText, QString *error = nullptr);

// Opens "COM<number>" as the port directory maps it. Numbers below 1 are refused.
std::unique_ptr<QSerialPort> OpenComPort(int number, const QString &modeText, QString *error = nullptr);

} // namespace doralix
