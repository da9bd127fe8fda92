#pragma once
// Request and reply frames of the controller protocol: the CRC-16/ARC frame
// checksum, request encoding and the incremental reply scanner. Pure byte
// handling, shared by the link, the virtual controller, the network search
// and the tests.

#include "link/frame_scanner.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace doralix {

inline constexpr char kRequestStart = 0x01;
inline constexpr char kRequestEnd = 0x02;
inline constexpr char kReplyStart = 0x03;
inline constexpr char kReplyEnd = 0x04;

// Every frame is built in a buffer of kFrameBufferSize.
// A request frame is the text plus 7 bytes of framing.
inline constexpr int kFrameOverhead = 7;
inline constexpr int kMaxRequestTextLength = kFrameBufferSize - kFrameOverhead;

namespace detail {
constexpr std::array<std::uint16_t, 256> MakeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        std::uint16_t value = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? static_cast<std::uint16_t>((value >> 1) ^ 0xA001) : static_cast<std::uint16_t>(value >> 1);
        table[static_cast<std::size_t>(i)] = value;
    }
    return table;
}
inline constexpr auto kCrcTable = MakeCrcTable();
template <int Shift>
constexpr std::array<std::uint8_t, 256> SplitTable()
{
    std::array<std::uint8_t, 256> out{};
    for (std::size_t i = 0; i < 256; ++i)
        out[i] = static_cast<std::uint8_t>((kCrcTable[i] >> Shift) & 0xFF);
    return out;
}
} // namespace detail

// High and low bytes of the reflected CRC-16 (polynomial 0xA001) table.
inline constexpr std::array<std::uint8_t, 256> HighTable = detail::SplitTable<8>();
inline constexpr std::array<std::uint8_t, 256> LowTable = detail::SplitTable<0>();

// CRC-16/ARC over `count` bytes: returns (H << 8) | L.
std::uint16_t FrameChecksum(const char *bytes, int count);
inline std::uint16_t FrameChecksum(const QByteArray &bytes) { return FrameChecksum(bytes.constData(), int(bytes.size())); }

// Two upper-case hexadecimal characters of one byte.
QByteArray HexByte(std::uint8_t value);
// The four characters a frame carries for a checksum: H then L.
QByteArray ChecksumText(std::uint16_t checksum);

// The complete request frame for `text`, or an empty array when the text does
// not fit the frame buffer (longer than kMaxRequestTextLength) or holds a NUL.
QByteArray EncodeRequest(const QByteArray &text);

// A complete reply frame carrying `text` (what a controller sends).
QByteArray EncodeReply(const QByteArray &text);

// The controller's reply frame: 0x03, text, 0x04, four checksum characters
// (CRC-16/ARC of 0x03 .. 0x04), CR; the data may be a refusal 0x0E + letter.
extern const FrameFormat kControllerReplyFormat;

// Finds a controller's reply frame in a stream of bytes fed one at a time,
// checks its checksum and cuts out the data after `skipCount` characters.
class ReplyScanner : public FrameScanner
{
public:
    ReplyScanner() : FrameScanner(kControllerReplyFormat) {}
};

// The controller's side: request frames 0x01 text 0x02 CRC CR.
extern const FrameFormat kControllerRequestFormat;
class RequestScanner : public RequestFrameScanner
{
public:
    RequestScanner() : RequestFrameScanner(kControllerRequestFormat) {}
};

} // namespace doralix
