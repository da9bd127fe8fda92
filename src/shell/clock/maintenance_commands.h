#pragma once
// The main window's maintenance commands as exchanges with the controller at
// the link's current address: loop test, reboot and re-initialise, serial
// speed change and setting the address by serial number. No widgets.

#include "link/protocol_waits.h"
#include "link/transaction_result.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace doralix {

inline constexpr int kDefaultLoopCount = 10;

enum class RestartKind { Reboot, Initialise };
enum class SerialSpeed { Fast115200NoParity, Normal19200EvenParity };

// The request text after the address: "AR00" / "AR01", "AE001400" / "AE001002".
QByteArray RestartCommand(RestartKind kind);
QByteArray SerialSpeedCommand(SerialSpeed speed);

// Exchanges `text` (skipping `skip` reply characters) up to `attempts` times
// without pauses, stopping at the first good reply. Returns the last reply.
TransactionReply TransactUntilGood(const QByteArray &text, int skip, int attempts,
                                   const std::function<bool()> &stop = {});

// Reboot or re-initialise: up to 3 attempts. The caller closes the link
// afterwards whatever the result: the controller restarts.
TransactionResult RestartController(RestartKind kind, const std::function<bool()> &stop = {});

// Switches the controller's serial line: up to 5 attempts; the link keeps
// its settings.
TransactionResult SetSerialSpeed(SerialSpeed speed, const std::function<bool()> &stop = {});

// The request that gives the controller with serial number `serialNumber`
// the address `newAddress` (four digits), broadcast address in front.
QByteArray SetAddressRequest(const QByteArray &serialNumber, const QByteArray &newAddress);
// Sends it: one exchange at the broadcast address.
TransactionResult SetAddressBySerial(const QByteArray &serialNumber, const QByteArray &newAddress);

// The loop count typed by the user: its number, 10 when it is not one.
int LoopCountFromText(const QString &text);

// Runs `count` clock reads ("AB", whatever the firmware) one after another
// and counts those that did not get a good reply. `progress(k, errors)` is
// called before exchange k (1-based) and after each failure.
struct LoopTestReport
{
    std::function<void(int exchange)> exchangeStarted;
    std::function<void(int errors)> errorCounted;
    std::function<bool()> stop;
};
int RunLoopTest(int count, const LoopTestReport &report = {});

} // namespace doralix
