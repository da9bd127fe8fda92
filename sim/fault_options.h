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
    QSet<QByteArray> silentCommands;     // command letters never answered
    QHash<QByteArray, char> refusals;    // command letters answered with 0x0E + letter
    double badCrcProbability = 0.0;      // chance that a reply goes out with a wrong checksum
    double dropProbability = 0.0;        // chance that a reply is not sent at all
    quint32 seed = 1;                    // seed of the chances above
    int splitBytes = 0;                  // > 0: replies go out in pieces of this many bytes
    int disconnectAfter = 0;             // > 0: a TCP connection is closed after this many replies
    // A reply whose data is replaced: requests whose letters and data start
    // with `first` (e.g. "HB" or "HB0003") are answered with the address,
    // the echoed letters and `second`, whatever the controller would have
    // said (a malformed card record: wrong length, CR, LF, commas, control
    // bytes). The first matching entry wins.
    QList<std::pair<QByteArray, QByteArray>> replacedReplies;

    // Bits per byte on the emulated serial line (start, 8 data, parity, stop).
    static constexpr int kBitsPerByte = 11;
    // Pause between the pieces of a split reply.
    static constexpr int kSplitGapMs = 3;

    // Takes one fault text: "silent=AB,QB", "refuse=FA:C", "badcrc=0.2",
    // "drop=0.5", "split=3", "disconnect-after=10" or "reply=HB0003:TEXT"
    // (TEXT may spell any byte as \xNN and a backslash as \\). Returns
    // false and sets `error` for anything else.
    bool AddFault(const QString &text, QString *error);

    // The replaced data for a request's letters and data, if any.
    const QByteArray *ReplacedReply(QByteArrayView lettersAndData) const;

    bool Any() const;
};

} // namespace doralix::sim
