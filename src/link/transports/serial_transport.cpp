#include "link/transports/serial_transport.h"

namespace doralix {

SerialTransport::SerialTransport(std::unique_ptr<QSerialPort> port, QObject *parent)
    : Transport(parent), m_port(std::move(port))
{
    connect(m_port.get(), &QSerialPort::readyRead, this, &Transport::BytesArrived);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Modem-line and parity requests a pseudo-terminal cannot honour are harmless.
        if (error == QSerialPort::ResourceError)
            emit Lost();
    });
}

SerialTransport::~SerialTransport()
{
    Close();
}

bool SerialTransport::IsUsable() const
{
    return m_port && m_port->isOpen();
}

void SerialTransport::PrepareForRequest()
{
    if (!IsUsable())
        return;
    // Bytes that arrived before the request can only be stale: drop both what
    // Qt has buffered and what the driver holds.
    m_port->clear(QSerialPort::AllDirections);
    m_port->readAll();
}

bool SerialTransport::Send(const QByteArray &frame)
{
    if (!IsUsable())
        return false;
    const qint64 written = m_port->write(frame);
    return written == frame.size();
}

QByteArray SerialTransport::TakeReceived()
{
    return IsUsable() ? m_port->readAll() : QByteArray();
}

QString SerialTransport::Describe() const
{
    if (!m_port)
        return QStringLiteral("serial");
    return QStringLiteral("serial %1 %2 baud").arg(m_port->portName()).arg(m_port->baudRate());
}

void SerialTransport::Close()
{
    if (m_port && m_port->isOpen()) {
        m_port->clear(QSerialPort::AllDirections);
        m_port->close();
    }
}

} // namespace doralix
