/*
 * Defines loop-test, which times COUNT clock-read exchanges with the current controller in a row
 * and prints the error count and the exchange rate.
 */
#include "cli/verbs/verbs.h"

#include "cli/arguments.h"
#include "link/command_index.h"
#include "link/device_link.h"

#include <QElapsedTimer>

namespace doralix::cli {

Verb LoopTestVerb()
{
    Verb verb;
    verb.name = QStringLiteral("loop-test");
    verb.synopsis = QStringLiteral("loop-test [COUNT]");
    verb.description = QStringLiteral("COUNT clock reads (default 10) one after another, as the main window's loop "
                                      "test does; prints the error count and exchanges per second");
    verb.maxArgs = 1;
    verb.run = [](Context &ctx) {
        // With no argument, or one that NumberOr does not accept, COUNT is 10.
        const int count = ctx.args.isEmpty() ? 10 : NumberOr(ctx.args[0], 10);
        DeviceLink &link = Link();
        const QByteArray text = link.CurrentDeviceId() + cmd::ReadClock;
        // The skip passed to Transact is the length of the command text sent, with the device id
        // included.
        const int skip = int(text.size());
        int errors = 0;
        QElapsedTimer timer;
        timer.start();
        for (int k = 0; k < count; ++k) {
            if (!link.Transact(text, skip).Good())
                ++errors;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        ctx.out << "errors: " << errors << "\n";
        // The rate is guarded against a COUNT of 0 and zero elapsed time; for example, 10 reads in
        // 0.5 s prints 20.0.
        ctx.out << "exchanges per second: " << QString::number(count > 0 && seconds > 0 ? count / seconds : 0.0, 'f', 1) << "\n";
        // Fails only when every read failed: 9 errors out of 10 still exits 0, and a COUNT of 0
        // exits 0.
        return count > 0 && errors == count ? kExitFailed : kExitOk;
    };
    return verb;
}

} // namespace doralix::cli
