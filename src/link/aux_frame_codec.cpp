#include "link/aux_frame_codec.h"

#include "link/frame_codec.h"

namespace doralix {

namespace {

// LF/TAB + at least nothing + two checksum characters + CR.
constexpr int kShortestFrame = 4;

QByteArray Frame(char start, const QByteArray &text)
{
    QByteArray frame;
    frame.reserve(text.size() + kShortestFrame);
    frame.append(start);
    frame.append(text);
    frame.append(HexByte(AuxChecksum(frame)));
    frame.append(kAuxTerminator);
    return frame;
}

// Whether `frame` (start byte .. CR) carries the checksum of its start byte and text.
bool ChecksumMatches(QByteArrayView frame)
{
    const qsizetype covered = frame.size() - 3;
    return frame.sliced(covered, 2) == HexByte(AuxChecksum(frame.first(covered)));
}

} // namespace

std::uint8_t AuxChecksum(QByteArrayView bytes)
{
    std::uint8_t sum = 0;
    for (char c : bytes)
        sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

QByteArray EncodeAuxRequest(const QByteArray &text)
{
    return Frame(kAuxRequestStart, text);
}

QByteArray EncodeAuxReply(const QByteArray &text)
{
    return Frame(kAuxReplyStart, text);
}

void AuxReplyScanner::Reset(int skipCount)
{
    m_write = -1;
    m_skip = skipCount < 0 ? 0 : skipCount;
    m_replyData.clear();
}

TransactionResult AuxReplyScanner::Feed(char byte)
{
    if (byte == kAuxReplyStart)
        m_write = 0;
    if (m_write == -1)
        return kNoOutcome;
    m_buffer[std::size_t(m_write)] = byte;
    ++m_write;
    if (m_write >= kAuxBufferSize) {
        m_write = -1;
        return kNoOutcome;
    }
    if (byte == kAuxTerminator && m_buffer[0] == kAuxReplyStart)
        return Evaluate();
    return kNoOutcome;
}

TransactionResult AuxReplyScanner::Evaluate()
{
    const QByteArrayView frame(m_buffer.data(), m_write);
    m_write = -1;
    if (frame.size() < kShortestFrame || !ChecksumMatches(frame))
        return kChecksumError;
    const QByteArrayView text = frame.sliced(1, frame.size() - kShortestFrame);
    m_replyData = m_skip < text.size() ? text.sliced(m_skip).toByteArray() : QByteArray();
    return kGoodReply;
}

TransactionResult AuxReplyScanner::FeedAll(QByteArrayView bytes)
{
    TransactionResult outcome = kNoOutcome;
    for (char c : bytes) {
        const TransactionResult r = Feed(c);
        if (r == kChecksumError)
            return r;
        if (r != kNoOutcome)
            outcome = r;
    }
    return outcome;
}

bool AuxRequestScanner::Feed(char byte, QByteArray &text)
{
    if (byte == kAuxRequestStart) {
        m_frame.clear();
        m_inFrame = true;
    }
    if (!m_inFrame)
        return false;
    m_frame.append(byte);
    if (m_frame.size() >= kAuxBufferSize) {
        m_frame.clear();
        m_inFrame = false;
        return false;
    }
    if (byte != kAuxTerminator)
        return false;
    m_inFrame = false;
    const bool good = m_frame.size() >= kShortestFrame && ChecksumMatches(m_frame);
    if (good)
        text = m_frame.mid(1, m_frame.size() - kShortestFrame);
    else
        ++m_checksumErrors;
    m_frame.clear();
    return good;
}

} // namespace doralix
