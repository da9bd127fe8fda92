// Card files of arbitrary bytes, read as the card window reads them: the
// lines never hold a line end, every line gives the row the grid stores, a
// row written back as a line reads back as the same row, and every record a
// line would be sent with keeps the record's width.

#include "cards/core/card_file.h"
#include "cards/records/card_check.h"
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

// A card that passes the check before sending goes out as records of the
// controller's alphabet and widths only, which decode to a card again.
void CheckSendable(const CardRecord &card)
{
    if (!CardProblems(card).isEmpty())
        return;
    const auto wireAlphabet = [](const QByteArray &bytes) {
        for (const char c : bytes)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == 'X'))
                return false;
        return true;
    };
    CheckWriteRecord(EncodeWriteRecord(card, CardNumberForm::AtLeastFourDigits));
    const QByteArray record = EncodeWriteRecord(card);
    CheckWriteRecord(record);
    FUZZ_CHECK(wireAlphabet(record));
    FUZZ_CHECK(DecodeWriteRecord(record).has_value());
    const QByteArray batch = EncodeBatchRecord(card);
    FUZZ_CHECK(batch.size() == kLongCardNoWidth + kBodyLength);
    FUZZ_CHECK(wireAlphabet(batch));
    FUZZ_CHECK(DecodeBatch(batch).has_value());
}

void CheckLine(const QString &line, const CardRecord &stored)
{
    FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    const std::optional<CardRecord> card = ParseCardFileLine(line);
    FUZZ_CHECK(card.has_value() == (SplitCardFileLine(line).size() >= 2));
    FUZZ_CHECK(stored == card.value_or(CardRecord{}));
    if (!card)
        return;
    // Padded to 16 characters; a longer ID stays whole, for the check to refuse.
    FUZZ_CHECK(card->cardId.size() >= kCardIdLength);
    if (AllCellsTrimmed(*card))
        FUZZ_CHECK(ParseCardFileLine(FormatCardFileLine(*card)) == card);
    if (const std::optional<QByteArray> record = CardFileLineWriteRecord(line))
        CheckWriteRecord(*record);
    CardFileCardNumber(card->cardNo);
    CheckSendable(*card);
    // A line WriteCardFileToDevice would send passes the same check.
    if (CardFileLineSendProblems(line).isEmpty())
        FUZZ_CHECK(CardFileLineWriteRecord(line).has_value());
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
