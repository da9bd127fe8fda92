#pragma once
// The rules for what the search dialogs' boxes may hold: device IDs as two
// digits, and the network search's address boxes (the first three numbers of
// the address and the range of the fourth), port and ID range, both as they
// are typed and as a search reads them.

#include "maintenance/search/network_search.h"

#include <QString>

namespace doralix::search {

// A device ID box as probed: its number (1 when it is not one) as two digits.
QString TwoDigitId(const QString &text);

// The texts of the network search's boxes.
struct NetworkSearchBoxes
{
    QString ip1, ip2, ip3;   // the first three numbers of the address
    QString first, last;     // the range of the fourth number
    QString port;
    QString firstId, lastId;

    bool operator==(const NetworkSearchBoxes &) const = default;
};

inline constexpr int kDefaultIp[5] = {192, 168, 1, 101, 101};
inline constexpr int kHighestHostNumber = 255;

// The boxes as a search rewrites them when it starts: every address box a
// plain number (192, 168, 1, 101, 101 when it is not one; the first three are
// not limited), the range cut to 255 and never running backwards (the last
// value is raised to the first), the IDs as two digits. The port box is left
// as typed.
NetworkSearchBoxes NormalisedForSearch(const NetworkSearchBoxes &boxes);
// What a search with normalised boxes scans: the port is 5001 when its box
// holds no number.
NetworkSearchRange RangeOf(const NetworkSearchBoxes &normalised);

// A key released in the first-value box: both range boxes become plain
// numbers (101 when not one) and the last value is raised to the first.
void FirstValueEdited(QString &first, QString &last);
// Leaving the first-value box: 256 or more becomes 255, 0 or less 1.
void FirstValueLeft(QString &first);
// Leaving the last-value box: the same limits, both range boxes become plain
// numbers and the first value is lowered to the last.
void LastValueLeft(QString &first, QString &last);

} // namespace doralix::search
