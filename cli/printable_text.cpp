/*
 * Makes controller bytes or decoded text printable: a backslash is doubled, and a control or
 * non-printable character becomes \x followed by two uppercase hex digits.
 */
#include "cli/printable_text.h"

namespace doralix::cli {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(QString &out, unsigned value)
{
    out += QLatin1String("\\x");
    out += QLatin1Char(kHexDigits[(value >> 4) & 0xF]);
    out += QLatin1Char(kHexDigits[value & 0xF]);
}
} // namespace

QString PrintableText(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Only printable ASCII passes, so 0x1B gives \x1B and 0xE9 gives \xE9.
        if (u >= 0x20 && u < 0x7F && u != '\\')
            out += QLatin1Char(c);
        else if (u == '\\')
            out += QLatin1String("\\\\");
        else
            AppendEscaped(out, u);
    }
    return out;
}

QString PrintableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            AppendEscaped(out, u);
        else
            out += c;
    }
    return out;
}

} // namespace doralix::cli
