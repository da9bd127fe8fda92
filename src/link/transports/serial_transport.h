/*
 * Wraps an owned QSerialPort in the Transport interface: readyRead is relayed as BytesArrived,
 * only a resource error is relayed as Lost, and the destructor closes the port.
 */
#pragma once
// The link over a serial port.

#include "link/transport.h"

#include <QSerialPort>
#include <memory>

namespace doralix {

class SerialTransport : public Transport
{
    Q_OBJECT
public:
    explicit SerialTransport(std::unique_ptr<QSerialPort> port, QObject *parent = nullptr);
    ~SerialTransport() override;

    bool IsUsable() const override;
    void PrepareForRequest() override;
    bool Send(const QByteArray &frame) override;
    QByteArray TakeReceived() override;
    void Close() override;
    QString Describe() const override;

private:
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace doralix
