/*
 * Routes every parameter command through SendWithRetry. The installed hook runs first, and each
 * exchange is then reported to the current SequenceRun. Once that run has stopped, nothing is sent
 * and the hook does not run. The hook and the silent flag are process-wide.
 */
#include "parameters/core/parameter_link.h"

#include "link/command_sender.h"
#include "parameters/core/sequence_run.h"

namespace doralix::parameters {

namespace {
// A function-local static, so the hook exists on first use, whatever the order of static
// initialisation.
SendHook &Hook()
{
    static SendHook hook;
    return hook;
}
bool g_silentMode = false;
} // namespace

TransactionReply SendCommand(const QByteArray &command, const QByteArray &echo, bool mayGoUnanswered)
{
    SequenceRun *run = SequenceRun::Current();
    if (run && run->Stopped())
        return {kNothingExchanged, {}};
    if (const SendHook &hook = Hook())
        hook();
    TransactionReply reply = SendWithRetry(command, echo);
    if (run)
        run->Sent(command, reply.result, mayGoUnanswered);
    return reply;
}

SendHook SetSendHook(SendHook hook)
{
    SendHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool SilentMode() { return g_silentMode; }
void SetSilentMode(bool silent) { g_silentMode = silent; }

} // namespace doralix::parameters
