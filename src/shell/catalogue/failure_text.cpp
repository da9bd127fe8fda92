/*
 * Turns the outcome of an exchange into a reason in the current language and builds failure lines
 * from it. ResultReason tests the result in a fixed order: nothing exchanged, then no reply, bad
 * checksum, then refusal. Anything else counts as a reply that was not expected. The overloads
 * without a fault use Link().LastFault() at the moment they are called.
 */
#include "shell/catalogue/failure_text.h"

#include "link/device_link.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

namespace doralix {

namespace {

// The port- and connection-related kinds put fault.where into their text. None, NoLink and any
// kind not listed fall through to the no-connection text.
QString FaultReason(const LinkFault &fault)
{
    using Kind = LinkFault::Kind;
    switch (fault.kind) {
    case Kind::Busy:
        return Text(text::kExchangeStillRunning);
    case Kind::NoPortSelected:
        return Text(text::kNoComPortSelected);
    case Kind::PortUnavailable:
        return Text(text::kCouldNotBeOpened).arg(fault.where);
    case Kind::ConnectionRefused:
        return Text(text::kConnectionRefused).arg(fault.where);
    case Kind::HostNotFound:
        return Text(text::kHostNotFound).arg(fault.where);
    case Kind::ConnectionFailed:
        return Text(text::kConnectionNotMade).arg(fault.where);
    case Kind::ConnectionLost:
        return Text(text::kConnectionLost).arg(fault.where);
    case Kind::NotConnected:
        return Text(text::kConnectionNotYetMade).arg(fault.where);
    case Kind::RequestTooLong:
        return Text(text::kCommandTooLong);
    case Kind::None:
    case Kind::NoLink:
        break;
    }
    return Text(text::kNoConnectionOpen);
}

} // namespace

QString ResultReason(TransactionResult result, const LinkFault &fault)
{
    // When nothing was exchanged, the result code says nothing more, so the fault is the only
    // reason there is.
    if (result == kNothingExchanged)
        return FaultReason(fault);
    if (result == kNoReply)
        return Text(text::kNoReplyFromController);
    if (result == kChecksumError)
        return Text(text::kReplyBadChecksum);
    if (IsRefusal(result))
        return Text(text::kControllerRefused).arg(QChar(u'A' + (result - kFirstRefusal)));
    return Text(text::kReplyNotExpected);
}

QString ResultReason(TransactionResult result)
{
    return ResultReason(result, Link().LastFault());
}

QString FailureLine(const QString &item, TransactionResult result, const LinkFault &fault)
{
    const QString reason = ResultReason(result, fault);
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside `item` is not substituted
    // again.
    return item.isEmpty() ? reason : Text(text::kFailureOfItem).arg(item, reason);
}

QString FailureLine(const QString &item, TransactionResult result)
{
    return FailureLine(item, result, Link().LastFault());
}

QString FailureLine(const CommandFailure &failure)
{
    return FailureLine(QString::fromLatin1(failure.request), failure.result, failure.fault);
}

QString WithDetail(const QString &firstLine, const QString &detail)
{
    // An empty detail leaves the first line as it is, with no trailing newline.
    return detail.isEmpty() ? firstLine : firstLine + u'\n' + detail;
}

} // namespace doralix
