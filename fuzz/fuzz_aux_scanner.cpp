// The desk reader's reply scanner against arbitrary bytes: any stream, whole
// or in pieces, gives the same outcome, and an accepted reply is cut from
// inside one frame; a reply frame behind arbitrary bytes is always found,
// with exactly the data it carries. The reader's request scanner gets the
// same bytes and must find every request frame made from the input.
//
// Input: skip count (2 bytes), piece seed (1 byte), garbage length (2 bytes),
// then the bytes.

#include "fuzz/fuzz_support.h"
#include "link/aux_frame_codec.h"

using namespace doralix;

using fuzz::Scan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::InputReader input(bytes, size);
    const int skip = input.Int16();
    const std::uint8_t seed = input.Byte();
    const int garbageLength = std::uint16_t(input.Int16());
    const QByteArray stream = input.Rest();

    // Any stream: one chunk or many give the same outcome and data.
    const Scan whole = fuzz::ScanWholeAndInPieces<AuxReplyScanner>(skip, stream, seed, kChecksumError);
    FUZZ_CHECK(whole.outcome == kNoOutcome || whole.outcome == kGoodReply || whole.outcome == kChecksumError);
    if (whole.outcome == kGoodReply) {
        FUZZ_CHECK(whole.data.size() <= kAuxBufferSize);
        FUZZ_CHECK(stream.contains(whole.data));
        FUZZ_CHECK(!whole.data.contains(kAuxReplyStart) && !whole.data.contains(kAuxTerminator));
    }

    // Frames made from the rest of the input, behind garbage: found, with their data.
    const QByteArray garbage = stream.left(garbageLength);
    QByteArray text = stream.mid(garbage.size());
    text.removeIf([](char c) { return c == kAuxReplyStart || c == kAuxRequestStart || c == kAuxTerminator; });
    const bool fits = text.size() + 4 < kAuxBufferSize;

    AuxReplyScanner scanner;
    scanner.Reset(skip);
    scanner.FeedAll(garbage);
    const TransactionResult outcome = scanner.FeedAll(EncodeAuxReply(text));
    FUZZ_CHECK(outcome == (fits ? kGoodReply : kNoOutcome));
    if (fits)
        FUZZ_CHECK(scanner.ReplyData() == text.mid(qMax(skip, 0)));

    AuxRequestScanner requests;
    QByteArray found;
    bool complete = false;
    for (char c : garbage + EncodeAuxRequest(text))
        complete = requests.Feed(c, found);
    FUZZ_CHECK(complete == fits);
    if (fits)
        FUZZ_CHECK(found == text);
    return 0;
}
