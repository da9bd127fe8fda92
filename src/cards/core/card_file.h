#pragma once
// The card file on disk: loading its lines into a card table (the splitting
// rule and the defaults of a card file line), saving a card table safely
// (a temporary file that replaces the old one only when everything was
// written), and sending a file's lines straight to the controller.

#include "cards/core/card_table.h"
#include "cards/records/card_check.h"
#include "cards/records/card_presence_map.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::cards {

class TransferMonitor;

// The card file dialogs' filter and the file name they offer first.
inline constexpr char kCardFileFilter[] = "txt files(*.txt)";
inline constexpr char kDefaultCardFileName[] = "card.txt";
// A card file name chosen in a dialog: trimmed, and with ".txt" appended when
// "TXT" appears nowhere in its upper-case form (so "DATA" becomes
// "DATA.txt" while "TXTDATA/cards" stays as it is).
QString CardFileNameFromChoice(const QString &chosen);

// The lines of a card file (CR LF, LF or CR ends a line; a last line without
// an end counts too). nullopt when the file cannot be read.
std::optional<QStringList> ReadCardFileLines(const QString &path);

// Appends one row per line to `table` (an empty row for a line with fewer
// than two fields) and marks each card number in `map`. The monitor gets a
// status line "<full-width space>0001 / 0100" per line.
void AppendCardFileLines(const QStringList &lines, CardTable &table, CardPresenceMap &map, TransferMonitor *monitor = nullptr);

// Writes every row of `table` as a card file line, each ended by CR LF,
// through a temporary file that replaces `path` only when all of it was
// written. On failure `path` is untouched and `error` says why.
bool SaveCardFile(const QString &path, const CardTable &table, QString *error = nullptr, TransferMonitor *monitor = nullptr);

// The lines of a card file that give no card or a card that fails the check
// (CardFileLineProblems), as "Read from file" and doralix-cli take them;
// position = line number, from 1.
QList<BadCard> FindBadCardFileLines(const QStringList &lines, const CardCheckOptions &options = {});
// The lines that fail the check of a file sent straight to the controller
// (CardFileLineSendProblems).
QList<BadCard> FindBadSendLines(const QStringList &lines);

struct FileSendOutcome
{
    int linesSent = 0;      // lines the controller took
    int linesFailed = 0;    // good lines whose every attempt failed
    QList<int> failedLines; // their line numbers, from 1
    QList<BadCard> badLines; // lines that failed the check: never sent
    int linesSkipped = 0;   // badLines.size()
    bool cancelled = false;
    // The controller stopped answering: kUnansweredCardFileLines lines in a
    // row got no answer, from line `silentFromLine` (from 1) on, and the
    // lines after them were not sent.
    bool controllerLost = false;
    int silentFromLine = 0;
    int linesNotSent = 0;   // good lines after the stop

    bool Complete() const { return !cancelled && !controllerLost && linesFailed == 0 && badLines.isEmpty(); }
};

// Sends every line that passes CardFileLineSendProblems with HA (card number
// with at least four digits, the show text not sent); a bad line is never
// sent and a failing line does not stop the others, unless the controller
// stopped answering (controllerLost). Cancel is noticed before each line.
// Progress positions count on from 1.
FileSendOutcome SendCardFileLines(const QStringList &lines, TransferMonitor &monitor);

} // namespace doralix::cards
