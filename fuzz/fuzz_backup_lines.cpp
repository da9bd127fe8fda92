// Backup files of arbitrary bytes, loaded as a restore loads them: loading
// succeeds, no line holds a line end, nothing is made up, and lines saved
// and loaded again come back unchanged.

#include "fuzz/fuzz_support.h"
#include "link/frame_codec.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/restore_lines.h"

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

    // What a restore would send: trimmed printable ASCII that fits a request
    // frame behind a device address; every other line is named, in order.
    const CheckedRestoreLines checked = CheckRestoreLines(content);
    for (const QByteArray &command : checked.commands) {
        FUZZ_CHECK(!command.isEmpty() && command == command.trimmed());
        FUZZ_CHECK(command.size() <= MaxRestoreCommandLength());
        for (const char c : command)
            FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
        FUZZ_CHECK(!EncodeRequest("0001" + command).isEmpty());
    }
    int previous = 0;
    for (const BadRestoreLine &bad : checked.badLines) {
        FUZZ_CHECK(bad.lineNumber > previous && !bad.reason.isEmpty());
        previous = bad.lineNumber;
    }

    QString error;
    FUZZ_CHECK(SaveLines(copy, lines, &error));
    // A first line that itself starts with a byte order mark loses it on the
    // way back, as the mark of the file it now starts.
    if (lines.isEmpty() || !lines.front().startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(LoadLines(copy, &ok) == lines);
    FUZZ_CHECK(ok);
    return 0;
}
