#pragma once
// doralix-cli --json: the one JSON document a verb prints on the output.
// While --json is given, a verb's plain-text output goes nowhere and the
// verb hands its result to a JsonOutput instead; diagnostics stay on the
// error stream. The document is printed when the verb ends: exit status 1
// always comes with an "error" field (the first failure the verb reported),
// in the verb's document or, when it has none, alone: {"error": "..."};
// exit status 0 never does. A usage error (exit status 2) prints nothing.

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

namespace doralix::cli {

struct Context;

// The document's "error" field.
inline constexpr char kJsonError[] = "error";

class JsonOutput
{
public:
    explicit JsonOutput(QTextStream &out);
    JsonOutput(const JsonOutput &) = delete;
    JsonOutput &operator=(const JsonOutput &) = delete;

    // Where a verb's plain-text output goes meanwhile: nowhere.
    QTextStream &Discarded() { return m_discarded; }

    // Remembers why the verb failed; the first reason counts.
    void NoteError(const QString &reason);
    // The verb's result.
    void SetDocument(QJsonObject document) { m_document = std::move(document); }
    // Prints the document after the verb ended with `status` (kExitOk, kExitFailed, kExitUsage).
    void Finish(int status, const QString &verb);

private:
    QTextStream &m_out;
    class NullDevice : public QIODevice
    {
    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *, qint64 size) override { return size; }
    } m_nullDevice;
    QTextStream m_discarded;
    QString m_error;
    QJsonObject m_document;
};

// The document as printed: indented, and any control character a controller
// sent written as a \u escape, so that it never reaches a terminal raw.
QByteArray JsonText(const QJsonObject &document);

// Prints `line` on the error stream (followed by ":" when lines with the
// details follow) and, with --json, keeps it as the reason of the failure.
void ReportFailure(Context &ctx, const QString &line, bool detailsFollow = false);
// With --json, keeps `reason` as the reason of the failure; prints nothing.
void NoteFailure(Context &ctx, const QString &reason);

// The items of `list` as a JSON array, each converted by `convert`.
template<typename List, typename Convert>
QJsonArray JsonArrayOf(const List &list, Convert convert)
{
    QJsonArray array;
    for (const auto &item : list)
        array.append(convert(item));
    return array;
}

} // namespace doralix::cli
