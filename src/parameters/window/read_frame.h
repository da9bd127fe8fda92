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
        m_allShown = m_window.FinishRead(step, accepted, reply) && m_allShown;
        m_window.EndCommand();
    }
    // Every step was read and shown (a chain that stopped early was not).
    bool AllShown(qsizetype steps) const { return m_allShown && m_reads == steps; }

private:
    TfrmParameter &m_window;
    qsizetype m_reads = 0;
    bool m_allShown = true;
};

} // namespace doralix::parameters
