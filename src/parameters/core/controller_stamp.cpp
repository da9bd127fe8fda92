#include "parameters/core/controller_stamp.h"

#include "link/command_index.h"
#include "link/command_sender.h"
#include "link/device_link.h"
#include "link/identity_replies.h"
#include "parameters/core/sequence_run.h"

namespace doralix::parameters {

namespace {

// The reply data of `command` (which the reply echoes), or nothing when no
// attempt brought a reply of at least `minLength` characters.
// Inside a SequenceRun an answer counts towards it like any command's, but a
// silence does not: a controller may keep its identity to itself and still
// answer everything else, and a stopped run reads nothing.
bool ReadIdentity(const char *command, int minLength, QString *value)
{
    SequenceRun *run = SequenceRun::Current();
    TransactionResult last = kNothingExchanged;
    bool read = false;
    for (int attempt = 0; attempt < kStampReadAttempts && !read; ++attempt) {
        if (run && run->Stopped())
            return false;
        const TransactionReply reply = SendWithRetry(command, command, RetryPolicy{.attempts = 1});
        last = reply.result;
        read = reply.Good() && reply.Length() >= minLength;
        if (read)
            *value = QString::fromLatin1(reply.data).trimmed();
    }
    if (run)
        run->Sent(command, last, true);
    return read;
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
