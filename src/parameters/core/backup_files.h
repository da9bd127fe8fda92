#pragma once
// The parameter backup folder: folder names as the path boxes hold them and
// the plain text files of backup lines, one command text per line, lines
// ending in CR LF.

#include <QByteArray>
#include <QList>
#include <QString>

namespace doralix::parameters {

// The folder part of a path box's text: everything up to and including its
// last separator (backslash or slash). Empty when there is none.
QString FolderOfPathText(const QString &text);
// `folder` with a trailing separator.
QString WithTrailingSeparator(const QString &folder);
// The folder a path box starts with: the folder part of the stored path when
// that folder exists (the stored path is created first, errors ignored),
// else `fallback`.
QString StartFolder(const QString &stored, const QString &fallback);

// The lines of a backup file's bytes. A line ends at CR LF, at LF alone or
// at CR alone, so a file from any system splits the same way; the end after
// the last line starts no further line. A UTF-8 byte order mark at the very
// start, which some editors put there, is not part of the first line.
QList<QByteArray> SplitLines(const QByteArray &content);
enum class FileRead { Missing, Read, Failed };
// The whole content of the file at `path`; the reason of a failure in `error`.
FileRead ReadBackupFile(const QString &path, QByteArray *content, QString *error = nullptr);
// The lines of a backup file (SplitLines). A missing file gives no lines and `ok` true; a
// file that exists but cannot be read gives no lines, `ok` false and the
// reason in `error`.
QList<QByteArray> LoadLines(const QString &path, bool *ok = nullptr, QString *error = nullptr);
// Writes the lines, replacing the file only once the new content is complete
// (an earlier file survives a failed write). False with the reason in `error`.
bool SaveLines(const QString &path, const QList<QByteArray> &lines, QString *error = nullptr);

} // namespace doralix::parameters
