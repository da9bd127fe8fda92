#pragma once
// What of a backup file may be sent to a controller. Every line becomes the
// text of one request frame, so a line may hold printable ASCII only (no
// control bytes that would end or corrupt the frame, no bytes of another
// encoding) and must fit the frame. The check takes the file's raw bytes.

#include "parameters/core/backup_files.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace doralix::parameters {

// The longest command a restore line may hold: the request frame's text
// less the four-digit device address sent in front of it.
int MaxRestoreCommandLength();

struct BadRestoreLine
{
    int lineNumber = 0; // 1 for the first line of the file
    QString reason;
};

struct CheckedRestoreLines
{
    QList<QByteArray> commands;      // the good lines, trimmed, blank ones left out
    QList<BadRestoreLine> badLines;  // in file order
};

// Splits `content` into lines (CR, LF or CR LF; a leading UTF-8 byte order
// mark is dropped), removes surrounding blanks, skips blank lines and checks
// the rest: every byte 0x20..0x7E, at most MaxRestoreCommandLength().
CheckedRestoreLines CheckRestoreLines(const QByteArray &content);

// "line 3: byte 0x03 at column 5 is not printable ASCII".
QString DescribeBadLine(const BadRestoreLine &bad);

// A group's backup file as a restore takes it: read whole, then checked.
struct CheckedRestoreFile
{
    FileRead read = FileRead::Missing;
    QString error;             // why it could not be read
    CheckedRestoreLines lines; // when read
};
CheckedRestoreFile ReadRestoreFile(const QString &path);

} // namespace doralix::parameters
