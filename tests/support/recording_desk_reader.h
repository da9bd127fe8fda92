#pragma once
// A virtual desk reader on a pseudo-terminal, in this process, that also
// records every request text it receives (its own family's or not), so a
// test can check what the program asked and in which order. Its serial side
// is reached through a symbolic link, which tests map to a COM name.

#include "link/aux_frame_codec.h"
#include "sim/desk_reader/desk_reader.h"
#include "sim/pty/pseudo_terminal.h"

#include <QByteArrayList>

namespace doralix::test {

class RecordingDeskReader
{
public:
    explicit RecordingDeskReader(char family) : reader(family)
    {
        QObject::connect(&pty, &sim::PseudoTerminal::BytesReceived, &pty, [this](const QByteArray &bytes) {
            QByteArray text;
            for (char c : bytes) {
                if (m_scanner.Feed(c, text))
                    requests << text;
            }
            const QByteArray replies = reader.Receive(bytes);
            if (!replies.isEmpty())
                pty.Write(replies);
        });
    }

    bool Open(const QString &linkPath, QString *error) { return pty.Open(linkPath, error); }
    // Requests equal to `text`.
    int Count(const QByteArray &text) const { return int(requests.count(text)); }

    sim::DeskReader reader;
    sim::PseudoTerminal pty;
    QByteArrayList requests;

private:
    AuxRequestScanner m_scanner;
};

} // namespace doralix::test
