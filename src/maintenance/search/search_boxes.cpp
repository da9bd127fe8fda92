/*
 * Implements the box rules as pure functions on texts. NumberOr reads a number from a box and
 * falls back to a default. Plain rewrites a box as bare digits, and HoldInRange clamps a number to
 * 1..255 when the box is left. NormalisedForSearch produces the boxes RangeOf reads; RangeOf
 * itself converts with toInt and applies no further checks.
 */
#include "maintenance/search/search_boxes.h"

#include "link/device_link.h"
#include "shell/clock/number_text.h"

#include <algorithm>

namespace doralix::search {

namespace {

QString Plain(const QString &text, int fallback)
{
    // The box becomes the number NumberOr reads from it, or `fallback`, written as plain digits.
    return QString::number(NumberOr(text, fallback));
}

// A box's number held to 1..255; a text that is no number stays as it is.
void HoldInRange(QString &box)
{
    bool ok = false;
    const int value = box.trimmed().toInt(&ok);
    // Text that is not a number is left untouched, so the user can keep editing it.
    if (!ok)
        return;
    if (value > kHighestHostNumber)
        box = QString::number(kHighestHostNumber);
    else if (value <= 0)
        box = QStringLiteral("1");
}

} // namespace

QString TwoDigitId(const QString &text)
{
    const int id = NumberOr(text, 1);
    // The width of 2 is a minimum: "7" becomes "07", "123" stays "123", a negative number becomes
    // "01" and "0" becomes "00".
    return QStringLiteral("%1").arg(id < 0 ? 1 : id, 2, 10, QLatin1Char('0'));
}

NetworkSearchBoxes NormalisedForSearch(const NetworkSearchBoxes &boxes)
{
    NetworkSearchBoxes n = boxes;
    n.ip1 = Plain(boxes.ip1, kDefaultIp[0]);
    n.ip2 = Plain(boxes.ip2, kDefaultIp[1]);
    n.ip3 = Plain(boxes.ip3, kDefaultIp[2]);
    // Only the top is capped. For example, first "300" and last "120" become 255 and 255, because
    // last is lifted to first after its own cap.
    const int first = std::min(NumberOr(boxes.first, kDefaultIp[3]), kHighestHostNumber);
    const int last = std::max(std::min(NumberOr(boxes.last, kDefaultIp[4]), kHighestHostNumber), first);
    n.first = QString::number(first);
    n.last = QString::number(last);
    n.firstId = TwoDigitId(boxes.firstId);
    n.lastId = TwoDigitId(boxes.lastId);
    return n;
}

NetworkSearchRange RangeOf(const NetworkSearchBoxes &normalised)
{
    NetworkSearchRange range;
    range.prefix = normalised.ip1 + u'.' + normalised.ip2 + u'.' + normalised.ip3;
    range.first = normalised.first.toInt();
    range.last = normalised.last.toInt();
    // The port box is never normalised, so its fallback is applied here.
    range.port = quint16(NumberOr(normalised.port, kDefaultNetworkPort));
    range.firstId = normalised.firstId.toInt();
    range.lastId = normalised.lastId.toInt();
    return range;
}

void FirstValueEdited(QString &first, QString &last)
{
    first = Plain(first, kDefaultIp[3]);
    last = Plain(last, kDefaultIp[4]);
    // For example, first "120" and last "100" leave both boxes as "120".
    if (last.toInt() < first.toInt())
        last = first;
}

void FirstValueLeft(QString &first)
{
    HoldInRange(first);
}

void LastValueLeft(QString &first, QString &last)
{
    HoldInRange(last);
    first = Plain(first, kDefaultIp[3]);
    last = Plain(last, kDefaultIp[4]);
    // For example, first "50" and last "20" leave both boxes as "20"; the last box is the one
    // kept.
    if (last.toInt() < first.toInt())
        first = last;
}

} // namespace doralix::search
