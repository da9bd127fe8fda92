#pragma once
// What both searches ask a controller and which replies count as answers.
// Every probe request is a two-digit device ID and two letters, the reply
// data following their echo: the search probe (AU) is answered by two
// characters, the serial number (AS) and the version (DB) by eight or more.

#include <QByteArray>

namespace doralix::search {

// The echo of a probe request: the two-digit ID and the two letters.
inline constexpr int kProbeSkip = 4;

// Device ID `id` as a probe carries it: two digits ("01").
inline QByteArray ProbeId(int id)
{
    return QByteArray::number(id).rightJustified(2, '0');
}

constexpr bool AnswersSearchProbe(int length) { return length == 2; }
// The length a serial-number or a version reply must reach.
constexpr bool AnswersWithDetails(int length) { return length >= 8; }

} // namespace doralix::search
