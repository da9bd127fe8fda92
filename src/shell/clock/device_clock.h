#pragma once
// The controller's clock: reading it (QB or AB depending on the firmware),
// setting it from the PC's time, and the date/time text shown for both
// clocks. Talks to the controller only through the link; no widgets.

#include "link/protocol_waits.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace doralix {

// "2015/11/26   14:05:09": the layout of both clock panels.
QString FormatClock(const QDateTime &time);

// The display text of a clock reply: 14 digits yyyymmddhhnnss, surrounding
// blanks removed. A shorter reply gives as much of the layout as it fills.
QString FormatDeviceClock(const QByteArray &replyData);

// True when the firmware version text names a controller that reads its
// clock with QB ("V6" or "QX840", any case).
bool UsesQbClockRead(const QString &versionText);

// The clock read's command letters for a firmware version text.
QByteArray ClockReadCommand(const QString &versionText);

// The request text that sets the clock of controller `deviceId` to `time`.
QByteArray SetClockRequest(const QByteArray &deviceId, const QDateTime &time);

// Reads the clock of the controller at the link's current address: up to 30
// exchanges without pauses, the version text asked again before each (it
// can change while events run). Returns the display text of the first good
// reply, or nothing when every attempt failed. `stop` (optional) ends the
// attempts early when it returns true.
std::optional<QString> ReadClockExchanges(const std::function<QString()> &versionText,
                                          const std::function<bool()> &stop = {});

// The clock read of the window's Get button and of every identification:
// ReadClockExchanges, and when every attempt failed the controller is taken
// as lost and the link is closed.
std::optional<QString> ReadClockOrDropLink(const std::function<QString()> &versionText,
                                           const std::function<bool()> &stop = {});

// Sets the controller's clock: 30 sends one after another, each built from
// `now()` at the moment it is sent and retried up to 5 times until a good
// reply. Returns how many sends were accepted.
int SendClockSettings(const std::function<QDateTime()> &now, const std::function<bool()> &stop = {});

} // namespace doralix
