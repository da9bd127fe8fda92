// Clock and restart commands.

#include "link/command_index.h"
#include "sim/handlers/handlers.h"
#include "sim/virtual_controller.h"

namespace doralix::sim {

namespace {

constexpr int kClockTextLength = 14;   // yyyyMMddhhmmss
constexpr char kRebootNumber[] = "00";
constexpr char kInitialiseNumber[] = "01";

// yyyyMMddhhmmss, built by hand: the loop test reads the clock thousands of
// times a second.
QByteArray ClockText(const QDateTime &clock)
{
    const QDate date = clock.date();
    const QTime time = clock.time();
    char text[kClockTextLength + 1];
    const int fields[] = {date.year() / 100, date.year() % 100, date.month(), date.day(),
                          time.hour(), time.minute(), time.second()};
    for (int i = 0; i < 7; ++i) {
        text[2 * i] = char('0' + fields[i] / 10 % 10);
        text[2 * i + 1] = char('0' + fields[i] % 10);
    }
    return QByteArray(text, kClockTextLength);
}

QDateTime ParseClockText(const QByteArray &text)
{
    if (text.size() != kClockTextLength)
        return {};
    for (char c : text) {
        if (c < '0' || c > '9')
            return {};
    }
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
    const CommandHandler readClock = [&controller](const QByteArray &data) {
        return data.isEmpty() ? CommandResult::Reply(ClockText(controller.Clock())) : CommandResult::Refuse(kRefuseMalformed);
    };
    table.Register(cmd::ReadClock, readClock);
    table.Register(cmd::ReadClockQ, readClock);

    table.Register(cmd::SetClock, [&controller](const QByteArray &data) {
        const QDateTime clock = ParseClockText(data);
        if (!clock.isValid())
            return CommandResult::Refuse(kRefuseMalformed);
        controller.SetClock(clock);
        return CommandResult::Reply();
    });

    // AR00 reboots (nothing to do for a virtual controller), AR01 puts every
    // parameter back to factory values. The reply repeats the two digits.
    table.Register(cmd::Restart, [&controller](const QByteArray &data) {
        if (data == kRebootNumber)
            return CommandResult::Reply(data);
        if (data == kInitialiseNumber) {
            controller.Initialise();
            return CommandResult::Reply(data);
        }
        return CommandResult::Refuse(data.size() == 2 ? kRefuseOutOfRange : kRefuseMalformed);
    });
}

} // namespace doralix::sim
