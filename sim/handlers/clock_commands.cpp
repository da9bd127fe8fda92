// Clock and restart commands.

#include "link/command_index.h"
#include "sim/handlers/handlers.h"
#include "sim/virtual_controller.h"

namespace doralix::sim {

namespace {

constexpr int kClockTextLength = 14;   // yyyyMMddhhmmss
constexpr char kRebootNumber[] = "00";
constexpr char kInitialiseNumber[] = "01";

// Returns an invalid QDateTime for a wrong length, any non-digit, or an impossible date or time
// such as month 13 or hour 24. SetClock turns that into a malformed refusal.
QDateTime ParseClockText(const QByteArray &text)
{
    if (text.size() != kClockTextLength)
        return {};
    for (char c : text) {
        if (c < '0' || c > '9')
            return {};
    }
    // Offsets 0 (width 4), then 4, 6, 8, 10 and 12 (width 2) follow the year, month, day, hour,
    // minute and second fields in order.
    const auto field = [&text](int from, int width) { return text.mid(from, width).toInt(); };
    const QDate date(field(0, 4), field(4, 2), field(6, 2));
    const QTime time(field(8, 2), field(10, 2), field(12, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace

void RegisterClockCommands(CommandTable &table, VirtualController &controller)
{
    // One handler serves both clock reads; any data after the letters is refused as malformed.
    const CommandHandler readClock = [&controller](const QByteArray &data) {
        return data.isEmpty() ? CommandResult::Reply(controller.ClockText()) : CommandResult::Refuse(kRefuseMalformed);
    };
    table.Register(cmd::ReadClock, readClock);
    table.Register(cmd::ReadClockQ, readClock);

    table.Register(cmd::SetClock, [&controller](const QByteArray &data) {
        const QDateTime clock = ParseClockText(data);
        if (!clock.isValid())
            return CommandResult::Refuse(kRefuseMalformed);
        // The controller is only updated after the whole text has passed parsing.
        controller.SetClock(clock);
        return CommandResult::Reply();
    });

    // AR00 reboots (nothing to do for a virtual controller), AR01 puts every
    // parameter back to factory values. The reply repeats the two digits.
    table.Register(cmd::Restart, [&controller](const QByteArray &data) {
        // Compares the data with the two-character text, so only an exact "00" matches.
        if (data == kRebootNumber)
            return CommandResult::Reply(data);
        if (data == kInitialiseNumber) {
            controller.Initialise();
            return CommandResult::Reply(data);
        }
        // Two characters other than "00" or "01", for example "02", are out of range; any other
        // length, such as "1", is malformed.
        return CommandResult::Refuse(data.size() == 2 ? kRefuseOutOfRange : kRefuseMalformed);
    });
}

} // namespace doralix::sim
