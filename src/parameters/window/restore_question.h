#pragma once
// The question a restore asks before it writes a folder that its manifest
// says came from another controller, or whose files changed since the
// backup: the parameter window's restore and the all restore ask it alike.

#include "parameters/core/backup_sequence.h"
#include "parameters/core/restore_guard.h"

class QWidget;

namespace doralix::parameters {

// The question for `guard`, in the current language: what is wrong, then
// whether to write anyway.
QString RestoreQuestion(const RestoreGuard &guard);

// True when the restore of `plan` may go on: a plan the restore refuses by
// itself, a folder without manifest or with nothing wrong, or the user
// answered Yes to the question (a warning in a "System Message" box).
bool ConfirmRestore(QWidget *parent, const RestorePlan &plan);

} // namespace doralix::parameters
