#pragma once
// Faults a virtual controller injects on request, so that tests and
// reliability work can see how the program copes with a bad line or a
// difficult controller.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <utility>

namespace doralix::sim {

struct FaultOptions
{
    int latencyMs = 0;                   // every reply waits this long
    int baudRate = 0;                    // > 0: replies also wait the line time of request + reply at this rate
    // A command is named by its two letters, optionally followed by the start
    // of its data ("AE", "AF49"): it then stands for every request whose
    // letters and data begin that way.
    QSet<QByteArray> silentCommands;     // commands never answered
    QHash<QByteArray, char> refusals;    // commands answered with 0x0E + letter
    // Commands answered with this data, whatever they ask (a wrong length, a
    // malformed card record with CR, LF, commas or control bytes). Keys are
    // command letters with the start of the data ("HB", "HB0003"); the
    // longest matching key wins.
    QHash<QByteArray, QByteArray> replies;
    QHash<QByteArray, int> lateCommands; // commands answered this many ms late (after any earlier reply)
    double badCrcProbability = 0.0;      // chance that a reply goes out with a wrong checksum
    double dropProbability = 0.0;        // chance that a reply is not sent at all
    // The chances above and splitting apply to the replies of these commands
    // only; empty: to every reply.
    QSet<QByteArray> scopedCommands;
    quint32 seed = 1;                    // seed of the chances above
    int splitBytes = 0;                  // > 0: replies go out in pieces of this many bytes
    int disconnectAfter = 0;             // > 0: a TCP connection is closed after this many replies

    // Bits per byte on the emulated serial line (start, 8 data, parity, stop).
    static constexpr int kBitsPerByte = 11;
    // Pause between the pieces of a split reply.
    static constexpr int kSplitGapMs = 3;

    // Takes one fault text: "silent=AB,QB", "refuse=FA:C", "reply=AC:00001",
    // "late=HB:600", "badcrc=0.2", "drop=0.5", "scope=AC,AF", "split=3" or
    // "disconnect-after=10". A reply's text may spell any byte as \xNN and a
    // backslash as \\. Returns false and sets `error` for anything else.
    bool AddFault(const QString &text, QString *error);

    bool Any() const;
};

} // namespace doralix::sim
