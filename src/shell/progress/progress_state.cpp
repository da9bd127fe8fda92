/*
 * Keeps one process-wide ProgressState, created on first use. BeginProgress fills it for a new
 * operation, and EndProgress marks that nothing is tracked.
 */
#include "shell/progress/progress_state.h"

namespace doralix {

ProgressState &SharedProgress()
{
    static ProgressState state;
    return state;
}

void BeginProgress(const QString &caption, const QString &text, int position, int maximum)
{
    ProgressState &p = SharedProgress();
    p.ProgressCaption = caption;
    p.ProgressText = text;
    p.ProgressPosition = position;
    p.ProgressMax = maximum;
    p.CancelRequested = false;
}

void EndProgress()
{
    SharedProgress().ProgressMax = 0;
}

} // namespace doralix
