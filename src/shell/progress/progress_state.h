#pragma once
// The progress of the one long operation running now, published by the
// operation and shown by the progress window (or printed by the command
// line). Process-wide, used on the user-interface thread only.

#include <QString>

namespace doralix {

struct ProgressState
{
    QString ProgressCaption;   // the window title
    QString ProgressText;      // the line above the bar
    int ProgressPosition = 0;  // the bar's position
    int ProgressMax = 0;       // the bar's maximum; 0 = no operation tracked
    bool CancelRequested = false; // the user pressed Cancel; the operation clears it before it starts
};

// The shared progress values.
ProgressState &SharedProgress();

// Sets the values an operation starts with and clears CancelRequested.
void BeginProgress(const QString &caption, const QString &text, int position, int maximum);
// The operation has ended: nothing is tracked any more.
void EndProgress();

} // namespace doralix
