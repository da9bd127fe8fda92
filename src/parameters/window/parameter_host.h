#pragma once
// What the tabs of the parameter window need from the window: the one busy
// frame of a command (disabled page control, status texts, events pumped,
// everything enabled again whatever happens), the interactive flag with its
// outcome boxes, the reads and writes inside that frame, and the group
// read-alls and write-alls that the backup and restore sequences run.
// TfrmParameter implements it.

#include "parameters/core/backup_sequence.h"
#include "parameters/core/write_chains.h"
#include "shell/catalogue/text_id.h"

#include <QByteArray>
#include <optional>

namespace doralix {
class TfrmProcess;
}

namespace doralix::parameters {

struct ItemRow;

class ParameterHost
{
public:
    virtual ~ParameterHost() = default;

    // When a run of reads counts as a success.
    enum class ReadsSucceed {
        WhenAllShown,     // every read was answered and shown
        // At least one read whose reply is a backup line was shown: a list
        // holds a row for each record read, and records a controller does
        // not answer are simply not listed. A list whose count (read
        // without failure) was zero is read completely as well.
        WhenAnyLineShown,
        // Every read whose reply is a backup line was answered and shown;
        // reads that only fill a tab's lists do not decide the outcome.
        WhenEveryLineShown,
    };
    // The common read frame around `steps`: every step's result goes to the
    // tab that shows it and its backup line to its group's save memo; when
    // interactive, one "OK!" or "Error!" box for all of them. Returns
    // whether the reads succeeded by `rule`.
    virtual bool RunReads(const QList<ReadStep> &steps, ReadsSucceed rule) = 0;
    bool RunReads(const QList<ReadStep> &steps) { return RunReads(steps, ReadsSucceed::WhenAllShown); }
    // The common write frame: sends `command` (echo: its first two letters);
    // a command that could not be built is refused without sending. Returns
    // whether it succeeded; announces the outcome when interactive.
    virtual bool RunWrite(const std::optional<QByteArray> &command) = 0;
    // The same for chains of writes, each stopping at its first failure.
    virtual bool RunWriteChains(const QList<WriteChain> &chains) = 0;

    // The busy frame: nesting is allowed, the last End enables the window.
    virtual void BeginCommand(bool writing) = 0;
    virtual void EndCommand() = 0;
    virtual void EnterBusy() = 0;
    virtual void LeaveBusy() = 0;
    virtual void SetStatus(const QString &panel0, const QString &panel1) = 0;

    virtual bool Interactive() const = 0;
    virtual void SetInteractive(bool interactive) = 0;
    // "OK!" or "Error!" in a "System Message" box (never under SilentMode);
    // "Error!" with a warning icon and, on a line of its own, what failed
    // and why (`failureDetail`, when there is one).
    virtual void ShowOutcome(bool ok, const QString &failureDetail = QString()) = 0;
    // Any other text in a "System Message" box (never under SilentMode); a
    // text whose first line is "Error!" reports a failure, with a warning icon.
    virtual void ShowMessageText(const QString &text) = 0;

    // Browse mode (true) or edit mode of the list tabs, all at once.
    virtual void SetBrowseMode(bool browse) = 0;

    // A group's read-all and write-all, and the backup mode and
    // restore-success flags they report to.
    virtual GroupBackupOutcome RxAll(const GroupDefinition &group) = 0;
    virtual GroupRestoreOutcome TxAllLines(const GroupDefinition &group, const QList<QByteArray> &commands) = 0;
    virtual void SetBackupMode(bool backupMode) = 0;
    virtual bool RestoreSuccess() const = 0;
    virtual void SetRestoreSuccess(bool success) = 0;

    // Connects an item's buttons to the window's item read and write.
    virtual void ConnectItemRow(const ItemRow &row) = 0;
    // The shared progress window, centred on the parameter window's owner.
    virtual TfrmProcess &ProgressWindow() = 0;
    // Shows the progress window with Cancel for a sequence; its maximum is
    // the commands the sequence plans (ProgressWatch).
    virtual void StartSequenceProgress(TextId captionEntry, TextId textEntry) = 0;
    // Ties a SequenceRun to the progress window: Cancel stops it, and the
    // commands it plans are the bar's maximum.
    virtual SequenceWatch ProgressWatch() = 0;
    virtual void StopProgress() = 0;
};

// Sets the common frame up for the life of a handler.
class CommandFrame
{
public:
    CommandFrame(ParameterHost &host, bool writing) : m_host(host) { m_host.BeginCommand(writing); }
    ~CommandFrame() { m_host.EndCommand(); }
    CommandFrame(const CommandFrame &) = delete;
    CommandFrame &operator=(const CommandFrame &) = delete;

private:
    ParameterHost &m_host;
};

// The page control stays disabled for the life of an operation.
class BusyFrame
{
public:
    explicit BusyFrame(ParameterHost &host) : m_host(host) { m_host.EnterBusy(); }
    ~BusyFrame() { m_host.LeaveBusy(); }
    BusyFrame(const BusyFrame &) = delete;
    BusyFrame &operator=(const BusyFrame &) = delete;

private:
    ParameterHost &m_host;
};

// A tab that shows the result of some reads.
class ReadDisplay
{
public:
    virtual ~ReadDisplay() = default;
    // Whether this tab shows the reads of `step`'s record.
    virtual bool Shows(const ReadStep &step) const = 0;
    // Puts the result into the controls; true when the value could be shown.
    virtual bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) = 0;
};

} // namespace doralix::parameters
