#pragma once
// The window's side of a run of reads: each result shown by its tab, each
// backup line collected in its group's save memo, one busy frame per read.

#include "parameters/window/parameter_window.h"

namespace doralix::parameters {

// Tells whether every read of the run was shown.
class TfrmParameter::ReadFrame : public ReadObserver
{
public:
    explicit ReadFrame(TfrmParameter &window) : m_window(window) {}
    void BeforeRead(const ReadStep &) override { m_window.BeginCommand(false); }
    void AfterRead(const ReadStep &step, bool accepted, const QByteArray &reply) override
    {
        ++m_reads;
        const bool shown = m_window.FinishRead(step, accepted, reply);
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

private:
    TfrmParameter &m_window;
    qsizetype m_reads = 0;
    bool m_allShown = true;
    int m_linesShown = 0;
    int m_lineReads = 0;
};

} // namespace doralix::parameters
