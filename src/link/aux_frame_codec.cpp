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

// The reply format's check: two characters after `count` bytes.
bool ReplyChecksumMatches(const char *covered, int count, const char *written)
{
    return QByteArrayView(written, 2) == HexByte(AuxChecksum(QByteArrayView(covered, count)));
}

} // namespace

const FrameFormat kAuxReplyFormat{
    .start = kAuxReplyStart,
    .end = 0,
    .closingFrom = 0,
    .checksumLength = 2,
    .checksumMatches = &ReplyChecksumMatches,
    .refusals = false,
    .endsAtNul = false,
};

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
