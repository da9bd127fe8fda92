#pragma once
// What a long card operation tells the one who runs it (the card window shows
// it on the progress window and the status bar, the command line prints it)
// and how it learns that the user wants to stop.

#include <QString>

namespace doralix::cards {

// Deleting: every card (delete-all); DeletingCards: one card at a time.
enum class ProgressLabel { Reading, Writing, Deleting, DeletingCards };

class TransferMonitor
{
public:
    virtual ~TransferMonitor() = default;

    // The words in front of a progress line; English unless overridden.
    virtual QString Label(ProgressLabel label) const;
    // The operation moved on: the bar position and the progress line. Events
    // run here (the default lets them run once).
    virtual void Progress(int position, const QString &line);
    // A status line without bar movement (card file lines).
    virtual void Status(const QString &line);
    // The progress line of one card: the words of `label`, the card number
    // with at least `numberDigits` digits and the whole seconds elapsed. By
    // default ProgressLine's "Reading ... 0012 / 0003".
    virtual QString CardLine(ProgressLabel label, qint64 cardNo, int numberDigits, qint64 seconds,
                             int secondsDigits) const;
    // The status after card file line `position` of `count`; by default
    // "0003 / 0010".
    virtual QString FileLine(int position, int count) const;
    // The operation is about to send row `index` of the card table.
    virtual void RowStarted(int index) { (void)index; }
    // Polled between cards and, where the operation allows it, after failed attempts.
    virtual bool CancelRequested() const { return false; }
};

// Card file line numbers in status lines have at least this many digits.
inline constexpr int kFileLineDigits = 4;

// The full-width space that starts the card file's status lines.
inline constexpr char16_t kFullWidthSpace = u'\u3000';

// `value` in decimal with at least `digits` digits ("0012").
QString ZeroFilled(qint64 value, int digits);
// The line of one step of a card operation: `label`, a blank, `number` with
// at least `numberDigits` digits, " / ", `seconds` with at least
// `secondsDigits` digits ("Reading ... 0012 / 0003"). Built once per card,
// so in one piece.
QString ProgressLine(const QString &label, qint64 number, int numberDigits, qint64 seconds, int secondsDigits);

} // namespace doralix::cards
