/*
 * Both scanners restart on the format's start byte and drop a frame that reaches kFrameBufferSize.
 * FrameScanner fills a fixed array and evaluates the frame on a terminator; RequestFrameScanner
 * appends to a reused QByteArray. Each checks the checksum through the format's function before
 * cutting out the text.
 */
#include "link/frame_scanner.h"

namespace doralix {

namespace {

void CutAtNul(QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
}

} // namespace

void FrameScanner::Reset(int skipCount)
{
    // While m_write is -1, no frame is being collected and Feed ignores every byte until a start
    // byte arrives.
    m_write = -1;
    m_end = 0;
    m_skip = skipCount < 0 ? 0 : skipCount;
    m_replyData.clear();
    m_replyText.clear();
}

TransactionResult FrameScanner::Feed(char c)
{
    if (c == m_format.start) {
        m_write = 0;
        m_end = 0;
    }
    if (m_write == -1)
        return kNoOutcome;
    m_buffer[static_cast<std::size_t>(m_write)] = c;
    ++m_write;
    if (m_write >= kFrameBufferSize) {
        m_end = 0;
        m_write = -1;
        return kNoOutcome;
    }
    if (m_format.end == 0)
        return c == kFrameTerminator ? Evaluate() : kNoOutcome;
    if (c == m_format.end)
        m_end = m_write;
    // A 0x0D inside the text or checksum does not end the frame: it ends only once a closing byte
    // has been seen at index closingFrom or later.
    if (c == kFrameTerminator && m_end > m_format.closingFrom)
        return Evaluate();
    return kNoOutcome;
}

TransactionResult FrameScanner::Evaluate()
{
    const int length = m_write;
    m_write = -1;
    m_end = 0;

    // `covered`: the bytes the checksum covers, from the start byte on;
    // the text runs from after the start byte up to `textEnd`.
    int covered = 0;
    int textEnd = 0;
    if (m_format.end != 0) {
        // The checksum follows the first closing byte: bytes after it (noise,
        // another closing byte) are never part of the reply.
        int firstEnd = 1;
        // For example, 03 'A' 'S' 04 plus four checksum characters and 0D gives length 9, firstEnd
        // 3 and covered 4. The checksum is then read from index 4, since 4 + 4 <= 9, and the text
        // length is 2.
        while (firstEnd < length && m_buffer[static_cast<std::size_t>(firstEnd)] != m_format.end)
            ++firstEnd;
        textEnd = firstEnd;
        covered = firstEnd + 1;
        if (covered + m_format.checksumLength > length)
            return kChecksumError;
    } else {
        // Without a closing byte, the checksum sits right before the terminator: length 10 with a
        // 4-character checksum gives covered 5 and text bytes 1..4.
        covered = length - 1 - m_format.checksumLength;
        textEnd = covered;
        if (covered < 1)
            return kChecksumError;
    }
    if (!m_format.checksumMatches(m_buffer.data(), covered, m_buffer.data() + covered))
        return kChecksumError;

    const int textLength = textEnd - 1;
    QByteArray data;
    // A skip count at or past the text length leaves the data empty, but the text is still kept.
    if (m_skip < textLength)
        data = QByteArray(m_buffer.data() + 1 + m_skip, textLength - m_skip);
    m_replyText = QByteArray(m_buffer.data() + 1, textLength);
    if (m_format.endsAtNul) {
        CutAtNul(data);
        CutAtNul(m_replyText);
    }

    // Only letters 'A'..'G' count: 'C' yields kFirstRefusal + 2. Any other letter returns
    // kNoOutcome and keeps the previous reply data, although the text has already been replaced.
    if (m_format.refusals && data.size() == 2 && data[0] == kRefusalMark) {
        const char letter = data[1];
        if (letter < 'A' || letter > 'G')
            return kNoOutcome;
        m_replyData = data;
        return kFirstRefusal + (letter - 'A');
    }
    m_replyData = data;
    return kGoodReply;
}

TransactionResult FrameScanner::FeedAll(QByteArrayView bytes)
{
    TransactionResult outcome = kNoOutcome;
    for (char c : bytes) {
        const TransactionResult r = Feed(c);
        // A checksum error returns at once, and the rest of the chunk is not fed.
        if (r == kChecksumError)
            return r;
        if (r != kNoOutcome)
            outcome = r;
    }
    return outcome;
}

void RequestFrameScanner::Reset()
{
    // Emptied, not released: the next frame reuses the capacity.
    m_frame.resize(0);
    m_inFrame = false;
}

bool RequestFrameScanner::Feed(char byte, QByteArray &text)
{
    if (byte == m_format.start) {
        m_frame.resize(0);
        m_inFrame = true;
    }
    if (!m_inFrame)
        return false;
    m_frame.append(byte);
    if (m_frame.size() >= kFrameBufferSize) {
        Reset();
        return false;
    }
    if (byte != kFrameTerminator)
        return false;

    // `covered`: the bytes the checksum covers; the text follows the start
    // byte and stops before the closing byte, if the format has one.
    const int checksumLength = m_format.checksumLength;
    int covered = 0;
    int textLength = 0;
    if (m_format.end != 0) {
        const qsizetype end = m_frame.indexOf(m_format.end);
        // When the size does not match, the scanner returns false without resetting, so collection
        // goes on and that 0x0D is taken as part of the frame.
        if (end < 1 || m_frame.size() != end + 1 + checksumLength + 1)
            return false;
        covered = int(end) + 1;
        textLength = int(end) - 1;
    } else {
        covered = int(m_frame.size()) - 1 - checksumLength;
        textLength = covered - 1;
    }
    // A frame too short to hold a checksum gives covered < 1 and is counted as a checksum error.
    const bool good = covered >= 1
                      && m_format.checksumMatches(m_frame.constData(), covered, m_frame.constData() + covered);
    if (good)
        text = m_frame.mid(1, textLength);
    else
        ++m_checksumErrors;
    Reset();
    return good;
}

} // namespace doralix
