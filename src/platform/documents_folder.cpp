/*
 * Finds the user's documents folder, or the home folder when Qt reports none, creates a Doralix
 * folder there and returns its path in native notation with a trailing separator.
 */
#include "platform/documents_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace doralix {

namespace {
constexpr char kFolderName[] = "Doralix";
} // namespace

QString DocumentsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = QDir(documents).filePath(QLatin1String(kFolderName));
    // The result of mkpath is not checked, so the path is returned even when creating the folder
    // fails.
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + u'/');
}

} // namespace doralix
