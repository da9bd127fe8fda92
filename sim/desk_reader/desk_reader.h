#pragma once
// The virtual desk card reader: answers the probe of its reader family with
// its identity and each poll with the next card presented to it (or with the
// bare echo when none waits). It speaks the auxiliary channel's frame and is
// transport-free: DeskReaderPort connects it to a pseudo-terminal, tests call
// it directly.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "link/aux_frame_codec.h"

namespace doralix::sim {

class DeskReader
{
public:
    static constexpr char kFamilies[] = "AHK";
    // What the reader answers after the probe's echo: eight characters.
    static constexpr char kDefaultIdentity[] = "DR000001";

    // `family` is 'A', 'H' or 'K'; anything else counts as 'A'.
    explicit DeskReader(char family = 'A');

    // 'A', 'H' or 'K' for a text naming one of them (case ignored), else nullopt.
    static std::optional<char> ParseFamily(const QString &text);

    char Family() const { return m_family; }
    // The request texts this reader answers: e.g. "A00B" (probe), "A00F" (poll).
    QByteArray ProbeText() const;
    QByteArray PollText() const;

    // Queues a card for the next poll; the ID is hexadecimal, 1 to 16
    // characters, and is reported with 16. False (nothing queued) otherwise.
    bool PresentCard(const QByteArray &cardId);
    int WaitingCards() const { return int(m_waiting.size()); }

    // The reply text to one request text, or nullopt when the reader stays
    // silent (another family's probe, an unknown request).
    std::optional<QByteArray> Answer(const QByteArray &requestText);
    // Bytes as they arrive from the PC; returns the reply frames to send back.
    QByteArray Receive(const QByteArray &bytes);

    int Probes() const { return m_probes; }
    int Polls() const { return m_polls; }

private:
    char m_family;
    QList<QByteArray> m_waiting;
    AuxRequestScanner m_scanner;
    int m_probes = 0;
    int m_polls = 0;
};

} // namespace doralix::sim
