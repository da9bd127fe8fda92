#pragma once
// One live connection to a controller: serial port, TCP client or UDP
// endpoint. The link talks to all three through this small interface.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace doralix {

class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Transport() override = default;

    // True when a request can be sent now.
    virtual bool IsUsable() const = 0;
    // Called just before a request is sent: drops what must not be taken for
    // its reply (serial input queue, datagrams received earlier).
    virtual void PrepareForRequest() = 0;
    // Sends the whole frame; false when the transport did not take all of it.
    virtual bool Send(const QByteArray &frame) = 0;
    // Everything received since the last call, in order of arrival.
    virtual QByteArray TakeReceived() = 0;
    // Closes the connection; the object stays valid.
    virtual void Close() = 0;
    // Its kind and address for the log, e.g. "tcp 127.0.0.1:5001".
    virtual QString Describe() const = 0;

signals:
    void BytesArrived();
    // The connection went away (TCP) or the port failed.
    void Lost();
};

} // namespace doralix
