/*
 * Supplies TransferMonitor's default behaviour and the zero-filled numbers its lines use. Progress
 * only pumps events and Status does nothing. CardLine and FileLine build their text through
 * ProgressLine and ZeroFilled, and those two share one digit writer.
 */
#include "cards/core/transfer_monitor.h"

#include "platform/clock.h"

namespace doralix::cards {

QString TransferMonitor::Label(ProgressLabel label) const
{
    switch (label) {
    case ProgressLabel::Reading:
        return QStringLiteral("Reading ...");
    case ProgressLabel::Writing:
        return QStringLiteral("Writing ...");
    case ProgressLabel::Deleting:
        return QStringLiteral("Deleting All Cards .....");
    case ProgressLabel::DeletingCards:
        return QStringLiteral("Deleting ...");
    }
    // Reached only for a value outside the four enumerators, and then gives an empty label.
    return {};
}

void TransferMonitor::Progress(int position, const QString &line)
{
    (void)position;
    (void)line;
    PumpEvents();
}

void TransferMonitor::Status(const QString &line)
{
    (void)line;
}

QString TransferMonitor::CardLine(ProgressLabel label, qint64 cardNo, int numberDigits, qint64 seconds,
                                  int secondsDigits) const
{
    return ProgressLine(Label(label), cardNo, numberDigits, seconds, secondsDigits);
}

QString TransferMonitor::FileLine(int position, int count) const
{
    return ZeroFilled(position, kFileLineDigits) + QStringLiteral(" / ") + ZeroFilled(count, kFileLineDigits);
}

namespace {

void AppendZeroFilled(QString &out, qint64 value, int digits)
{
    char16_t reversed[24];
    int n = 0;
    qint64 rest = value < 0 ? -value : value;
    // Digits come out least significant first, and the do loop writes a single "0" for zero. The
    // cap of 20 covers the 19 digits of the largest qint64.
    do {
        reversed[n++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && n < 20);
    if (value < 0)
        out += u'-';
    // Padding goes after the sign: -12 with 4 digits gives "-0012". A longer number is never cut,
    // so 12345 with 4 digits gives "12345".
    for (int i = n; i < digits; ++i)
        out += u'0';
    while (n > 0)
        out += QChar(reversed[--n]);
}

} // namespace

QString ZeroFilled(qint64 value, int digits)
{
    QString out;
    out.reserve(qMax(digits, 20));
    AppendZeroFilled(out, value, digits);
    return out;
}

QString ProgressLine(const QString &label, qint64 number, int numberDigits, qint64 seconds, int secondsDigits)
{
    QString line;
    line.reserve(label.size() + numberDigits + secondsDigits + 8);
    line += label;
    line += u' ';
    AppendZeroFilled(line, number, numberDigits);
    line += QLatin1String(" / ");
    AppendZeroFilled(line, seconds, secondsDigits);
    return line;
}

} // namespace doralix::cards
