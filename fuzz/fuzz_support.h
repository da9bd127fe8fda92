#pragma once
// What every fuzz target shares: an invariant check that libFuzzer reports
// as a finding, and a reader that takes the parameters of one run (counts,
// split points) from the front of the input before the bytes under test.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Prints the broken invariant and traps, so the input is kept as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (0)

namespace doralix::fuzz {

// Reads parameters from the front of the input; missing bytes read as 0.
class InputReader
{
public:
    InputReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int16_t Int16()
    {
        const std::uint8_t high = Byte();
        return static_cast<std::int16_t>((high << 8) | Byte());
    }
    // Everything not read yet.
    QByteArray Rest() const
    {
        return m_pos < m_size ? QByteArray(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos))
                              : QByteArray();
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Cuts `bytes` into pieces whose lengths come from a small generator seeded
// by `seed` (1 to 16 bytes each), as a transport might deliver them.
template <typename Consumer>
void ForEachPiece(const QByteArray &bytes, std::uint8_t seed, Consumer consume)
{
    std::uint32_t state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < bytes.size();) {
        state = state * 1103515245u + 12345u;
        const qsizetype length = 1 + qsizetype((state >> 16) % 16);
        consume(bytes.mid(i, length));
        i += length;
    }
}

// What a reply scanner made of a stream: its last outcome and data.
struct Scan
{
    int outcome = 0;
    QByteArray data;
};

// Feeds `bytes` to a scanner of replies (the link's or the desk reader's) in
// the pieces ForEachPiece cuts, as a transport delivers them: the last
// outcome counts, a checksum error ends the scan (what FeedAll does inside
// one chunk).
template <typename Scanner>
Scan ScanInPieces(int skip, const QByteArray &bytes, std::uint8_t seed, int checksumError)
{
    Scanner scanner;
    scanner.Reset(skip);
    Scan scan;
    bool stopped = false;
    ForEachPiece(bytes, seed, [&](const QByteArray &piece) {
        if (stopped)
            return;
        const int r = scanner.FeedAll(piece);
        if (r != 0)
            scan.outcome = r;
        stopped = r == checksumError;
    });
    scan.data = scanner.ReplyData();
    FUZZ_CHECK(scanner.ReplyLength() == scan.data.size());
    return scan;
}

// Scans `bytes` once as one chunk and once in pieces; both must give the
// same outcome and data, which are returned.
template <typename Scanner>
Scan ScanWholeAndInPieces(int skip, const QByteArray &bytes, std::uint8_t seed, int checksumError)
{
    Scan whole;
    Scanner scanner;
    scanner.Reset(skip);
    whole.outcome = scanner.FeedAll(bytes);
    whole.data = scanner.ReplyData();
    const Scan pieces = ScanInPieces<Scanner>(skip, bytes, seed, checksumError);
    FUZZ_CHECK(pieces.outcome == whole.outcome);
    FUZZ_CHECK(pieces.data == whole.data);
    return whole;
}

} // namespace doralix::fuzz
