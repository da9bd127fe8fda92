#include "parameters/core/controller_stamp.h"

#include "link/command_index.h"
#include "link/command_sender.h"
#include "link/device_link.h"
#include "link/identity_replies.h"

namespace doralix::parameters {

namespace {

// The reply data of `command` (which the reply echoes), or nothing when no
// attempt brought a reply of at least `minLength` characters.
bool ReadIdentity(const char *command, int minLength, QString *value)
{
    for (int attempt = 0; attempt < kStampReadAttempts; ++attempt) {
        const TransactionReply reply = SendWithRetry(command, command, RetryPolicy{.attempts = 1});
        if (reply.Good() && reply.Length() >= minLength) {
            *value = QString::fromLatin1(reply.data).trimmed();
            return true;
        }
    }
    return false;
}

} // namespace

ControllerStamp ReadControllerStamp()
{
    ControllerStamp stamp;
    stamp.address = QString::fromLatin1(Link().CurrentDeviceId());
    stamp.serialNumberRead = ReadIdentity(cmd::ReadSerialNumber, kSerialNumberMinLength, &stamp.serialNumber);
    stamp.versionRead = ReadIdentity(cmd::ReadVersion, kVersionMinLength, &stamp.version);
    return stamp;
}

} // namespace doralix::parameters
