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

TransactionResult TransactUntilGood(const QByteArray &text, int skip, int attempts, const std::function<bool()> &stop)
{
    TransactionResult result = kNothingExchanged;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (stop && stop())
            break;
        result = Link().Transact(text, skip);
        if (result == kGoodReply)
            break;
    }
    return result;
}

TransactionResult RestartController(RestartKind kind, const std::function<bool()> &stop)
{
    const QByteArray id = Link().CurrentDeviceId();
    // The reply echoes the two digits of the sub-command as well.
    return TransactUntilGood(id + RestartCommand(kind), EchoSkip(id) + 2, kRestartAttempts, stop);
}

TransactionResult SetSerialSpeed(SerialSpeed speed, const std::function<bool()> &stop)
{
    const QByteArray id = Link().CurrentDeviceId();
    return TransactUntilGood(id + SerialSpeedCommand(speed), EchoSkip(id), kSerialSpeedAttempts, stop);
}

TransactionResult SetAddressBySerial(const QByteArray &serialNumber, const QByteArray &newAddress)
{
    const QByteArray text = QByteArray(cmd::BroadcastAddress) + cmd::SetIdBySerial + serialNumber + newAddress;
    return Link().Transact(text, EchoSkip(Link().CurrentDeviceId()));
}

int LoopCountFromText(const QString &text)
{
    return NumberOr(text, kDefaultLoopCount);
}

int RunLoopTest(int count, const LoopTestReport &report)
{
    DeviceLink &link = Link();
    int errors = 0;
    for (int k = 1; k <= count; ++k) {
        if (report.stop && report.stop())
            break;
        if (report.exchangeStarted)
            report.exchangeStarted(k);
        const QByteArray id = link.CurrentDeviceId();
        const TransactionResult result = link.Transact(id + cmd::ReadClock, EchoSkip(id));
        PumpEvents();
        if (result != kGoodReply) {
            ++errors;
            if (report.errorCounted)
                report.errorCounted(errors);
        }
    }
    return errors;
}

} // namespace doralix
