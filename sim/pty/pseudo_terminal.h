#pragma once
// A pseudo-terminal whose serial side a program opens like a serial port,
// reached through a symbolic link of the caller's choice; this side reads and
// writes its other end. Available on Unix-like systems only: elsewhere Open()
// fails with an explanation.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace doralix::sim {

class PseudoTerminal : public QObject
{
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject *parent = nullptr);
    ~PseudoTerminal() override;

    // Creates the pseudo-terminal (raw mode) and makes `linkPath` a symbolic
    // link to its serial side; an existing symbolic link there is replaced,
    // any other file is left alone and the call fails.
    bool Open(const QString &linkPath, QString *error);
    void Close();
    bool IsOpen() const;

    QString LinkPath() const { return m_linkPath; }
    QString DevicePath() const { return m_devicePath; }

    void Write(const QByteArray &bytes);

signals:
    void BytesReceived(const QByteArray &bytes);

private:
    void ReadAvailable();
    void FlushPending();

    int m_master = -1;
    int m_heldSerialSide = -1;   // keeps the serial side open between clients
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_pending;
    QString m_linkPath;
    QString m_devicePath;
};

} // namespace doralix::sim
