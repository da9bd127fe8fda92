#pragma once
// Decimal texts as the controller tools read and write them: a text that is
// not a number reads as a stated default, addresses are written with at
// least four digits ("0005").

#include <QByteArray>
#include <QString>

namespace doralix {

// The number in `text` (surrounding blanks allowed), or `fallback` when the
// text is not a whole number.
int NumberOr(const QString &text, int fallback);

// `number` with at least four digits: 5 -> "0005", 12345 -> "12345".
QByteArray AddressText(int number);

// An address edit's text as a device address: its number (1 if it is not
// one) with at least four digits.
QByteArray AddressFromText(const QString &text);

// The skip count of a reply that echoes the address and two command letters.
inline int EchoSkip(const QByteArray &deviceId) { return int(deviceId.size()) + 2; }

} // namespace doralix
