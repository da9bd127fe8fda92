// Card files of arbitrary bytes, read as the card window reads them: the
// lines never hold a line end, every line gives the row the grid stores, a
// row written back as a line reads back as the same row, and every record a
// line would be sent with keeps the record's width.

#include "cards/core/card_file.h"
#include "cards/records/card_file_line.h"
#include "cards/records/card_wire.h"
#include "fuzz/fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::cards;

namespace {

constexpr int kBodyLength = kReadReplyLength;

bool IsTrimmed(const QString &cell)
{
    return cell.isEmpty() || (cell.front().unicode() > 32 && cell.back().unicode() > 32);
}

bool AllCellsTrimmed(const CardRecord &card)
{
    for (QString CardRecord::*column : kCardColumns)
        if (!IsTrimmed(card.*column))
            return false;
    return true;
}

// A write record: card number digits (four to seven), then the 24-byte body.
void CheckWriteRecord(const QByteArray &record)
{
    const qsizetype numberWidth = record.size() - kBodyLength;
    FUZZ_CHECK(numberWidth >= 4 && numberWidth <= kLongCardNoWidth);
    for (char c : record.first(numberWidth))
        FUZZ_CHECK(c >= '0' && c <= '9');
}

void CheckLine(const QString &line, const CardRecord &stored)
{
    FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    const std::optional<CardRecord> card = ParseCardFileLine(line);
    FUZZ_CHECK(card.has_value() == (SplitCardFileLine(line).size() >= 2));
    FUZZ_CHECK(stored == card.value_or(CardRecord{}));
    if (!card)
        return;
    FUZZ_CHECK(card->cardId.size() == kCardIdLength);
    if (AllCellsTrimmed(*card))
        FUZZ_CHECK(ParseCardFileLine(FormatCardFileLine(*card)) == card);
    if (CardNumberFitsWire(*card))
        CheckWriteRecord(EncodeWriteRecord(*card, CardNumberForm::AtLeastFourDigits));
    if (const std::optional<QByteArray> record = CardFileLineWriteRecord(line))
        CheckWriteRecord(*record);
    CardFileCardNumber(card->cardNo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.txt"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(bytes), qint64(size)) == qint64(size));
    }
    const std::optional<QStringList> lines = ReadCardFileLines(path);
    FUZZ_CHECK(lines.has_value());

    CardTable table;
    CardPresenceMap map;
    AppendCardFileLines(*lines, table, map);
    FUZZ_CHECK(table.Count() == lines->size());
    for (int i = 0; i < table.Count(); ++i)
        CheckLine(lines->at(i), table.Row(i));
    return 0;
}
