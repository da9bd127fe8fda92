// The reply scanner against arbitrary bytes: any stream, whole or in pieces,
// gives the same outcome, and an accepted reply is cut from inside one
// frame; a reply frame behind arbitrary bytes is always found, with exactly
// the data it carries.
//
// Input: skip count (2 bytes), piece seed (1 byte), garbage length (2 bytes),
// then the bytes.

#include "fuzz/fuzz_support.h"
#include "link/frame_codec.h"

using namespace doralix;

using fuzz::Scan;

namespace {

void CheckAccepted(const Scan &scan, const QByteArray &stream)
{
    const TransactionResult r = scan.outcome;
    FUZZ_CHECK(r == kNoOutcome || r == kGoodReply || r == kChecksumError || IsRefusal(r));
    if (r != kGoodReply && !IsRefusal(r))
        return;
    // The data lies inside one frame: shorter than the frame buffer, taken
    // from the bytes received, and never holding a frame's start, end or a NUL.
    FUZZ_CHECK(scan.data.size() <= kFrameBufferSize - kFrameOverhead);
    FUZZ_CHECK(stream.contains(scan.data));
    FUZZ_CHECK(!scan.data.contains(kReplyStart) && !scan.data.contains(kReplyEnd) && !scan.data.contains('\0'));
    if (IsRefusal(r)) {
        const char letter = char('A' + (r - kFirstRefusal));
        FUZZ_CHECK(scan.data == QByteArray(1, kRefusalMark) + letter);
    }
}

// The outcome and data a scanner must give for EncodeReply(text), whatever came before it.
Scan Expected(const QByteArray &text, int skip)
{
    constexpr int kShortestText = 4;
    if (text.size() < kShortestText || text.size() + kFrameOverhead >= kFrameBufferSize)
        return {};
    const QByteArray data = text.mid(qMax(skip, 0));
    if (data.size() == 2 && data[0] == kRefusalMark) {
        if (data[1] < 'A' || data[1] > 'G')
            return {};
        return {kFirstRefusal + (data[1] - 'A'), data};
    }
    return {kGoodReply, data};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::InputReader input(bytes, size);
    const int skip = input.Int16();
    const std::uint8_t seed = input.Byte();
    const int garbageLength = std::uint16_t(input.Int16());
    const QByteArray stream = input.Rest();

    // Any stream: one chunk or many give the same outcome and data.
    const Scan whole = fuzz::ScanWholeAndInPieces<ReplyScanner>(skip, stream, seed, kChecksumError);
    CheckAccepted(whole, stream);

    // A frame made from the rest of the input, behind garbage: found, with its data.
    const QByteArray garbage = stream.left(garbageLength);
    QByteArray text = stream.mid(garbage.size());
    text.removeIf([](char c) { return c == kReplyStart || c == kReplyEnd || c == '\0'; });
    const QByteArray frame = EncodeReply(text);
    ReplyScanner scanner;
    scanner.Reset(skip);
    scanner.FeedAll(garbage);
    const Scan expected = Expected(text, skip);
    const TransactionResult outcome = scanner.FeedAll(frame);
    FUZZ_CHECK(outcome == expected.outcome);
    if (expected.outcome != kNoOutcome)
        FUZZ_CHECK(scanner.ReplyData() == expected.data);
    return 0;
}
