// doralix-cli clock get / clock sync: the main window's Get and Syn buttons.
// Like the buttons, they work on an identified controller, so both identify
// it first (which also tells which clock read its firmware understands).

#include "cli/verbs/controller_identity.h"
#include "cli/verbs/verbs.h"
#include "cli/printable_text.h"

#include "link/device_link.h"
#include "shell/clock/device_clock.h"

#include <QDateTime>

namespace doralix::cli {

namespace {

int SynchroniseClock(Context &ctx, const IdentifiedController &identity)
{
    const int accepted = SendClockSettings([] { return QDateTime::currentDateTime(); });
    ctx.out << "accepted: " << accepted << " of " << kClockSetSends << "\n";
    const auto clock = ReadClockOrDropLink([&] { return identity.version; });
    if (clock)
        ctx.out << "clock: " << PrintableText(*clock) << "\n";
    if (accepted == 0 || !clock) {
        ctx.err << "clock sync: "
                << (accepted == 0 ? "the controller took none of the settings" : "the clock could not be read back")
                << "\n";
        return kExitFailed;
    }
    return kExitOk;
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
    verb.run = [](Context &ctx) {
        const QString sub = ctx.args[0];
        if (sub != u"get" && sub != u"sync") {
            ctx.err << "usage: doralix-cli CONNECTION clock get|sync\n";
            return kExitUsage;
        }
        const IdentifiedController identity = IdentifyController(ctx.connection.kind);
        if (!identity.identified) {
            ctx.err << "clock " << sub << ": " << IdentificationFailure(ctx.connection.kind, identity) << "\n";
            return kExitFailed;
        }
        if (sub == u"get") {
            if (identity.clock.isEmpty()) {
                ctx.err << "clock get: the controller's clock could not be read\n";
                return kExitFailed;
            }
            ctx.out << "clock: " << PrintableText(identity.clock) << "\n";
            return kExitOk;
        }
        return SynchroniseClock(ctx, identity);
    };
    return verb;
}

} // namespace doralix::cli
