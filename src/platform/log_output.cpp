#include "platform/log_output.h"

#include <QLoggingCategory>
#include <QString>

namespace doralix {

void SetUpLogging(bool verbose)
{
    // QT_MESSAGE_PATTERN, when set, takes precedence over this pattern.
    qSetMessagePattern(QStringLiteral(
        "%{time HH:mm:ss.zzz} %{if-category}%{category} %{endif}%{type}: %{message}"));
    if (verbose)
        QLoggingCategory::setFilterRules(QString::fromLatin1(kVerboseLoggingRules));
}

} // namespace doralix
