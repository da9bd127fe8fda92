/*
 * Formats one exchange as a trace line: a millisecond time stamp, both frames as readable bytes,
 * the result number with its description, and the duration in microseconds.
 */
#include "shell/trace/exchange_trace.h"

#include "link/transaction_result.h"

namespace doralix {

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
