#include "link/frame_codec.h"

#include <algorithm>

namespace doralix {

namespace {

struct CrcRegister
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;

    void Add(char byte)
    {
        const std::uint8_t i = static_cast<std::uint8_t>(static_cast<std::uint8_t>(byte) ^ low);
        low = static_cast<std::uint8_t>(LowTable[i] ^ high);
        high = HighTable[i];
    }
    std::uint16_t Value() const { return static_cast<std::uint16_t>((high << 8) | low); }
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The four checksum characters (H then L, upper-case hexadecimal) written to
// `out`; the one spelling of a checksum that every frame and check uses.
void WriteChecksumChars(std::uint16_t checksum, char *out)
{
    out[0] = kHexDigits[(checksum >> 12) & 0x0F];
    out[1] = kHexDigits[(checksum >> 8) & 0x0F];
    out[2] = kHexDigits[(checksum >> 4) & 0x0F];
    out[3] = kHexDigits[checksum & 0x0F];
}

// Whether the four characters at `at` spell the checksum of `count` bytes at `bytes`.
bool ChecksumMatches(const char *bytes, int count, const char *at)
{
    char expected[4];
    WriteChecksumChars(FrameChecksum(bytes, count), expected);
    return std::equal(expected, expected + 4, at);
}

// start, text, end, checksum, terminator: built in place in one allocation,
// as every exchange builds two frames.
QByteArray Frame(char start, const QByteArray &text, char end)
{
    const qsizetype textLength = text.size();
    QByteArray frame(textLength + kFrameOverhead, Qt::Uninitialized);
    char *out = frame.data();
    out[0] = start;
    std::copy_n(text.constData(), textLength, out + 1);
    out[textLength + 1] = end;
    WriteChecksumChars(FrameChecksum(out, int(textLength + 2)), out + textLength + 2);
    out[textLength + 6] = kFrameTerminator;
    return frame;
}

} // namespace

const FrameFormat kControllerReplyFormat{
    .start = kReplyStart,
    .end = kReplyEnd,
    // The text holds at least the four-character address.
    .closingFrom = 5,
    .checksumLength = 4,
    .checksumMatches = &ChecksumMatches,
    .refusals = true,
    .endsAtNul = true,
};

const FrameFormat kControllerRequestFormat{
    .start = kRequestStart,
    .end = kRequestEnd,
    .closingFrom = 1,
    .checksumLength = 4,
    .checksumMatches = &ChecksumMatches,
    .refusals = false,
    .endsAtNul = false,
};

std::uint16_t FrameChecksum(const char *bytes, int count)
{
    CrcRegister reg;
    for (int i = 0; i < count; ++i)
        reg.Add(bytes[i]);
    return reg.Value();
}

QByteArray HexByte(std::uint8_t value)
{
    QByteArray out(2, '0');
    out[0] = kHexDigits[value >> 4];
    out[1] = kHexDigits[value & 0x0F];
    return out;
}

QByteArray ChecksumText(std::uint16_t checksum)
{
    QByteArray text(4, Qt::Uninitialized);
    WriteChecksumChars(checksum, text.data());
    return text;
}

QByteArray EncodeRequest(const QByteArray &text)
{
    if (text.size() > kMaxRequestTextLength || text.contains('\0'))
        return {};
    return Frame(kRequestStart, text, kRequestEnd);
}

QByteArray EncodeReply(const QByteArray &text)
{
    return Frame(kReplyStart, text, kReplyEnd);
}

const char *DescribeResult(TransactionResult result)
{
    switch (result) {
    case kNothingExchanged: return "nothing exchanged";
    case kGoodReply: return "good reply";
    case kNoReply: return "no reply";
    case kChecksumError: return "checksum error";
    default: break;
    }
    return IsRefusal(result) ? "refused by the controller" : "unknown result";
}

} // namespace doralix
