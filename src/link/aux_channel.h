#pragma once
// The auxiliary serial channel: a second serial port beside the controller
// link, for a desk card reader. It has its own port, its own frame (see
// aux_frame_codec.h) and its own exchange, which blocks the calling thread
// without running events. It shares nothing with the link: every exchange
// hands back its own reply.

#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace doralix {

class AuxChannel
{
public:
    // The process-wide channel.
    static AuxChannel &Instance();
    ~AuxChannel();

    // Opens COM<portNumber> through the port directory (numbers below 1 are
    // refused without touching a device), closing any port held before.
    bool OpenAuxPort(int portNumber, const QString &modeString);
    // Same, for a device given by path (e.g. a pseudo-terminal).
    bool OpenAuxDevice(const QString &device, const QString &modeString);
    void CloseAuxPort();
    bool IsOpen() const;

    // Sends `text` framed and waits for the reader's reply. The result is 0
    // when no port is open (or the text does not fit a frame), 1 for a good
    // reply, 2 when none completed within kAuxReplyTimeout of the send, 11
    // for a checksum mismatch; on 1 the data is the reply text after
    // `skipCount` characters, else empty.
    TransactionReply AuxExchange(const QByteArray &text, int skipCount);

private:
    AuxChannel();
    bool Adopt(std::unique_ptr<QSerialPort> port);

    std::unique_ptr<QSerialPort> m_port;
};

// Shorthand for the process-wide auxiliary channel.
inline AuxChannel &Aux() { return AuxChannel::Instance(); }

} // namespace doralix
