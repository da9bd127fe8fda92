#pragma once
// Frames of the auxiliary serial channel (the desk card reader): a request is
// TAB, text, XOR checksum as two hexadecimal characters, CR; a reply is LF,
// text, checksum, CR. Pure byte handling, shared by the channel, the virtual
// desk reader and the tests.

#include "link/transaction_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace doralix {

inline constexpr char kAuxRequestStart = 0x09;
inline constexpr char kAuxReplyStart = 0x0A;
inline constexpr char kAuxTerminator = 0x0D;
inline constexpr int kAuxBufferSize = 2048;

// Exclusive OR of every byte.
std::uint8_t AuxChecksum(QByteArrayView bytes);

// TAB, text, checksum of TAB and text, CR.
QByteArray EncodeAuxRequest(const QByteArray &text);
// LF, text, checksum of LF and text, CR (what a desk reader sends).
QByteArray EncodeAuxReply(const QByteArray &text);

// Finds a reply frame in the bytes received from the desk reader, fed one at
// a time: bytes before a LF are ignored, a LF starts a new reply, a CR ends
// it. After a complete reply the scanner waits for the next LF.
class AuxReplyScanner
{
public:
    void Reset(int skipCount);
    // kNoOutcome until a reply completes, then kGoodReply or kChecksumError
    // (also for a reply shorter than LF, two checksum characters and CR).
    TransactionResult Feed(char byte);
    // Feeds a chunk; stops at a checksum error, otherwise returns the last outcome.
    TransactionResult FeedAll(QByteArrayView bytes);

    const QByteArray &ReplyData() const { return m_replyData; }
    int ReplyLength() const { return int(m_replyData.size()); }

private:
    TransactionResult Evaluate();

    std::array<char, kAuxBufferSize> m_buffer{};
    int m_write = -1;
    int m_skip = 0;
    QByteArray m_replyData;
};

// The desk reader's side: finds request frames (TAB text checksum CR) in the
// bytes it receives. Frames with a wrong checksum are counted and dropped.
class AuxRequestScanner
{
public:
    // Returns true and sets `text` when a request with a good checksum completes.
    bool Feed(char byte, QByteArray &text);
    int ChecksumErrors() const { return m_checksumErrors; }

private:
    QByteArray m_frame;
    bool m_inFrame = false;
    int m_checksumErrors = 0;
};

} // namespace doralix
