#pragma once
// The read-back after a restore: every group whose lines were sent is read
// from the controller again and compared with the folder, so that a restore
// reports success only when the controller holds what was sent.

#include "parameters/core/backup_sequence.h"

namespace doralix::parameters {

// Reads back the groups of `plan` and puts the lines that did not take into
// `report->verification`; the restore then succeeds only when all took.
// Does nothing when the restore sent nothing or stopped early. The read-back
// is one SequenceRun with `watch`; when it stops, `report->stop` says why
// and no line is said not to have taken.
void VerifyRestore(const RestorePlan &plan, RestoreReport *report, const SequenceWatch &watch = {});

} // namespace doralix::parameters
