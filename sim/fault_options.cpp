#include "sim/fault_options.h"

#include <QStringList>

namespace doralix::sim {

namespace {

bool IsCommandLetters(const QString &text)
{
    return text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z';
}

bool ParseProbability(const QString &text, double &out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 0.0 || value > 1.0)
        return false;
    out = value;
    return true;
}

bool ParsePositive(const QString &text, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    out = value;
    return true;
}

} // namespace

bool FaultOptions::AddFault(const QString &text, QString *error)
{
    const qsizetype equals = text.indexOf('=');
    const QString name = text.left(equals).trimmed();
    const QString value = equals < 0 ? QString() : text.mid(equals + 1).trimmed();
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("--fault %1: %2").arg(text, why);
        return false;
    };
    if (equals < 0 || value.isEmpty())
        return fail(QStringLiteral("expected NAME=VALUE"));

    if (name == QLatin1String("silent")) {
        for (const QString &letters : value.split(',')) {
            if (!IsCommandLetters(letters.trimmed()))
                return fail(QStringLiteral("command letters expected, e.g. silent=AB,QB"));
            silentCommands.insert(letters.trimmed().toLatin1());
        }
        return true;
    }
    if (name == QLatin1String("refuse")) {
        const QStringList parts = value.split(':');
        if (parts.size() != 2 || !IsCommandLetters(parts[0]) || parts[1].size() != 1 || parts[1][0] < 'A' || parts[1][0] > 'G')
            return fail(QStringLiteral("expected refuse=CMD:LETTER with LETTER A to G, e.g. refuse=FA:C"));
        refusals.insert(parts[0].toLatin1(), parts[1][0].toLatin1());
        return true;
    }
    if (name == QLatin1String("badcrc"))
        return ParseProbability(value, badCrcProbability) || fail(QStringLiteral("probability 0 to 1 expected"));
    if (name == QLatin1String("drop"))
        return ParseProbability(value, dropProbability) || fail(QStringLiteral("probability 0 to 1 expected"));
    if (name == QLatin1String("split"))
        return ParsePositive(value, splitBytes) || fail(QStringLiteral("positive number of bytes expected"));
    if (name == QLatin1String("disconnect-after"))
        return ParsePositive(value, disconnectAfter) || fail(QStringLiteral("positive number of replies expected"));
    return fail(QStringLiteral("unknown fault (silent, refuse, badcrc, drop, split, disconnect-after)"));
}

bool FaultOptions::Any() const
{
    return latencyMs > 0 || baudRate > 0 || !silentCommands.isEmpty() || !refusals.isEmpty() || badCrcProbability > 0
           || dropProbability > 0 || splitBytes > 0 || disconnectAfter > 0;
}

} // namespace doralix::sim
