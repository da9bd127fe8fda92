/*
 * Checks and splits the catalogue text in one pass. It decodes strict UTF-8, splits the text into
 * lines and checks the line count. It then checks that each line has four tab-separated fields and
 * an entry number equal to its position. Any failure returns at once through Fail with a reason,
 * so a caller gets every row or none.
 */
#include "shell/catalogue/catalogue_file.h"

#include <QStringDecoder>

namespace doralix {

namespace {

std::optional<QList<CatalogueRow>> Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<QList<CatalogueRow>> ParseCatalogueFile(const QByteArray &data, int expectedRows, QString *error)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return Fail(error, QStringLiteral("the file is not valid UTF-8"));

    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    // Only one trailing empty piece is dropped: "a\nb\n" and "a\nb" both give two lines, but
    // "a\nb\n\n" gives three, and the empty third line then fails the field check.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the newline that ends the last line
    if (lines.size() != expectedRows)
        return Fail(error, QStringLiteral("%1 lines instead of %2").arg(lines.size()).arg(expectedRows));

    QList<CatalogueRow> rows;
    rows.reserve(expectedRows);
    for (int index = 0; index < lines.size(); ++index) {
        QStringView line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1); // a line end converted by a Windows checkout
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        // A tab inside a text adds a field and rejects the line. Fields are not trimmed.
        if (fields.size() != 4)
            return Fail(error, QStringLiteral("line %1 has %2 fields instead of 4").arg(index + 1).arg(fields.size()));
        bool ok = false;
        const int number = fields.at(0).toInt(&ok);
        // Line numbers in messages count from 1 and entries from 0, so the first line must hold
        // entry 0.
        if (!ok || number != index)
            return Fail(error, QStringLiteral("line %1 holds entry \"%2\" instead of %3")
                                   .arg(index + 1)
                                   .arg(fields.at(0).toString())
                                   .arg(index));
        // The views point into `text`, which is local, so each field is copied to a QString here.
        rows.append({fields.at(1).toString(), fields.at(2).toString(), fields.at(3).toString()});
    }
    return rows;
}

} // namespace doralix
