#pragma once
// The auxiliary serial channel: a second serial port beside the controller
// link, for a desk card reader. It has its own port (behind the same
// Transport interface as the link), its own frame (see aux_frame_codec.h)
// and its own exchange, which is event-driven: it returns at once and hands
// its outcome to a completion when the reply is in, the reply is bad, or the
// time is up. It shares nothing with the controller link: every exchange
// hands back its own reply, and the link's busy flag and reply stay as
// they are.

#include "link/aux_frame_codec.h"
#include "link/transaction_result.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace doralix {

class Transport;

class AuxChannel : public QObject
{
    Q_OBJECT
public:
    explicit AuxChannel(QObject *parent = nullptr);
    ~AuxChannel() override;

    // Opens COM<portNumber> through the port directory (numbers below 1 are
    // refused without touching a device), closing any port held before.
    bool OpenAuxPort(int portNumber, const QString &modeString);
    // Same, for a device given by path (e.g. a pseudo-terminal).
    bool OpenAuxDevice(const QString &device, const QString &modeString);
    // Closes the port. An exchange still running ends without calling its
    // completion: whoever closes the port has stopped listening.
    void CloseAuxPort();
    bool IsOpen() const;
    // An exchange is running.
    bool IsBusy() const { return bool(m_done); }

    using Completion = std::function<void(const TransactionReply &reply)>;
    // Sends `text` framed and returns at once. `done` runs once, later, from
    // the event loop (never from within this call), with the result: 0 when
    // no port is open, another exchange is running or the text does not fit
    // a frame; 1 for a good reply, with the reply text after `skipCount`
    // characters; 2 when no reply completed within kAuxReplyTimeout of the
    // send (or the port failed); 11 for a checksum mismatch. It does not run
    // when the port is closed or reopened, or the channel destroyed, first.
    void AuxExchange(const QByteArray &text, int skipCount, Completion done);

private:
    bool Adopt(std::unique_ptr<Transport> transport);
    void BytesArrived();
    void Finish(const TransactionReply &reply);
    void timerEvent(QTimerEvent *event) override;

    std::unique_ptr<Transport> m_transport;
    AuxReplyScanner m_scanner;
    Completion m_done;
    QBasicTimer m_limit;
    // Bumped by every open and close, so that a completion queued for a port
    // no longer held is dropped.
    quint64 m_generation = 0;
};

} // namespace doralix
