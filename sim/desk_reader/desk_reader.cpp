/*
 * Answers the desk-reader requests of one family, whose probe and poll texts are the family letter
 * plus a fixed suffix: "A00B" and "A00F" for family A. Receive feeds bytes to the scanner and
 * sends each complete request text to Answer, whose replies go out as auxiliary frames. Presented
 * cards wait in a queue, and each poll takes one.
 */
#include "sim/desk_reader/desk_reader.h"

#include "sim/cards/card_store.h"

namespace doralix::sim {

namespace {
constexpr char kProbeSuffix[] = "00B";
constexpr char kPollSuffix[] = "00F";
} // namespace

// Passing through ParseFamily accepts lower case and turns any other letter into 'A'.
DeskReader::DeskReader(char family) : m_family(ParseFamily(QString(QChar::fromLatin1(family))).value_or('A')) {}

std::optional<char> DeskReader::ParseFamily(const QString &text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper.size() == 1 && QByteArrayView(kFamilies).contains(upper[0].toLatin1()))
        return upper[0].toLatin1();
    return std::nullopt;
}

QByteArray DeskReader::ProbeText() const { return m_family + QByteArray(kProbeSuffix); }

QByteArray DeskReader::PollText() const { return m_family + QByteArray(kPollSuffix); }

bool DeskReader::PresentCard(const QByteArray &cardId)
{
    const std::optional<quint64> id = ParseCardId(cardId.trimmed());
    if (!id)
        return false;
    m_waiting.append(CardIdText(*id));
    return true;
}

std::optional<QByteArray> DeskReader::Answer(const QByteArray &requestText)
{
    if (requestText == ProbeText()) {
        ++m_probes;
        return requestText + kDefaultIdentity;
    }
    if (requestText == PollText()) {
        ++m_polls;
        // With nothing waiting, the poll is echoed bare; otherwise the oldest card's 16 characters
        // follow the echo.
        return m_waiting.isEmpty() ? requestText : requestText + m_waiting.takeFirst();
    }
    return std::nullopt;
}

QByteArray DeskReader::Receive(const QByteArray &bytes)
{
    QByteArray replies;
    QByteArray text;
    for (char c : bytes) {
        if (!m_scanner.Feed(c, text))
            continue;
        if (const std::optional<QByteArray> reply = Answer(text))
            replies += EncodeAuxReply(*reply);
    }
    return replies;
}

} // namespace doralix::sim
