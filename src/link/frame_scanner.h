#pragma once
// The incremental reply scanner behind both channels: the controller link's
// frames and the desk reader's. Bytes are fed as they arrive; a start byte
// begins a new frame, a frame that outgrows the buffer is dropped, and the
// terminator ends it: the checksum is checked and the data after the echo
// the caller skips is cut out. What differs between the channels is data, a
// FrameFormat: the start byte, the byte that closes the text (the controller
// link) or none (the desk reader), how many checksum characters follow and
// how they are checked, whether a reply may be a refusal and whether a NUL
// ends the text.

#include "link/transaction_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace doralix {

inline constexpr char kFrameTerminator = 0x0D;
// The first byte of a refusal's data, a letter following it.
inline constexpr char kRefusalMark = 0x0E;
// Every reply is collected in a buffer of this size.
inline constexpr int kFrameBufferSize = 2048;

struct FrameFormat
{
    char start;
    // The byte that closes the text, its checksum following it; 0 when the
    // checksum directly precedes the terminator.
    char end;
    // With a closing byte: a terminator completes the frame only once a
    // closing byte has been seen at this position or later (0 = start byte).
    int closingFrom;
    int checksumLength;
    // Whether the `checksumLength` characters at `written` spell the checksum
    // of the `count` bytes at `covered`.
    bool (*checksumMatches)(const char *covered, int count, const char *written);
    // Data of 0x0E and a letter 'A'..'G' is a refusal.
    bool refusals;
    // The text is a character string: a NUL ends it.
    bool endsAtNul;
};

class FrameScanner
{
public:
    explicit FrameScanner(const FrameFormat &format) : m_format(format) {}

    void Reset(int skipCount);
    // kNoOutcome until a frame completes; then kChecksumError, kGoodReply or
    // (where the format has them) a refusal. After a complete frame the
    // scanner waits for the next start byte.
    TransactionResult Feed(char byte);
    // Feeds a chunk and returns the last outcome it produced, stopping at a
    // checksum error.
    TransactionResult FeedAll(QByteArrayView bytes);

    const QByteArray &ReplyData() const { return m_replyData; }
    int ReplyLength() const { return int(m_replyData.size()); }
    // The whole text of the last frame that passed its checksum, echo
    // included (cut like the data).
    const QByteArray &ReplyText() const { return m_replyText; }

private:
    TransactionResult Evaluate();

    const FrameFormat &m_format;
    std::array<char, kFrameBufferSize> m_buffer{};
    int m_write = -1;
    int m_end = 0; // just past the last closing byte of the frame, 0 before one
    int m_skip = 0;
    QByteArray m_replyData;
    QByteArray m_replyText;
};

// The other side of a channel (the virtual controller, the virtual desk
// reader, test peers): finds request frames in the bytes received, with the
// checksum directly before the terminator. With a closing byte, a terminator
// that does not follow the closing byte and a whole checksum is taken as part
// of the frame; without one, every terminator ends the frame. Frames with a
// bad checksum are counted and dropped.
class RequestFrameScanner
{
public:
    explicit RequestFrameScanner(const FrameFormat &format) : m_format(format) {}

    // Feeds one byte; returns true and sets `text` when a request with a good
    // checksum completes.
    bool Feed(char byte, QByteArray &text);
    int ChecksumErrors() const { return m_checksumErrors; }
    void Reset();

private:
    const FrameFormat &m_format;
    QByteArray m_frame;
    bool m_inFrame = false;
    int m_checksumErrors = 0;
};

} // namespace doralix
