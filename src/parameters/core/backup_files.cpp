/*
 * Reads and writes the plain backup files and works out folder names from the text of path boxes.
 * ReadBackupFile is the point where bytes come off disk, and it tells a missing file apart from
 * one that cannot be read. LoadLines builds on it, and SplitLines cuts the bytes into lines after
 * dropping a leading UTF-8 byte order mark. SaveLines writes through QSaveFile, so the old file is
 * replaced only on commit.
 */
#include "parameters/core/backup_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace doralix::parameters {

namespace {
constexpr char kLineEnd[] = "\r\n";
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
} // namespace

QString FolderOfPathText(const QString &text)
{
    // lastIndexOf gives -1 when a separator is absent, so max picks whichever kind comes last. For
    // example, "C:\a/b\c.txt" has its last separator at 6, which gives "C:\a/b\".
    const qsizetype last = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    return last < 0 ? QString() : text.left(last + 1);
}

QString WithTrailingSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString StartFolder(const QString &stored, const QString &fallback)
{
    if (stored.isEmpty())
        return fallback;
    // The result of mkpath is ignored; the isDir check below decides whether the folder part is
    // used.
    QDir().mkpath(stored);
    const QString folder = FolderOfPathText(stored);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QList<QByteArray> SplitLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    // sizeof counts the terminating NUL, hence the -1: exactly the three mark bytes are skipped.
    qsizetype at = content.startsWith(kUtf8ByteOrderMark) ? qsizetype(sizeof kUtf8ByteOrderMark - 1) : 0;
    while (at < content.size()) {
        qsizetype end = at;
        while (end < content.size() && content[end] != '\r' && content[end] != '\n')
            ++end;
        lines.append(content.mid(at, end - at));
        // CR followed by LF is one line end. For example, "a\r\nb\n" gives "a" and "b" with no
        // empty line after them, while "a\n\nb" keeps the empty middle line.
        if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return lines;
}

FileRead ReadBackupFile(const QString &path, QByteArray *content, QString *error)
{
    content->clear();
    QFile file(path);
    if (!file.exists())
        return FileRead::Missing;
    if (file.open(QIODevice::ReadOnly)) {
        *content = file.readAll();
        // readAll can stop part way on an error; the partial bytes are cleared so no caller sees
        // them.
        if (file.error() == QFileDevice::NoError)
            return FileRead::Read;
        content->clear();
    }
    if (error)
        *error = file.errorString();
    return FileRead::Failed;
}

QList<QByteArray> LoadLines(const QString &path, bool *ok, QString *error)
{
    QByteArray content;
    const FileRead read = ReadBackupFile(path, &content, error);
    // A missing file counts as ok, and its content is empty because ReadBackupFile cleared it
    // first.
    if (ok)
        *ok = read != FileRead::Failed;
    return SplitLines(content);
}

bool SaveLines(const QString &path, const QList<QByteArray> &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const QByteArray &line : lines) {
        file.write(line);
        file.write(kLineEnd);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace doralix::parameters
