#pragma once
// The window's side of a run of reads: each result shown by its tab, each
// backup line collected in its group's save memo, one busy frame per read.

#include "link/command_sender.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/failure_text.h"

namespace doralix::parameters {

// Tells whether every read of the run was shown.
class TfrmParameter::ReadFrame : public ReadObserver
{
public:
    explicit ReadFrame(TfrmParameter &window) : m_window(window) {}
    void BeforeRead(const ReadStep &) override { m_window.BeginCommand(false); }
    void ReadFailed(const ReadStep &step, TransactionResult result) override
    {
        if (!m_failure)
            m_failure = FailureOf(step.command, result);
    }
    void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) override
    {
        ++m_reads;
        const bool shown = m_window.FinishRead(step, accepted, reply);
        // A good reply the tab could not show is a failure of its own.
        if (!shown && accepted && !m_failure)
            m_failure = FailureOf(step.command, kGoodReply);
        m_allShown = shown && m_allShown;
        if (step.keepsLine)
            ++m_lineReads;
        if (shown && accepted && step.keepsLine)
            ++m_linesShown;
        m_window.EndCommand();
    }
    // Every step was read and shown (a chain that stopped early was not).
    bool AllShown(qsizetype steps) const { return m_allShown && m_reads == steps; }
    // Reads whose reply was shown and kept as a backup line.
    int LinesShown() const { return m_linesShown; }
    // Reads sent whose reply would be a backup line.
    int LineReads() const { return m_lineReads; }
    // What failed first and why; empty when nothing did.
    QString FailureDetail() const { return m_failure ? FailureLine(*m_failure) : QString(); }

private:
    TfrmParameter &m_window;
    qsizetype m_reads = 0;
    bool m_allShown = true;
    int m_linesShown = 0;
    int m_lineReads = 0;
    std::optional<CommandFailure> m_failure;
};

} // namespace doralix::parameters
