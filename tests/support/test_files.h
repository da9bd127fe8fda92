#pragma once
// Whole files in and out for tests.

#include <QByteArray>
#include <QString>

namespace doralix::test {

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray FileContent(const QString &path);
// Writes `content` as the whole file (a test failure when it cannot).
void WriteFile(const QString &path, const QByteArray &content);

} // namespace doralix::test
