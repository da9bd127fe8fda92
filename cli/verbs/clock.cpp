// doralix-cli clock get / clock sync: the main window's Get and Syn buttons.
// Like the buttons, they work on an identified controller, so both identify
// it first (which also tells which clock read its firmware understands).

#include "cli/verbs/controller_identity.h"
#include "cli/verbs/controller_json.h"
#include "cli/verbs/verbs.h"
#include "cli/json_output.h"
#include "cli/printable_text.h"

#include "link/device_link.h"
#include "shell/clock/device_clock.h"

#include <QDateTime>

namespace doralix::cli {

namespace {

// Runs clock get and clock sync on a controller that is identified first. Get prints the clock
// that was read during identification. Sync sends clock settings based on this computer's current
// time, then reads the clock back using the firmware version found by identification, and prints
// both results. When ctx.json is set, each outcome also becomes the one JSON document, and the
// exit status is kExitOk only when that step succeeded.
int SynchroniseClock(Context &ctx, const IdentifiedController &identity)
{
    // The current time is passed as a function to call, not as a value fixed here; the returned
    // count is how many of the kClockSetSends sends the controller accepted.
    const int accepted = SendClockSettings([] { return QDateTime::currentDateTime(); });
    ctx.out << "accepted: " << accepted << " of " << kClockSetSends << "\n";
    // The read-back uses the firmware version found during identification, because that version
    // decides which clock read applies; a failed read gives an empty optional, and then no clock
    // line is printed.
    const auto clock = ReadClockOrDropLink([&] { return identity.version; });
    if (clock)
        ctx.out << "clock: " << PrintableText(*clock) << "\n";
    // Success needs at least one accepted send and a clock read back. The accepted == 0 check
    // comes first, so 0 accepted reports the settings failure even when the read-back worked.
    const bool done = accepted > 0 && clock;
    if (!done)
        ReportFailure(ctx, accepted == 0 ? QStringLiteral("clock sync: the controller took none of the settings")
                                         : QStringLiteral("clock sync: the clock could not be read back"));
    if (ctx.json)
        ctx.json->SetDocument(ClockSyncDocument(accepted, kClockSetSends, clock.value_or(QString())));
    return done ? kExitOk : kExitFailed;
}

} // namespace

Verb ClockVerb()
{
    Verb verb;
    verb.name = QStringLiteral("clock");
    verb.synopsis = QStringLiteral("clock get|sync");
    verb.description = QStringLiteral("print the controller's clock (get), or set it from this computer's clock "
                                      "and print it (sync); identifies the controller first");
    verb.minArgs = 1;
    verb.maxArgs = 1;
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        const QString sub = ctx.args[0];
        // Any other sub-command is a usage error, caught before any identification traffic is
        // sent.
        if (sub != u"get" && sub != u"sync") {
            ctx.err << "usage: doralix-cli CONNECTION clock get|sync\n";
            return kExitUsage;
        }
        // Both sub-commands identify first; identity.version is what the sync read-back needs.
        const IdentifiedController identity = IdentifyController(ctx.connection.kind);
        if (!identity.identified) {
            ReportFailure(ctx, "clock " + sub + ": " + IdentificationFailure(ctx.connection.kind, identity));
            return kExitFailed;
        }
        if (sub == u"get") {
            // get reuses the clock read during identification instead of reading it again;
            // identification can succeed with that clock empty, so an empty clock fails here.
            if (identity.clock.isEmpty()) {
                ReportFailure(ctx, QStringLiteral("clock get: the controller's clock could not be read"));
                return kExitFailed;
            }
            ctx.out << "clock: " << PrintableText(identity.clock) << "\n";
            if (ctx.json)
                ctx.json->SetDocument(ClockDocument(identity.clock));
            return kExitOk;
        }
        return SynchroniseClock(ctx, identity);
    };
    return verb;
}

} // namespace doralix::cli
