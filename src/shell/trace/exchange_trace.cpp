#include "shell/trace/exchange_trace.h"

#include "link/transaction_result.h"

namespace doralix {

QString ReadableBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

QString TraceLine(const QTime &time, const QByteArray &request, const QByteArray &reply, int result,
                  qint64 microseconds)
{
    const QString replyText = reply.isEmpty() ? QStringLiteral("-") : ReadableBytes(reply);
    return QStringLiteral("%1  %2  ->  %3  %4 %5  (%6 us)")
        .arg(time.toString(QStringLiteral("HH:mm:ss.zzz")), ReadableBytes(request), replyText)
        .arg(result)
        .arg(QString::fromLatin1(DescribeResult(result)))
        .arg(microseconds);
}

} // namespace doralix
