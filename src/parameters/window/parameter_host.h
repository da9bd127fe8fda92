#pragma once
// What the tabs of the parameter window need from the window: the common
// frame of a command (disabled page control, status texts), the interactive
// flag with its outcome boxes, the group save memos and the reads of a
// read-all. TfrmParameter implements it.

#include "parameters/core/group_registry.h"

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

    // The common read frame around `steps`: every step's result goes to the
    // tab that shows it, its backup line to the System save memo, and, when
    // interactive, an "OK!" or "Error!" box after each step.
    virtual void RunReads(const QList<ReadStep> &steps) = 0;
    // The common write frame: sends `command` (echo: its first two letters);
    // a command that could not be built is refused without sending. Returns
    // whether it succeeded; announces the outcome when interactive.
    virtual bool RunWrite(const std::optional<QByteArray> &command) = 0;

    virtual void BeginCommand(bool writing) = 0;
    virtual void EndCommand() = 0;
    virtual bool Interactive() const = 0;
    // "OK!" or "Error!" in a "System Message" box (never under SilentMode).
    virtual void ShowOutcome(bool ok) = 0;

    // Connects an item's buttons to the window's item read and write.
    virtual void ConnectItemRow(const ItemRow &row) = 0;
    // The shared progress window.
    virtual TfrmProcess &ProgressWindow() = 0;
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

// A tab that shows the result of some reads.
class ReadDisplay
{
public:
    virtual ~ReadDisplay() = default;
    // Whether this tab shows reads of `kind` (and item `number`).
    virtual bool Shows(const ReadStep &step) const = 0;
    // Puts the result into the controls; true when the value could be shown.
    virtual bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) = 0;
};

} // namespace doralix::parameters
