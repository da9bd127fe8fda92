/*
 * Joins a DeskReader to a pseudo-terminal: bytes arriving on the terminal go to
 * DeskReader::Receive, and any reply frames are written back. A timer hands cards from m_toPresent
 * to the reader one per interval, and the reader keeps each card until it is polled.
 */
#include "sim/desk_reader/desk_reader_port.h"

#include "sim/pty/pseudo_terminal.h"

namespace doralix::sim {

DeskReaderPort::DeskReaderPort(char family, QObject *parent)
    : QObject(parent), m_reader(family), m_pty(new PseudoTerminal(this))
{
    connect(m_pty, &PseudoTerminal::BytesReceived, this, [this](const QByteArray &bytes) {
        const QByteArray replies = m_reader.Receive(bytes);
        if (!replies.isEmpty())
            m_pty->Write(replies);
    });
    connect(&m_presenter, &QTimer::timeout, this, &DeskReaderPort::PresentNext);
}

DeskReaderPort::~DeskReaderPort() = default;

bool DeskReaderPort::Open(const QString &linkPath, QString *error)
{
    return m_pty->Open(linkPath, error);
}

QString DeskReaderPort::LinkPath() const { return m_pty->LinkPath(); }

QString DeskReaderPort::DevicePath() const { return m_pty->DevicePath(); }

void DeskReaderPort::PresentCards(const QList<QByteArray> &cardIds, int intervalMs)
{
    // New cards join any still pending; the first is presented at once.
    m_toPresent += cardIds;
    m_presenter.setInterval(intervalMs);
    PresentNext();
}

void DeskReaderPort::PresentNext()
{
    if (m_toPresent.isEmpty()) {
        m_presenter.stop();
        return;
    }
    m_reader.PresentCard(m_toPresent.takeFirst());
    // The timer stops once the list is empty and starts only while cards remain.
    if (m_toPresent.isEmpty())
        m_presenter.stop();
    else if (!m_presenter.isActive())
        m_presenter.start();
}

} // namespace doralix::sim
