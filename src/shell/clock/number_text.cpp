/*
 * Parses decimal texts with a fallback and writes addresses zero-padded to four digits.
 */
#include "shell/clock/number_text.h"

#include <cstdlib>

namespace doralix {

int NumberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QByteArray AddressText(int number)
{
    // Widening to qint64 lets qAbs take INT_MIN without overflow; -5 becomes "-0005".
    const QByteArray digits = QByteArray::number(qAbs(qint64(number))).rightJustified(4, '0');
    return number < 0 ? "-" + digits : digits;
}

QByteArray AddressFromText(const QString &text)
{
    return AddressText(NumberOr(text, 1));
}

} // namespace doralix
