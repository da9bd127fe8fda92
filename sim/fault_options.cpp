/*
 * Turns --fault texts into FaultOptions fields and tells whether any fault is active. AddFault
 * splits a text at its first '=' and picks the fault by name. Helpers check the value: command
 * keys, probabilities, positive counts and escaped reply text. List faults (silent, scope) add to
 * their sets; keyed faults (refuse, reply, late) insert or overwrite one key; scalar faults
 * overwrite their field, so the last text given wins.
 */
#include "sim/fault_options.h"

#include <QStringList>

#include <optional>

namespace doralix::sim {

namespace {

// Two command letters plus up to six characters of the start of the data.
constexpr int kLongestCommandKey = 8;

// Two command letters, optionally followed by the start of the data in
// upper-case letters and digits ("AE", "AF49").
bool IsCommandLetters(const QString &text)
{
    // "AF49" and "AB12CD" pass. "A" is too short, "4A" fails because a digit may not be one of the
    // first two characters, and lower-case "af" fails.
    if (text.size() < 2 || text.size() > kLongestCommandKey)
        return false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        const bool letter = c >= 'A' && c <= 'Z';
        // Upper-case letters are allowed anywhere; digits only from the third character on.
        if (!letter && (at < 2 || c < '0' || c > '9'))
            return false;
    }
    return true;
}

// The text of a fixed reply as typed: printable ASCII (other bytes are
// spelled \xNN).
bool IsReplyData(const QString &text)
{
    // Only 0x20 to 0x7E pass. A backslash is printable, so escapes reach Unescaped unchanged.
    for (const QChar c : text) {
        if (c < QChar(0x20) || c > QChar(0x7E))
            return false;
    }
    return true;
}

// Both 0 and 1 are accepted. On failure `out` keeps its old value.
bool ParseProbability(const QString &text, double &out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 0.0 || value > 1.0)
        return false;
    out = value;
    return true;
}

// Zero, negative and non-numeric text are rejected, and `out` is left as it was.
bool ParsePositive(const QString &text, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    out = value;
    return true;
}

// `text` with \xNN spelling a byte and \\ a backslash; nullopt when an
// escape is malformed or a character is not Latin-1.
std::optional<QByteArray> Unescaped(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character above 0xFF cannot become one byte, so the whole text is rejected.
        if (c.unicode() > 0xFF)
            return std::nullopt;
        if (c != u'\\') {
            out += char(c.unicode());
            continue;
        }
        // A doubled backslash yields one backslash and consumes both characters.
        if (i + 1 < text.size() && text[i + 1] == u'\\') {
            out += '\\';
            ++i;
            continue;
        }
        bool ok = false;
        // Reads the two characters after "\x" as hex, so "\x0D" gives 13. The i + 3 check makes
        // sure both digits exist; mid on a short text only returns fewer characters.
        const int byte = text.mid(i + 2, 2).toInt(&ok, 16);
        if (i + 3 >= text.size() || text[i + 1] != u'x' || !ok)
            return std::nullopt;
        out += char(byte);
        // Skips 'x' and the two digits; the loop's ++i then moves past the last digit.
        i += 3;
    }
    return out;
}

} // namespace

bool FaultOptions::AddFault(const QString &text, QString *error)
{
    // Splits at the first '=' only, so an '=' inside reply data is kept. Without an '=', left(-1)
    // yields the whole text, and the check below rejects it.
    const qsizetype equals = text.indexOf('=');
    const QString name = text.left(equals).trimmed();
    const QString value = equals < 0 ? QString() : text.mid(equals + 1).trimmed();
    // `error` is optional; a null pointer just yields false.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("--fault %1: %2").arg(text, why);
        return false;
    };
    if (equals < 0 || value.isEmpty())
        return fail(QStringLiteral("expected NAME=VALUE"));

    if (name == QLatin1String("silent")) {
        // Keys are inserted one by one, so keys before a rejected one are already in the set when
        // false is returned.
        for (const QString &letters : value.split(',')) {
            if (!IsCommandLetters(letters.trimmed()))
                return fail(QStringLiteral("command letters expected, e.g. silent=AB,QB"));
            silentCommands.insert(letters.trimmed().toLatin1());
        }
        return true;
    }
    if (name == QLatin1String("scope")) {
        for (const QString &letters : value.split(',')) {
            if (!IsCommandLetters(letters.trimmed()))
                return fail(QStringLiteral("command letters expected, e.g. scope=AC,AF"));
            scopedCommands.insert(letters.trimmed().toLatin1());
        }
        return true;
    }
    if (name == QLatin1String("refuse")) {
        const QStringList parts = value.split(':');
        // The key part is not trimmed here, so "refuse= FA:C" is rejected, because the value
        // itself is trimmed but the blank sits inside it.
        if (parts.size() != 2 || !IsCommandLetters(parts[0]) || parts[1].size() != 1 || parts[1][0] < 'A' || parts[1][0] > 'G')
            return fail(QStringLiteral("expected refuse=CMD:LETTER with LETTER A to G, e.g. refuse=FA:C"));
        // A second refuse for the same key replaces the letter.
        refusals.insert(parts[0].toLatin1(), parts[1][0].toLatin1());
        return true;
    }
    if (name == QLatin1String("reply")) {
        // The text as given, not trimmed: blanks may be part of the reply.
        const QString raw = text.mid(equals + 1);
        const qsizetype colon = raw.indexOf(':');
        const QString command = raw.left(colon).trimmed();
        // The printable check runs on the escaped text first, and only then is it unescaped, so
        // raw control characters cannot get in.
        const auto data = colon < 0 || !IsReplyData(raw.mid(colon + 1)) ? std::nullopt : Unescaped(raw.mid(colon + 1));
        if (!IsCommandLetters(command) || !data)
            return fail(QStringLiteral("expected reply=CMD:TEXT with TEXT printable ASCII and \\xNN for any other "
                                       "byte, e.g. reply=AC:00001 or reply=HB0003:0000\\x0D\\x0A"));
        replies.insert(command.toLatin1(), *data);
        return true;
    }
    if (name == QLatin1String("late")) {
        const QStringList parts = value.split(':');
        // "late=HB:600" stores 600 under "HB".
        int ms = 0;
        if (parts.size() != 2 || !IsCommandLetters(parts[0]) || !ParsePositive(parts[1], ms))
            return fail(QStringLiteral("expected late=CMD:MS, e.g. late=HB:600"));
        lateCommands.insert(parts[0].toLatin1(), ms);
        return true;
    }
    // `||` returns true as soon as parsing succeeds; fail runs only when it does not.
    if (name == QLatin1String("badcrc"))
        return ParseProbability(value, badCrcProbability) || fail(QStringLiteral("probability 0 to 1 expected"));
    if (name == QLatin1String("drop"))
        return ParseProbability(value, dropProbability) || fail(QStringLiteral("probability 0 to 1 expected"));
    if (name == QLatin1String("split"))
        return ParsePositive(value, splitBytes) || fail(QStringLiteral("positive number of bytes expected"));
    if (name == QLatin1String("disconnect-after"))
        return ParsePositive(value, disconnectAfter) || fail(QStringLiteral("positive number of replies expected"));
    return fail(QStringLiteral("unknown fault (silent, refuse, reply, late, badcrc, drop, scope, split, disconnect-after)"));
}

// True when any fault field differs from its default. scopedCommands and seed are not counted,
// because they only shape the chance and split faults.
bool FaultOptions::Any() const
{
    return latencyMs > 0 || baudRate > 0 || !silentCommands.isEmpty() || !refusals.isEmpty() || !replies.isEmpty() || !lateCommands.isEmpty() || badCrcProbability > 0
           || dropProbability > 0 || splitBytes > 0 || disconnectAfter > 0;
}

} // namespace doralix::sim
