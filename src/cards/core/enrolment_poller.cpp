/*
 * Paces enrolment polls off an external timer and uses a dynamic property on that timer as the
 * active flag. Poll runs one synchronous exchange guarded by m_polling. It announces the result
 * only if polling is still active afterwards, then runs the actions deferred through AfterPoll.
 */
#include "cards/core/enrolment_poller.h"

#include <QTimer>
#include <QVariant>

namespace doralix::cards {

namespace {

const char kTag[] = "tag";

} // namespace

EnrolmentPoller::EnrolmentPoller(QTimer &timer, QObject *parent) : QObject(parent), m_timer(timer)
{
    m_timer.setProperty(kTag, 0);
    connect(&m_timer, &QTimer::timeout, this, &EnrolmentPoller::Poll);
}

void EnrolmentPoller::Start()
{
    m_last.reset();
    m_failedPolls = 0;
    m_timer.setProperty(kTag, 1);
    m_timer.start();
}

void EnrolmentPoller::Stop()
{
    m_timer.setProperty(kTag, 0);
    m_timer.stop();
}

bool EnrolmentPoller::Active() const
{
    return m_timer.property(kTag).toInt() == 1;
}

void EnrolmentPoller::AfterPoll(std::function<void()> action)
{
    if (m_polling)
        m_afterPoll.push_back(std::move(action));
    else
        action();
}

void EnrolmentPoller::Poll()
{
    // The timer fires again while the exchange waits for its reply.
    if (m_polling || !Active())
        return;
    m_polling = true;
    const TransactionReply reply = PollEnrolment();
    m_polling = false;
    if (Active()) {
        if (!reply.Good())
            ++m_failedPolls;
        if (const auto card = reply.Good() ? ParseEnrolmentPoll(reply.data) : std::nullopt) {
            emit CardPolled(*card);
            // The whole optional is compared, so the first card after Start, when m_last is empty,
            // always counts as new.
            if (card != m_last) {
                m_last = card;
                emit NewCard(*card);
            }
        }
    }
    // The list is swapped out before it is run. Because m_polling is already false, an action that
    // calls AfterPoll again runs at once instead of growing the list being walked.
    for (auto waiting = std::exchange(m_afterPoll, {}); auto &action : waiting)
        action();
}

} // namespace doralix::cards
