// doralix-cli identify: the main window's identification of the controller,
// printed as "key: value" lines (or one JSON document).

#include "cli/verbs/controller_identity.h"
#include "cli/verbs/controller_json.h"
#include "cli/verbs/verbs.h"

#include "cli/json_output.h"
#include "cli/printable_text.h"

namespace doralix::cli {

namespace {

// Runs identify: it identifies the controller on the open connection and prints only the facts
// that were found, as key: value lines. It warns when an identified controller's clock is missing,
// and otherwise reports the step at which identification failed. With ctx.json set, the same facts
// become the JSON document, and the exit status follows identity.identified alone.
void PrintIdentity(const IdentifiedController &identity, QTextStream &out)
{
    // The address and serial number are printed together, and the address only once a controller
    // answered with its serial number.
    if (!identity.serialNumber.isEmpty()) {
        out << "address: " << PrintableText(identity.address) << "\n";
        out << "serial-number: " << PrintableText(identity.serialNumber) << "\n";
    }
    if (!identity.version.isEmpty())
        out << "version: " << PrintableText(identity.version) << "\n";
    if (!identity.clock.isEmpty())
        out << "clock: " << PrintableText(identity.clock) << "\n";
}

} // namespace

Verb IdentifyVerb()
{
    Verb verb;
    verb.name = QStringLiteral("identify");
    verb.synopsis = QStringLiteral("identify");
    verb.description = QStringLiteral("identify the controller as the main window does; prints its address, "
                                      "serial number, firmware version and clock");
    verb.jsonForm = [](const QStringList &) { return true; };
    verb.run = [](Context &ctx) {
        const IdentifiedController identity = IdentifyController(ctx.connection.kind);
        PrintIdentity(identity, ctx.out);
        // A missing clock here is only a warning on err, not a failure, so the exit status stays
        // 0.
        if (identity.identified && identity.clock.isEmpty())
            // On a serial line the controller stays identified without it.
            ctx.err << "identify: the controller's clock could not be read\n";
        if (!identity.identified)
            ReportFailure(ctx, "identify: " + IdentificationFailure(ctx.connection.kind, identity));
        if (ctx.json)
            ctx.json->SetDocument(IdentityDocument(ctx.connection.kind, identity));
        return identity.identified ? kExitOk : kExitFailed;
    };
    return verb;
}

} // namespace doralix::cli
