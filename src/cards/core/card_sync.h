#pragma once
// Making the controller's cards over a number range equal to a file's (or
// the grid's) without ever emptying the controller: the cards only in the
// file or stored differently are written (high-speed batches), then the
// numbers the controller holds and the file does not are deleted one by one
// (HJ), then every number touched is read back. Writes come first and
// deletes last, so a sync that is cancelled or fails leaves the controller
// with every card it had plus what was written so far, and running it again
// finishes the job. A sync whose read of the controller was incomplete
// sends nothing: a number that could not be read is never taken as empty.
// The controller's cards outside the range are never touched.

#include "cards/core/card_compare.h"
#include "cards/core/card_enrolment.h"
#include "cards/core/card_writing.h"

#include <vector>

namespace doralix::cards {

class TransferMonitor;

struct SyncPlan
{
    CardComparison comparison;
    CardTable toWrite;            // the file's cards only in the file or different, ascending card number
    std::vector<bool> isNew;      // per row of toWrite: only in the file (added) rather than changed
    QList<int> toDelete;          // the numbers only in the controller, ascending
    // Numbers only in the controller that the single-card delete cannot
    // reach: it carries four digits, and a longer number must never be
    // taken for another card. Listed, never deleted; the sync stays incomplete.
    QList<int> cannotDelete;

    int ToAdd() const { return int(comparison.onlyInFile.size()); }
    int ToChange() const { return int(comparison.different.size()); }
    int ToDelete() const { return int(toDelete.size()); }
    // The read was complete: the plan may run.
    bool CanRun() const { return comparison.Complete(); }
    bool NothingToDo() const { return toWrite.IsEmpty() && toDelete.isEmpty() && cannotDelete.isEmpty(); }
};

SyncPlan PlanSync(const CardComparison &comparison);

// The write options a sync uses: high-speed batches (HP, every record
// carrying its own card number, so any set of cards goes 20 at a time),
// with the show texts (HQ) in `encoder`'s code page when `showText`.
WriteOptions SyncWriteOptions(bool showText, QStringEncoder *encoder);

struct SyncOutcome
{
    bool refused = false;         // the read was incomplete: nothing was sent
    int cannotDelete = 0;         // the plan's numbers beyond the single-card delete
    WriteOutcome write;
    int added = 0;                // cards written that were only in the file
    int changed = 0;              // cards written that were stored differently
    int deleted = 0;
    int deleteFailedCardNo = 0;   // the number whose HJ failed every attempt (0: none)
    TransactionResult deleteResult = kGoodReply;
    bool cancelled = false;
    // Read back after the run: numbers whose card is not what was sent (or
    // still there after its delete), and numbers that could not be read back.
    QList<int> notTaken;
    QList<int> notReadBack;
    // The controller stopped answering during the read-back: the numbers
    // after that are among notReadBack.
    bool controllerLost = false;

    // Everything planned was written, deleted and found so when read back.
    bool Complete() const
    {
        return !refused && !cancelled && cannotDelete == 0 && write.Complete() && deleteFailedCardNo == 0
               && notTaken.isEmpty()
               && notReadBack.isEmpty();
    }
};

// Runs `plan` (nothing when !plan.CanRun()). Progress positions count on
// from `firstPosition`; Cancel is noticed between cards. The link must be open.
SyncOutcome RunSync(const SyncPlan &plan, const WriteOptions &options, TransferMonitor &monitor, int firstPosition = 1);

// The progress positions RunSync may use beyond `firstPosition`.
int SyncProgressSteps(const SyncPlan &plan);

} // namespace doralix::cards
