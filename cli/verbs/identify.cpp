// doralix-cli identify: the main window's identification of the controller,
// printed as "key: value" lines.

#include "cli/verbs/controller_identity.h"
#include "cli/verbs/verbs.h"

#include "cli/printable_text.h"

namespace doralix::cli {

Verb IdentifyVerb()
{
    Verb verb;
    verb.name = QStringLiteral("identify");
    verb.synopsis = QStringLiteral("identify");
    verb.description = QStringLiteral("identify the controller as the main window does; prints its address, "
                                      "serial number, firmware version and clock");
    verb.run = [](Context &ctx) {
        const IdentifiedController identity = IdentifyController(ctx.connection.kind);
        if (!identity.serialNumber.isEmpty()) {
            ctx.out << "address: " << PrintableText(identity.address) << "\n";
            ctx.out << "serial-number: " << PrintableText(identity.serialNumber) << "\n";
        }
        if (!identity.version.isEmpty())
            ctx.out << "version: " << PrintableText(identity.version) << "\n";
        if (!identity.clock.isEmpty())
            ctx.out << "clock: " << PrintableText(identity.clock) << "\n";
        else if (identity.identified)
            // On a serial line the controller stays identified without it.
            ctx.err << "identify: the controller's clock could not be read\n";
        if (!identity.identified) {
            ctx.err << "identify: " << IdentificationFailure(ctx.connection.kind, identity) << "\n";
            return kExitFailed;
        }
        return kExitOk;
    };
    return verb;
}

} // namespace doralix::cli
