// Backup files of arbitrary bytes, loaded as a restore loads them: loading
// succeeds, no line holds a line end, nothing is made up, and lines saved
// and loaded again come back unchanged.

#include "fuzz/fuzz_support.h"
#include "parameters/core/backup_files.h"

#include <QFile>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("01.txt"));
    const QString copy = dir.filePath(QStringLiteral("02.txt"));
    const QByteArray content(reinterpret_cast<const char *>(bytes), qsizetype(size));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }

    bool ok = false;
    const QList<QByteArray> lines = LoadLines(path, &ok);
    FUZZ_CHECK(ok);
    qsizetype total = 0;
    for (const QByteArray &line : lines) {
        FUZZ_CHECK(!line.contains('\n'));
        FUZZ_CHECK(content.contains(line));
        total += line.size();
    }
    FUZZ_CHECK(total <= content.size());
    // A file of LF-ended lines (no CR, no byte-order mark) is exactly its lines.
    if (!content.contains('\r') && !content.startsWith("\xEF\xBB\xBF") && (content.isEmpty() || content.endsWith('\n')))
        FUZZ_CHECK(lines.isEmpty() ? content.isEmpty() : lines.join('\n') + '\n' == content);

    QString error;
    FUZZ_CHECK(SaveLines(copy, lines, &error));
    FUZZ_CHECK(LoadLines(copy, &ok) == lines);
    FUZZ_CHECK(ok);
    return 0;
}
