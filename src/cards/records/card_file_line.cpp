/*
 * Reads and writes card file lines, with SplitCardFileLine as the single tokenizer.
 * ParseCardFileLine lays a line's fields over the defaults of a grid row. CardFileLineWriteRecord
 * checks a line with CardFileLineSendProblems, splits it again and encodes fields 1 to 6 for the
 * controller. FormatCardFileLine quotes just the cells the splitter would otherwise cut.
 */
#include "cards/records/card_file_line.h"

#include "cards/records/card_check.h"
#include "cards/records/card_wire.h"
#include "cards/records/record_layout.h"

namespace doralix::cards {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';

// Code 0 is not a separator. TrimBlanks strips it at the ends, but inside a line a NUL stays part
// of an unquoted field.
bool IsSeparator(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Characters with codes 0 to 32 at both ends removed.
QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool NeedsQuotes(const QString &cell)
{
    for (QChar c : cell)
        if (c.unicode() <= 32 || c == kComma || c == kQuote)
            return true;
    return false;
}

QString Quoted(QString cell)
{
    cell.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + cell + kQuote;
}

} // namespace

QStringList SplitCardFileLine(const QString &rawLine)
{
    const QString line = TrimBlanks(rawLine);
    const qsizetype n = line.size();
    QStringList fields;
    qsizetype i = 0;
    while (i < n && IsSeparator(line[i]))
        ++i;
    while (i < n) {
        QString field;
        if (line[i] == kQuote) {
            ++i;
            while (i < n) {
                // Two quotes in a row stand for one quote, and a lone quote closes the field. Text
                // right after the closing quote starts a new field: "ab"cd gives ab and cd. A
                // quote that is never closed runs to the end of the line.
                if (line[i] == kQuote) {
                    if (i + 1 < n && line[i + 1] == kQuote) {
                        field += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != kComma && !IsSeparator(line[i]))
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        while (i < n && IsSeparator(line[i]))
            ++i;
        if (i < n && line[i] == kComma) {
            // A comma that ends the line still owes a field, so "1,2," gives three fields with the
            // last one empty.
            if (i == n - 1)
                fields.append(QString());
            ++i;
            while (i < n && IsSeparator(line[i]))
                ++i;
        }
    }
    return fields;
}

std::optional<CardRecord> ParseCardFileLine(const QString &line)
{
    const QStringList fields = SplitCardFileLine(line);
    if (fields.size() < 2)
        return std::nullopt;
    CardRecord card{.cardNo = {}, .cardId = {}, .appNo = "01", .type = "1", .pin = {}, .apb = "0", .showText = {}};
    QString CardRecord::*const columns[] = {&CardRecord::cardNo, &CardRecord::cardId, &CardRecord::appNo, &CardRecord::type,
                                            &CardRecord::pin, &CardRecord::apb, &CardRecord::showText};
    // Fields past the seventh are ignored.
    for (qsizetype f = 0; f < fields.size() && f < qsizetype(std::size(columns)); ++f)
        card.*columns[f] = TrimBlanks(fields[f]);
    // Filled with "0" up to 16 characters, never cut: a longer ID stays
    // whole in the grid, where the check before sending refuses it.
    card.cardId = card.cardId.rightJustified(kCardIdLength, u'0');
    return card;
}

QString FormatCardFileLine(const CardRecord &card)
{
    QStringList cells{card.cardNo, card.cardId, card.appNo, card.type, card.pin, card.apb, card.showText};
    for (QString &cell : cells)
        if (NeedsQuotes(cell))
            cell = Quoted(cell);
    return cells.join(kComma);
}

std::optional<QByteArray> CardFileLineWriteRecord(const QString &line)
{
    if (!CardFileLineSendProblems(line).isEmpty())
        return std::nullopt;
    const QStringList fields = SplitCardFileLine(line);
    // Indexing fields 0 to 5 relies on the check above, which refuses any line with fewer than six
    // fields.
    const CardRecord card{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}};
    return EncodeWriteRecord(card, CardNumberForm::AtLeastFourDigits);
}

int CardFileCardNumber(const QString &field)
{
    bool ok = false;
    // trimmed() strips only whitespace, and toInt accepts a sign, so "-5" gives -5, which the
    // presence map then ignores as out of range.
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 1;
}

} // namespace doralix::cards
