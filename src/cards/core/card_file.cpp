/*
 * Reads card files into line lists and card tables, saves tables back through QSaveFile, checks
 * lines, and sends them one by one with the write command. Text goes through the system codec in
 * both directions. SendCardFileLines parses each line, sends the good ones with retries and
 * pauses, and uses AnswerWatch to stop once the controller stays silent for too many lines, then
 * counts the good lines left unsent. Line numbers are 1-based throughout, matching table rows one
 * to one.
 */
#include "cards/core/card_file.h"

#include <functional>

#include "cards/core/card_exchange.h"
#include "cards/core/transfer_monitor.h"
#include "cards/records/card_file_line.h"
#include "cards/records/record_layout.h"
#include "link/answer_watch.h"
#include "link/command_index.h"
#include "platform/log_categories.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace doralix::cards {

namespace {

// Widths of the card number and of the elapsed seconds in the write progress line.
constexpr int kCardNoDigits = 7;
constexpr int kSecondsDigits = 8;

} // namespace

QString CardFileNameFromChoice(const QString &chosen)
{
    QString name = chosen.trimmed();
    if (!name.toUpper().contains(QStringLiteral("TXT")))
        name += QStringLiteral(".txt");
    return name;
}

std::optional<QStringList> ReadCardFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open still counts as unreadable, not as a short file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decode(QStringConverter::System);
    const QString text = decode(bytes);

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Splits on CR, LF or CR LF; a CR followed by LF consumes both, so "a\r\nb" gives two lines
    // rather than an empty one between them.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A text that ends in a line break adds no trailing empty line, and an empty text gives no
    // lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void AppendCardFileLines(const QStringList &lines, CardTable &table, CardPresenceMap &map, TransferMonitor *monitor)
{
    const int count = int(lines.size());
    // Reserves once for all the new rows so a large file does not regrow the table line by line.
    table.Reserve(table.Count() + count);
    for (int i = 0; i < count; ++i) {
        if (const auto card = ParseCardFileLine(lines[i])) {
            // Only parsed cards are marked in the presence map.
            map.Mark(CardFileCardNumber(card->cardNo));
            table.Append(*card);
        } else {
            // An unparsable line still takes a row, keeping row i + 1 equal to file line i + 1 for
            // checks that report by position.
            table.Append(CardRecord{});
        }
        if (monitor)
            monitor->Status(QString(QChar(kFullWidthSpace)) + monitor->FileLine(i + 1, count));
    }
}

bool SaveCardFile(const QString &path, const CardTable &table, QString *error, TransferMonitor *monitor)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QStringEncoder encode(QStringConverter::System);
    const int count = table.Count();
    QByteArray chunk;
    for (int i = 0; i < count; ++i) {
        // Encoded lines collect in a buffer that is written once it passes 64 KiB, so large tables
        // are not written one line at a time.
        chunk += encode(FormatCardFileLine(table.Row(i)));
        chunk += "\r\n";
        if (chunk.size() > (1 << 16)) {
            file.write(chunk);
            chunk.clear();
        }
        if (monitor)
            monitor->Status(QString(QChar(kFullWidthSpace)) + monitor->FileLine(i + 1, count));
    }
    // The remainder is written before commit; commit reports failure if any write failed, so
    // success rests on it alone.
    file.write(chunk);
    if (monitor)
        monitor->Status(QString(QChar(kFullWidthSpace)));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace {
// The lines for which `problemsOf` names a problem, numbered from 1.
QList<BadCard> FindBadLines(const QStringList &lines, const std::function<QStringList(const QString &)> &problemsOf)
{
    QList<BadCard> bad;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList problems = problemsOf(lines[i]);
        if (!problems.isEmpty())
            bad.append(BadCard{i + 1, SplitCardFileLine(lines[i]).value(0), std::move(problems)});
    }
    return bad;
}
} // namespace

QList<BadCard> FindBadCardFileLines(const QStringList &lines, const CardCheckOptions &options)
{
    return FindBadLines(lines, [&](const QString &line) { return CardFileLineProblems(line, options); });
}

QList<BadCard> FindBadSendLines(const QStringList &lines)
{
    return FindBadLines(lines, [](const QString &line) { return CardFileLineSendProblems(line); });
}

FileSendOutcome SendCardFileLines(const QStringList &lines, TransferMonitor &monitor)
{
    FileSendOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    const AttemptRule rule{kCardAttempts, kCardFileAttemptPause, false};
    const int count = int(lines.size());
    AnswerWatch answers(kUnansweredCardFileLines);
    int position = 1;
    for (int i = 0; i < count; ++i) {
        // Cancel is checked only between lines, so a line being sent always finishes its attempts.
        if (monitor.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
        const QStringList fields = SplitCardFileLine(lines[i]);
        // A line with no fields shows card number 0 in the progress line.
        const int cardNo = fields.isEmpty() ? 0 : ParseNumber(fields.first(), 0);
        monitor.Progress(++position, monitor.CardLine(ProgressLabel::Writing, cardNo, kCardNoDigits, clock.elapsed() / 1000,
                                                      kSecondsDigits));
        if (const auto record = CardFileLineWriteRecord(lines[i])) {
            const TransactionResult result = SendCardCommand(cmd::WriteCard, *record, rule, &monitor).result;
            if (result == kGoodReply) {
                ++outcome.linesSent;
            } else {
                ++outcome.linesFailed;
                outcome.failedLines.append(i + 1);
            }
            // With nothing unanswered before this result is noted, this line is where a silent run
            // would begin, so silentFromLine always marks the start of the latest run.
            if (answers.Unanswered() == 0)
                outcome.silentFromLine = i + 1;
            // Note turns true once the silent run reaches its limit; the remaining lines are
            // rechecked with the send check so that bad lines after the stop are not counted as
            // unsent.
            if (answers.Note(result)) {
                const QStringList rest = lines.mid(i + 1);
                outcome.controllerLost = true;
                outcome.linesNotSent = int(rest.size() - FindBadSendLines(rest).size());
                qCInfo(lcCards) << "the controller stopped answering at card file line" << outcome.silentFromLine << "-"
                                << outcome.linesNotSent << "good lines not sent";
                monitor.Status(monitor.FileLine(i + 1, count));
                break;
            }
        } else {
            // Never sent: the check names the line and why.
            outcome.badLines.append(BadCard{i + 1, fields.value(0), CardFileLineSendProblems(lines[i])});
            ++outcome.linesSkipped;
        }
        monitor.Status(monitor.FileLine(i + 1, count));
    }
    return outcome;
}

} // namespace doralix::cards
