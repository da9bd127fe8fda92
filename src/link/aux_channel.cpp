#include "link/aux_channel.h"

#include "link/aux_frame_codec.h"
#include "platform/serial_port.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSerialPort>

Q_LOGGING_CATEGORY(lcAux, "doralix.aux", QtInfoMsg)

namespace doralix {

namespace {
// TAB, two checksum characters and CR around the text.
constexpr int kAuxFrameOverhead = 4;
} // namespace

AuxChannel &AuxChannel::Instance()
{
    static AuxChannel channel;
    return channel;
}

AuxChannel::AuxChannel() = default;

AuxChannel::~AuxChannel() { CloseAuxPort(); }

bool AuxChannel::IsOpen() const { return m_port && m_port->isOpen(); }

bool AuxChannel::Adopt(std::unique_ptr<QSerialPort> port)
{
    m_port = std::move(port);
    return IsOpen();
}

bool AuxChannel::OpenAuxPort(int portNumber, const QString &modeString)
{
    CloseAuxPort();
    if (portNumber < 1)
        return false;
    QString error;
    if (Adopt(OpenComPort(portNumber, modeString, &error)))
        return true;
    qCDebug(lcAux) << "COM" << portNumber << "cannot be opened:" << error;
    return false;
}

bool AuxChannel::OpenAuxDevice(const QString &device, const QString &modeString)
{
    CloseAuxPort();
    QString error;
    if (Adopt(OpenSerialDevice(device, modeString, &error)))
        return true;
    qCDebug(lcAux) << device << "cannot be opened:" << error;
    return false;
}

void AuxChannel::CloseAuxPort()
{
    if (IsOpen()) {
        m_port->clear(QSerialPort::AllDirections);
        m_port->close();
    }
    m_port.reset();
}

TransactionReply AuxChannel::AuxExchange(const QByteArray &text, int skipCount)
{
    if (!IsOpen() || text.size() + kAuxFrameOverhead > kAuxBufferSize)
        return {kNothingExchanged, {}};

    // Whatever the reader sent before this request cannot be its answer.
    m_port->clear(QSerialPort::AllDirections);
    m_port->readAll();
    const QByteArray frame = EncodeAuxRequest(text);
    qCDebug(lcAux) << "send" << frame.toHex(' ');
    m_port->write(frame);

    // The limit covers the whole exchange, so a reader that keeps sending
    // bytes that never make a reply cannot hold the caller longer.
    const QDeadlineTimer deadline(kAuxReplyTimeout, Qt::PreciseTimer);
    m_port->waitForBytesWritten(int(deadline.remainingTime()));
    AuxReplyScanner scanner;
    scanner.Reset(skipCount);
    for (;;) {
        // A read is scanned to its end: a later reply in it replaces an earlier one.
        const TransactionResult result = scanner.FeedAll(m_port->readAll());
        if (result == kGoodReply)
            return {result, scanner.ReplyData()};
        if (result != kNoOutcome)
            return {result, {}};
        // Time up, or the port failed: no reply.
        if (deadline.hasExpired() || !m_port->waitForReadyRead(int(deadline.remainingTime())))
            return {kNoReply, {}};
    }
}

} // namespace doralix
