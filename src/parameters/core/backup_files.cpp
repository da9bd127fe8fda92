#include "parameters/core/backup_files.h"

#include <QFile>
#include <QSaveFile>

namespace doralix::parameters {

namespace {
constexpr char kLineEnd[] = "\r\n";
}

QString FolderOfPathText(const QString &text)
{
    const qsizetype last = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    return last < 0 ? QString() : text.left(last + 1);
}

QString WithTrailingSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QList<QByteArray> LoadLines(const QString &path, bool *ok, QString *error)
{
    if (ok)
        *ok = true;
    QList<QByteArray> lines;
    QFile file(path);
    if (!file.exists())
        return lines;
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        if (error)
            *error = file.errorString();
        return lines;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (ok)
            *ok = false;
        if (error)
            *error = file.errorString();
        return {};
    }
    lines = content.split('\n');
    // The line end after the last line does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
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
