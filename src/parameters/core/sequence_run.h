#pragma once
// One long run of parameter commands (the window's opening read, a backup,
// a restore and its read-back, a comparison with a folder): while a
// SequenceRun lives, every SendCommand belongs to it. The run stops when
// the user cancels (polled before every command) or when the controller
// stops answering (kUnansweredParameterCommands commands in a row without
// any answer); after that no command of the run is sent, and the
// sequences end early and say why. The run also tells its owner how many
// commands are still planned, so that a progress bar ends at its maximum.
// User-interface thread only; runs may nest (the innermost one counts).

#include "link/answer_watch.h"

#include <QByteArray>
#include <functional>

namespace doralix::parameters {

enum class SequenceStop {
    None,
    Cancelled,      // the user cancelled
    ControllerLost, // the controller stopped answering
};

// What the owner of a run gives it; every part may be empty.
struct SequenceWatch
{
    // Polled before every command; true stops the run as cancelled.
    std::function<bool()> cancelRequested;
    // The commands the run plans to send changed by `delta` (a sequence
    // announcing its commands, a count adding reads, a broken chain
    // leaving reads out).
    std::function<void(int delta)> planChanged;
};

class SequenceRun
{
public:
    explicit SequenceRun(SequenceWatch watch = {});
    ~SequenceRun();
    SequenceRun(const SequenceRun &) = delete;
    SequenceRun &operator=(const SequenceRun &) = delete;

    // The innermost run alive, or nullptr.
    static SequenceRun *Current();

    // Whether the run has stopped; polls Cancel first.
    bool Stopped();
    SequenceStop Stop() const { return m_stop; }
    // ControllerLost: the first command of the unanswered ones in a row.
    QByteArray SilentFrom() const { return m_silentFrom; }

    // After a command: how it ended. `mayGoUnanswered`: a read of a setting
    // that a controller without it leaves unanswered, so its silence says
    // nothing either way.
    void Sent(const QByteArray &command, TransactionResult result, bool mayGoUnanswered);
    void ChangePlan(int delta);

private:
    SequenceWatch m_watch;
    SequenceRun *m_outer;
    AnswerWatch m_answers;
    SequenceStop m_stop = SequenceStop::None;
    QByteArray m_silentFrom;
};

// The same for the current run, doing nothing without one.
bool SequenceStopped();
void ChangeSequencePlan(int delta);

} // namespace doralix::parameters
