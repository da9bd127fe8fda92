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
    }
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

QString ZeroFilled(qint64 value, int digits)
{
    return QString::number(value).rightJustified(digits, u'0');
}

} // namespace doralix::cards
