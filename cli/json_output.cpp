#include "cli/json_output.h"

#include "cli/cli_context.h"

#include <QJsonDocument>

namespace doralix::cli {

namespace {

// DEL and the C1 controls: the JSON writer leaves them as they are, and a
// terminal may take some of them for the start of an escape sequence.
bool IsRawControl(QChar c)
{
    return c.unicode() >= 0x7F && c.unicode() <= 0x9F;
}

} // namespace

JsonOutput::JsonOutput(QTextStream &out) : m_out(out)
{
    m_nullDevice.open(QIODevice::WriteOnly);
    m_discarded.setDevice(&m_nullDevice);
}

void JsonOutput::NoteError(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
}

void JsonOutput::Finish(int status, const QString &verb)
{
    if (status == kExitUsage)
        return;
    if (status != kExitOk)
        m_document.insert(QLatin1String(kJsonError), m_error.isEmpty() ? verb + QStringLiteral(" failed") : m_error);
    m_out << QString::fromUtf8(JsonText(m_document));
    m_out.flush();
}

QByteArray JsonText(const QJsonObject &document)
{
    const QString text = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (IsRawControl(c))
            safe += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe.toUtf8();
}

void ReportFailure(Context &ctx, const QString &line, bool detailsFollow)
{
    ctx.err << line << (detailsFollow ? ":\n" : "\n");
    NoteFailure(ctx, line);
}

void NoteFailure(Context &ctx, const QString &reason)
{
    if (ctx.json)
        ctx.json->NoteError(reason);
}

} // namespace doralix::cli
