#pragma once
// Why an exchange exchanged nothing (or why the link could not be opened):
// the cause behind result 0 that the result alone does not tell, so that a
// message can say "COM3 could not be opened" rather than just "Error!".

#include "link/transaction_result.h"

#include <QByteArray>
#include <QString>

namespace doralix {

struct LinkFault
{
    enum class Kind {
        None,              // nothing known against the link
        Busy,              // another exchange was running
        NoLink,            // nothing is open (closed, never opened)
        NoPortSelected,    // a serial open without a port number
        PortUnavailable,   // the serial port or UDP endpoint could not be opened
        ConnectionRefused, // TCP: the other end refused the connection
        HostNotFound,      // TCP: the host name did not resolve
        ConnectionFailed,  // TCP: connecting failed otherwise
        ConnectionLost,    // TCP: the connection went away
        NotConnected,      // TCP: the connection attempt has not completed
        RequestTooLong,    // the request does not fit a frame: refused before sending
    };
    Kind kind = Kind::None;
    // What it concerns: "COM3", "UDP port 5001", "127.0.0.1:5001"; may be empty.
    QString where;

    bool operator==(const LinkFault &) const = default;
};

// One command that failed: the request text as sent (address included),
// what its last attempt ended with and, for result 0, why.
struct CommandFailure
{
    QByteArray request;
    TransactionResult result = kNothingExchanged;
    LinkFault fault;
};

} // namespace doralix
