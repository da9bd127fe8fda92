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

// The check of both frames: two characters after `count` bytes.
bool ChecksumMatches(const char *covered, int count, const char *written)
{
    return QByteArrayView(written, 2) == HexByte(AuxChecksum(QByteArrayView(covered, count)));
}

} // namespace

// Requests and replies differ only in their start byte.
constexpr FrameFormat AuxFormat(char start)
{
    return {.start = start, .end = 0, .closingFrom = 0, .checksumLength = 2, .checksumMatches = &ChecksumMatches,
            .refusals = false, .endsAtNul = false};
}

const FrameFormat kAuxReplyFormat = AuxFormat(kAuxReplyStart);
const FrameFormat kAuxRequestFormat = AuxFormat(kAuxRequestStart);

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

} // namespace doralix
