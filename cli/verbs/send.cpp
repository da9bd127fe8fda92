/*
 * Defines the send verb. It sends one raw command from the command line through SendWithRetry and
 * prints the reply data, or the numeric result when the reply is not good.
 */
#include "cli/verbs/verbs.h"

#include "cli/printable_text.h"

#include "link/command_sender.h"

namespace doralix::cli {

Verb SendVerb()
{
    Verb verb;
    verb.name = QStringLiteral("send");
    verb.synopsis = QStringLiteral("send TEXT [ECHO]");
    verb.description = QStringLiteral("send the id + TEXT (up to 5 attempts) and print the reply data after the id and ECHO "
                                      "(default: the first two letters of TEXT)");
    verb.minArgs = 1;
    verb.maxArgs = 2;
    verb.run = [](Context &ctx) {
        // An empty TEXT is a usage error, caught before anything is sent.
        if (ctx.args[0].isEmpty()) {
            ctx.err << "send: TEXT is empty\n";
            return kExitUsage;
        }
        const QByteArray text = ctx.args[0].toLatin1();
        // Both arguments become Latin-1 bytes. The echo defaults to TEXT's first two bytes, so
        // "RS12" expects "RS".
        const QByteArray echo = ctx.args.size() > 1 ? ctx.args[1].toLatin1() : text.left(2);
        const TransactionReply reply = SendWithRetry(text, echo);
        if (!reply.Good()) {
            ctx.err << "result " << reply.result << "\n";
            return kExitFailed;
        }
        ctx.out << PrintableText(reply.data) << "\n";
        return kExitOk;
    };
    return verb;
}

} // namespace doralix::cli
