#pragma once
// How the parameter code talks to the controller: SendCommand with its five
// attempts, a hook that runs before every command (the window advances its
// progress bar there) and the process-wide SilentMode switch.

#include "link/transaction_result.h"

#include <QByteArray>
#include <functional>

namespace doralix::parameters {

// Sends CurrentDeviceId + `command` and skips CurrentDeviceId + `echo` in the
// reply; up to five attempts. Returns the last attempt's reply: good, or the
// outcome that tells a controller that lacks a setting (a refusal) apart
// from one that did not answer. Inside a SequenceRun the command counts
// towards the run, and nothing is sent once the run has stopped (nothing
// exchanged); `mayGoUnanswered`: a read that a controller without the
// setting leaves unanswered.
TransactionReply SendCommand(const QByteArray &command, const QByteArray &echo, bool mayGoUnanswered = false);

// Runs before every SendCommand; empty for none. Returns the previous hook.
using SendHook = std::function<void()>;
SendHook SetSendHook(SendHook hook);

// Set while the all-backup window drives the parameter window: no dialogs and
// no result boxes.
bool SilentMode();
void SetSilentMode(bool silent);

} // namespace doralix::parameters
