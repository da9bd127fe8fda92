/*
 * Checks backup file lines before a restore. ReadRestoreFile reads the file, then
 * CheckRestoreLines trims each line and sorts it into sendable commands or bad lines, taking the
 * reason from Fault.
 */
#include "parameters/core/restore_lines.h"

#include "link/frame_codec.h"
#include "parameters/core/backup_files.h"

namespace doralix::parameters {

namespace {

constexpr int kDeviceAddressLength = 4;
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7E;

// For example, byte 0x03 gives "0x03". The uchar cast keeps bytes above 0x7F from printing as
// negative numbers.
QString ByteText(char byte)
{
    return QLatin1String("0x") + QString::number(uchar(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

// Why `command` cannot be sent, or an empty text when it can.
QString Fault(const QByteArray &command)
{
    for (qsizetype at = 0; at < command.size(); ++at) {
        const char byte = command[at];
        // Bytes of 0x80 and above fail this test whether char is signed (they fall below 0x20) or
        // unsigned (they exceed 0x7E).
        if (byte < kFirstPrintable || byte > kLastPrintable)
            return QStringLiteral("byte %1 at column %2 is not printable ASCII").arg(ByteText(byte)).arg(at + 1);
    }
    // Bytes are checked before length, so a line with both faults reports the byte.
    if (command.size() > MaxRestoreCommandLength())
        return QStringLiteral("%1 characters, longer than a request can carry (at most %2)")
            .arg(command.size())
            .arg(MaxRestoreCommandLength());
    return {};
}

} // namespace

// Leaves room for the four-digit device address sent in front of each command.
int MaxRestoreCommandLength() { return kMaxRequestTextLength - kDeviceAddressLength; }

CheckedRestoreLines CheckRestoreLines(const QByteArray &content)
{
    CheckedRestoreLines checked;
    const QList<QByteArray> lines = SplitLines(content);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray command = lines[index].trimmed();
        if (command.isEmpty())
            continue;
        // The line number counts blank lines too, starting at 1, so it matches the file as a text
        // editor shows it.
        if (const QString fault = Fault(command); !fault.isEmpty())
            checked.badLines.append({int(index) + 1, fault});
        else
            checked.commands.append(command);
    }
    return checked;
}

QString DescribeBadLine(const BadRestoreLine &bad)
{
    return QStringLiteral("line %1: %2").arg(bad.lineNumber).arg(bad.reason);
}

CheckedRestoreFile ReadRestoreFile(const QString &path)
{
    CheckedRestoreFile file;
    QByteArray content;
    file.read = ReadBackupFile(path, &content, &file.error);
    // Lines are checked only when the whole file was read; otherwise they stay empty and the error
    // says why.
    if (file.read == FileRead::Read)
        file.lines = CheckRestoreLines(content);
    return file;
}

} // namespace doralix::parameters
