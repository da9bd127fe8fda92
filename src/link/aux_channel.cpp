#include "link/aux_channel.h"

#include "link/frame_dump.h"
#include "link/protocol_waits.h"
#include "link/transports/serial_transport.h"
#include "platform/log_categories.h"
#include "platform/serial_port.h"

#include <QTimer>
#include <QTimerEvent>

namespace doralix {

namespace {
// TAB, two checksum characters and CR around the text.
constexpr int kAuxFrameOverhead = 4;
} // namespace

AuxChannel::AuxChannel(QObject *parent) : QObject(parent) {}

AuxChannel::~AuxChannel() { CloseAuxPort(); }

bool AuxChannel::IsOpen() const { return m_transport && m_transport->IsUsable(); }

bool AuxChannel::Adopt(std::unique_ptr<Transport> transport)
{
    m_transport = std::move(transport);
    connect(m_transport.get(), &Transport::BytesArrived, this, &AuxChannel::BytesArrived);
    connect(m_transport.get(), &Transport::Lost, this, [this] {
        if (IsBusy())
            Finish({kNoReply, {}});
    });
    return IsOpen();
}

bool AuxChannel::OpenAuxPort(int portNumber, const QString &modeString)
{
    CloseAuxPort();
    if (portNumber < 1)
        return false;
    QString error;
    std::unique_ptr<QSerialPort> port = OpenComPort(portNumber, modeString, &error);
    if (port)
        return Adopt(std::make_unique<SerialTransport>(std::move(port)));
    qCInfo(lcLink) << "desk reader port COM" << portNumber << "cannot be opened:" << error;
    return false;
}

bool AuxChannel::OpenAuxDevice(const QString &device, const QString &modeString)
{
    CloseAuxPort();
    QString error;
    std::unique_ptr<QSerialPort> port = OpenSerialDevice(device, modeString, &error);
    if (port)
        return Adopt(std::make_unique<SerialTransport>(std::move(port)));
    qCInfo(lcLink) << "desk reader port" << device << "cannot be opened:" << error;
    return false;
}

void AuxChannel::CloseAuxPort()
{
    ++m_generation;
    m_limit.stop();
    m_done = nullptr;
    if (m_transport) {
        m_transport->disconnect(this);
        m_transport->Close();
    }
    m_transport.reset();
}

void AuxChannel::AuxExchange(const QByteArray &text, int skipCount, Completion done)
{
    const auto refuse = [this, &done] {
        // Later, from the event loop, and only while the same port is held.
        QTimer::singleShot(0, this, [this, generation = m_generation, done = std::move(done)] {
            if (generation == m_generation && done)
                done({kNothingExchanged, {}});
        });
    };
    if (!IsOpen() || IsBusy() || text.size() + kAuxFrameOverhead > kAuxBufferSize) {
        refuse();
        return;
    }
    // Whatever the reader sent before this request cannot be its answer.
    m_transport->PrepareForRequest();
    m_scanner.Reset(skipCount);
    const QByteArray frame = EncodeAuxRequest(text);
    qCDebug(lcLink).noquote() << "desk reader request" << FrameDump(frame);
    m_done = std::move(done);
    // The limit counts from the send and covers the whole exchange, so a
    // reader that keeps sending bytes that never make a reply cannot hold it longer.
    m_limit.start(int(kAuxReplyTimeout.count()), Qt::PreciseTimer, this);
    if (!m_transport->Send(frame))
        qCInfo(lcLink) << "the desk reader port did not take the whole request";
}

void AuxChannel::BytesArrived()
{
    if (!m_transport)
        return;
    const QByteArray bytes = m_transport->TakeReceived();
    if (!IsBusy())
        return; // nobody asked: nothing the reader says now answers a request
    qCDebug(lcLink).noquote() << "desk reader sent" << FrameDump(bytes);
    // A read is scanned to its end: a later reply in it replaces an earlier one.
    const TransactionResult result = m_scanner.FeedAll(bytes);
    if (result == kGoodReply)
        Finish({result, m_scanner.ReplyData()});
    else if (result != kNoOutcome)
        Finish({result, {}});
}

void AuxChannel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_limit.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (IsBusy())
        Finish({kNoReply, {}});
}

void AuxChannel::Finish(const TransactionReply &reply)
{
    m_limit.stop();
    // Taken out first: the completion may start the next exchange or close the port.
    const Completion done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(reply);
}

} // namespace doralix
