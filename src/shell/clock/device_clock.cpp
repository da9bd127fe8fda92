/*
 * Builds clock requests and display texts, and runs retry loops over the shared link. Each read
 * picks one of two read commands from a fresh version text and prefixes the link's current device
 * id. It returns the first good reply formatted for display. ReadClockOrDropLink also closes the
 * link when every read fails without being stopped. Setting sends a series of requests, each
 * stamped with a new now().
 */
#include "shell/clock/device_clock.h"

#include "link/command_index.h"
#include "link/device_link.h"
#include "shell/clock/number_text.h"

namespace doralix {

QString FormatClock(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd   HH:mm:ss"));
}

QString FormatDeviceClock(const QByteArray &replyData)
{
    const QString digits = QString::fromLatin1(replyData.trimmed());
    // "20151126140509" gives "2015/11/26   14:05:09". A short "201511" gives "2015/11/   ::",
    // because mid past the end is empty but the separators are still added.
    return digits.mid(0, 4) + u'/' + digits.mid(4, 2) + u'/' + digits.mid(6, 2) + QStringLiteral("   ")
        + digits.mid(8, 2) + u':' + digits.mid(10, 2) + u':' + digits.mid(12, 2);
}

bool UsesQbClockRead(const QString &versionText)
{
    // This is a substring test, so texts such as "V60" or "QX8401" also match.
    return versionText.contains(u"V6", Qt::CaseInsensitive) || versionText.contains(u"QX840", Qt::CaseInsensitive);
}

QByteArray ClockReadCommand(const QString &versionText)
{
    return UsesQbClockRead(versionText) ? QByteArray(cmd::ReadClockQ) : QByteArray(cmd::ReadClock);
}

QByteArray SetClockRequest(const QByteArray &deviceId, const QDateTime &time)
{
    // For id "01" this is "01", then the set letters, then 14 digits such as "20151126140509".
    return deviceId + cmd::SetClock + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

std::optional<QString> ReadClockExchanges(const std::function<QString()> &versionText,
                                          const std::function<bool()> &stop)
{
    DeviceLink &link = Link();
    for (int attempt = 0; attempt < kClockReadAttempts; ++attempt) {
        if (stop && stop())
            return std::nullopt;
        const QByteArray id = link.CurrentDeviceId();
        // The version text is asked for again on every attempt, so a change made while events run
        // takes effect on the next one.
        const QByteArray letters = ClockReadCommand(versionText ? versionText() : QString());
        const TransactionReply reply = link.Transact(id + letters, EchoSkip(id));
        if (reply.Good())
            return FormatDeviceClock(reply.data);
    }
    return std::nullopt;
}

std::optional<QString> ReadClockOrDropLink(const std::function<QString()> &versionText,
                                           const std::function<bool()> &stop)
{
    auto display = ReadClockExchanges(versionText, stop);
    // When stop ended the attempts, the link stays open, so a cancel does not count as a lost
    // controller.
    if (!display && !(stop && stop()))
        Link().CloseLink();
    return display;
}

int SendClockSettings(const std::function<QDateTime()> &now, const std::function<bool()> &stop)
{
    DeviceLink &link = Link();
    int accepted = 0;
    for (int send = 0; send < kClockSetSends; ++send) {
        for (int attempt = 0; attempt < kClockSetAttemptsPerSend; ++attempt) {
            if (stop && stop())
                return accepted;
            const QByteArray id = link.CurrentDeviceId();
            if (link.Transact(SetClockRequest(id, now()), EchoSkip(id)).Good()) {
                ++accepted;
                // The first good reply ends the retries for this send. A send that fails every
                // attempt is not counted, and a stop returns the count so far.
                break;
            }
        }
    }
    return accepted;
}

} // namespace doralix
