#pragma once
// A virtual desk reader on a pseudo-terminal, reached through a symbolic link
// that a program opens as its desk reader's serial port, and the timed
// presentation of a list of cards to it.

#include "sim/desk_reader/desk_reader.h"

#include <QObject>
#include <QTimer>

namespace doralix::sim {

class PseudoTerminal;

class DeskReaderPort : public QObject
{
    Q_OBJECT
public:
    explicit DeskReaderPort(char family, QObject *parent = nullptr);
    ~DeskReaderPort() override;

    // Creates the pseudo-terminal and the link (Unix-like systems only).
    bool Open(const QString &linkPath, QString *error);
    QString LinkPath() const;
    QString DevicePath() const;

    // Presents `cardIds` one after another: the first at once, then one
    // every `intervalMs`. Each waits for a poll; none is lost.
    void PresentCards(const QList<QByteArray> &cardIds, int intervalMs);

    DeskReader &Reader() { return m_reader; }

private:
    void PresentNext();

    DeskReader m_reader;
    PseudoTerminal *m_pty;
    QTimer m_presenter;
    QList<QByteArray> m_toPresent;
};

} // namespace doralix::sim
