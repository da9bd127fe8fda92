/*
 * Builds maintenance requests (restart, serial speed and address by serial number) and sends them
 * through the shared link. TransactUntilGood is the shared retry loop, and restart and serial
 * speed prefix the link's current device id. RunLoopTest repeats plain clock reads to count
 * failures, reporting progress through optional callbacks.
 */
#include "shell/clock/maintenance_commands.h"

#include "link/command_index.h"
#include "link/device_link.h"
#include "platform/clock.h"
#include "shell/clock/number_text.h"

namespace doralix {

QByteArray RestartCommand(RestartKind kind)
{
    return QByteArray(cmd::Restart) + (kind == RestartKind::Reboot ? "00" : "01");
}

QByteArray SerialSpeedCommand(SerialSpeed speed)
{
    return QByteArray(cmd::SerialPortSettings) + (speed == SerialSpeed::Fast115200NoParity ? "001400" : "001002");
}

// Returns the last reply tried. When stop is already true or `attempts` is 0 or less, it returns a
// default-constructed reply.
TransactionReply TransactUntilGood(const QByteArray &text, int skip, int attempts, const std::function<bool()> &stop)
{
    TransactionReply reply;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (stop && stop())
            break;
        reply = Link().Transact(text, skip);
        if (reply.Good())
            break;
    }
    return reply;
}

TransactionResult RestartController(RestartKind kind, const std::function<bool()> &stop)
{
    const QByteArray id = Link().CurrentDeviceId();
    // The reply echoes the two digits of the sub-command as well.
    return TransactUntilGood(id + RestartCommand(kind), EchoSkip(id) + 2, kRestartAttempts, stop).result;
}

TransactionResult SetSerialSpeed(SerialSpeed speed, const std::function<bool()> &stop)
{
    const QByteArray id = Link().CurrentDeviceId();
    return TransactUntilGood(id + SerialSpeedCommand(speed), EchoSkip(id), kSerialSpeedAttempts, stop).result;
}

QByteArray SetAddressRequest(const QByteArray &serialNumber, const QByteArray &newAddress)
{
    // The request starts with the broadcast address, so the controller is chosen by its serial
    // number, not by its id.
    return QByteArray(cmd::BroadcastAddress) + cmd::SetIdBySerial + serialNumber + newAddress;
}

TransactionResult SetAddressBySerial(const QByteArray &serialNumber, const QByteArray &newAddress)
{
    // A single exchange, with no retries.
    return Link().Transact(SetAddressRequest(serialNumber, newAddress), EchoSkip(Link().CurrentDeviceId())).result;
}

int LoopCountFromText(const QString &text)
{
    return NumberOr(text, kDefaultLoopCount);
}

int RunLoopTest(int count, const LoopTestReport &report)
{
    DeviceLink &link = Link();
    int errors = 0;
    // k runs from 1, so exchangeStarted sees 1..count. A count of 0 or less does nothing and
    // returns 0.
    for (int k = 1; k <= count; ++k) {
        if (report.stop && report.stop())
            break;
        if (report.exchangeStarted)
            report.exchangeStarted(k);
        const QByteArray id = link.CurrentDeviceId();
        // This always uses the ReadClock command, whatever the firmware, unlike
        // ReadClockExchanges.
        const bool good = link.Transact(id + cmd::ReadClock, EchoSkip(id)).Good();
        PumpEvents();
        if (!good) {
            ++errors;
            // errorCounted gets the running total (1, 2, 3, ...), not a flag for each failure.
            if (report.errorCounted)
                report.errorCounted(errors);
        }
    }
    return errors;
}

} // namespace doralix
