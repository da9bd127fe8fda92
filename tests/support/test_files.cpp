/*
 * Reads and writes whole files for tests; a failed write is reported through QTest macros, which
 * return from WriteFile.
 */
#include "support/test_files.h"

#include <QFile>
#include <QTest>

namespace doralix::test {

QByteArray FileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace doralix::test
