#pragma once
// Polls the controller for the card it learnt last while enrolment runs:
// one exchange per tick of the owner's timer (its "tag" property is 1
// while polling, 0 otherwise), never two at once. A good poll that carries
// a card is announced; so is a card that differs from the one before.
// Whatever must not overlap a poll (the stop command) goes through
// AfterPoll.

#include "cards/core/card_enrolment.h"

#include <QObject>
#include <functional>
#include <optional>

class QTimer;

namespace doralix::cards {

class EnrolmentPoller : public QObject
{
    Q_OBJECT
public:
    // `timer` (not owned) sets the pace; its interval is the caller's choice.
    explicit EnrolmentPoller(QTimer &timer, QObject *parent = nullptr);

    // Starts polling afresh: no card seen yet, no failures counted.
    void Start();
    // Stops the timer; a poll already under way still ends, and announces nothing.
    void Stop();
    bool Active() const;
    bool Polling() const { return m_polling; }
    // Runs `action` now, or right after the poll under way returns: the link
    // takes one exchange at a time.
    void AfterPoll(std::function<void()> action);

    int FailedPolls() const { return m_failedPolls; }

signals:
    // A good poll carried a card (the same one may come again).
    void CardPolled(const doralix::cards::LearntCard &card);
    // A card whose number or ID differs from the last one announced.
    void NewCard(const doralix::cards::LearntCard &card);

private:
    void Poll();

    QTimer &m_timer;
    bool m_polling = false;
    int m_failedPolls = 0;
    std::optional<LearntCard> m_last;
    std::vector<std::function<void()>> m_afterPoll;
};

} // namespace doralix::cards
