/*
 * Shows line bytes for people: printable ASCII stays as it is, every other byte becomes an
 * upper-case <hh>, and the dump puts a space-separated hex listing before that text.
 */
#include "link/frame_dump.h"

namespace doralix {

QString ReadableBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The range stops below 0x7F, so DEL is escaped like the control bytes.
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

QString FrameDump(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("-");
    return QString::fromLatin1(bytes.toHex(' ').toUpper()) + QStringLiteral(" | ") + ReadableBytes(bytes);
}

} // namespace doralix
