/*
 * Keeps a stack of live runs through one file-level pointer. Each SequenceRun remembers the run
 * that was current when it was built and puts it back on destruction, so runs must end in the
 * reverse order of their construction. Stopped polls the cancel callback only while no stop is
 * recorded. Sent feeds each command's result to an AnswerWatch and turns its signal into
 * ControllerLost. The free functions forward to the innermost run.
 */
#include "parameters/core/sequence_run.h"

#include "link/protocol_waits.h"
#include "platform/log_categories.h"

namespace doralix::parameters {

namespace {
// The innermost live run; nullptr outside any run.
SequenceRun *g_current = nullptr;
}

SequenceRun::SequenceRun(SequenceWatch watch)
    : m_watch(std::move(watch)), m_outer(g_current), m_answers(kUnansweredParameterCommands)
{
    g_current = this;
}

SequenceRun::~SequenceRun() { g_current = m_outer; }

SequenceRun *SequenceRun::Current() { return g_current; }

bool SequenceRun::Stopped()
{
    if (m_stop == SequenceStop::None && m_watch.cancelRequested && m_watch.cancelRequested()) {
        m_stop = SequenceStop::Cancelled;
        qCInfo(lcParameters) << "sequence cancelled";
    }
    return m_stop != SequenceStop::None;
}

void SequenceRun::Sent(const QByteArray &command, TransactionResult result, bool mayGoUnanswered)
{
    // A read that may go unanswered counts only when it was answered, so its silence neither
    // starts nor lengthens a silent streak.
    if (mayGoUnanswered && !Answered(result))
        return;
    // No unanswered command is pending before this one, so it may be the first of a streak and is
    // remembered for SilentFrom.
    if (m_answers.Unanswered() == 0)
        m_silentFrom = command;
    // Note signals when the streak reaches its limit. The first stop recorded is kept, so an
    // earlier cancel is not overwritten.
    if (m_answers.Note(result) && m_stop == SequenceStop::None) {
        m_stop = SequenceStop::ControllerLost;
        qCInfo(lcParameters) << "the controller stopped answering at" << m_silentFrom << "- sequence stopped";
    }
}

void SequenceRun::ChangePlan(int delta)
{
    if (delta != 0 && m_watch.planChanged)
        m_watch.planChanged(delta);
}

bool SequenceStopped() { return g_current && g_current->Stopped(); }

void ChangeSequencePlan(int delta)
{
    if (g_current)
        g_current->ChangePlan(delta);
}

} // namespace doralix::parameters
