#pragma once
// A virtual door controller: takes request texts (address, two command
// letters, data) and answers them as a controller on a bus would, keeping the
// complete controller state. Transport-free; SimServer moves its frames.

#include "sim/command_table.h"
#include "sim/controller_state.h"
#include "sim/request_log.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace doralix::sim {

class CardStore;

class VirtualController : public QObject
{
    Q_OBJECT
public:
    explicit VirtualController(QObject *parent = nullptr);
    ~VirtualController() override;

    // Answers one request text. Returns the reply text (address + echoed
    // letters + data, or address + echoed letters + 0x0E + letter for a
    // refusal), or nothing when a controller at this address stays silent.
    // Every request and reply goes into the log.
    std::optional<QByteArray> HandleRequest(const QByteArray &requestText);
    std::optional<QByteArray> HandleRequest(const QByteArray &requestText, const QByteArray &transport);

    ControllerState &State() { return m_state; }
    const ControllerState &State() const { return m_state; }
    // The card database, or nullptr in a build without the card commands.
    CardStore *Cards() const { return m_cards.get(); }
    // The dispatch table; other command groups register here.
    CommandTable &Commands() { return m_commands; }

    QByteArray Address() const { return m_state.identity.address; }
    void SetIdentity(const ControllerIdentity &identity) { m_state.identity = identity; }

    // The controller clock: host clock plus the offset that "AA" sets.
    QDateTime Clock() const;
    // The same as yyyyMMddhhmmss, made once per second (local time
    // conversion is slow and the loop test reads the clock back to back).
    QByteArray ClockText() const;
    void SetClock(const QDateTime &clock);
    // Re-initialise: every parameter back to factory values (cards are kept).
    void Initialise() { m_state.ResetParameters(); }
    // Fills `count` random cards; false when the build has no card store.
    void FillRandomCards(int count, quint32 seed);

    // Faults: never answer these commands; answer these with 0x0E + letter;
    // answer these with this data. A command is its two letters, optionally
    // followed by the start of its data ("AE", "AF49").
    void SetSilentCommands(const QSet<QByteArray> &commands) { m_silent = commands; }
    void SetForcedRefusals(const QHash<QByteArray, char> &refusals) { m_refusals = refusals; }
    void SetFixedReplies(const QHash<QByteArray, QByteArray> &replies) { m_fixedReplies = replies; }

    // The request log.
    RequestLog &Logger() { return m_log; }
    const QList<LogEntry> &Log() const { return m_log.Entries(); }
    void ClearLog() { m_log.Clear(); }

    // Complete state, cards included, as a JSON document and back.
    QJsonObject ToJson() const;
    bool FromJson(const QJsonObject &json);
    bool SaveState(const QString &path, QString *error = nullptr) const;
    bool LoadState(const QString &path, QString *error = nullptr);

signals:
    // After every request addressed to any controller; `reply` is empty when
    // nothing was answered.
    void RequestHandled(const QByteArray &request, const QByteArray &reply);

private:
    std::optional<QByteArray> Answer(const QByteArray &requestText);
    CommandResult Dispatch(const QByteArray &letters, const QByteArray &data);

    ControllerState m_state;
    CommandTable m_commands;
    std::shared_ptr<CardStore> m_cards;
    QSet<QByteArray> m_silent;
    QHash<QByteArray, char> m_refusals;
    QHash<QByteArray, QByteArray> m_fixedReplies;
    RequestLog m_log;
    mutable qint64 m_clockTextSecond = -1;
    mutable QByteArray m_clockText;
};

} // namespace doralix::sim
