/*
 * Converts between the text form of a port setting ("rate,parity,8,1") and the two-field port
 * record. kRates maps the one-based baud codes to rates. Replies are decoded and settings encoded
 * with the same kSerialPortLayout, and the data and stop part is always the fixed ",8,1".
 */
#include "parameters/core/serial_port_codes.h"

#include "parameters/core/field_layout.h"

#include <array>

namespace doralix::parameters {

namespace {

// Baud code n is kRates[n - 1].
constexpr std::array kRates{600, 1200, 1800, 2400, 3600, 4800, 7200, 9600, 14400, 19200, 28800, 38400, 57600, 115200, 230400};
// Only these eight rates appear in a port box, each with parity n and e, which gives sixteen
// settings.
constexpr std::array kOfferedRates{4800, 9600, 19200, 28800, 38400, 57600, 115200, 230400};
// Rate used when the text before the first comma is not a number. For example, "abc,n,8,1" writes
// baud code 10, because 19200 is kRates[9].
constexpr int kUnreadableRate = 19200;
constexpr char kDataAndStop[] = ",8,1";

} // namespace

QStringList OfferedPortSettings()
{
    QStringList settings;
    for (int rate : kOfferedRates) {
        settings.append(QString::number(rate) + QLatin1String(",n") + QLatin1String(kDataAndStop));
        settings.append(QString::number(rate) + QLatin1String(",e") + QLatin1String(kDataAndStop));
    }
    return settings;
}

std::optional<QString> PortSettingFromReply(const QByteArray &reply)
{
    const int length = kSerialPortLayout.Length();
    if (reply.size() < length)
        return std::nullopt;
    // The reply is at least a record long here, so the decode is taken as holding a value. Field 0
    // is the baud code and field 1 the parity code.
    const QList<int> fields = *DecodeFields(kSerialPortLayout, reply.left(length));
    const int baudCode = fields[0];
    const int parityCode = fields[1];
    QString text;
    if (baudCode >= 1 && baudCode <= int(kRates.size()))
        text = QString::number(kRates[std::size_t(baudCode - 1)]);
    // Parity codes 0 and 1 both read as n and 2 reads as e. Any other code leaves the parity out.
    if (parityCode == 0 || parityCode == 1)
        text += QLatin1String(",n");
    else if (parityCode == 2)
        text += QLatin1String(",e");
    return text + QLatin1String(kDataAndStop);
}

std::optional<QByteArray> PortRecordFromSetting(const QString &setting)
{
    // Without a comma, indexOf gives -1 and left(-1) takes the whole text, so "9600" alone reads
    // as rate 9600 with parity code 1.
    const qsizetype comma = setting.indexOf(QLatin1Char(','));
    bool isNumber = false;
    int rate = setting.left(comma).toInt(&isNumber);
    if (!isNumber)
        rate = kUnreadableRate;
    int baudCode = 0;
    for (std::size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == rate)
            baudCode = int(i) + 1;
    }
    if (baudCode == 0)
        return std::nullopt;
    const QChar parity = comma >= 0 && comma + 1 < setting.size() ? setting.at(comma + 1) : QChar();
    // n writes code 0 and e writes 2. Any other or missing letter writes 1, which
    // PortSettingFromReply reads back as n.
    const int parityCode = parity == QLatin1Char('n') ? 0 : parity == QLatin1Char('e') ? 2 : 1;
    return EncodeFields(kSerialPortLayout, {baudCode, parityCode});
}

} // namespace doralix::parameters
