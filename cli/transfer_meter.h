#pragma once
// A card operation's progress on a ProgressMeter: one Progress call per unit
// of work; events keep running for the link.

#include "cards/core/transfer_monitor.h"
#include "cli/progress_meter.h"

namespace doralix::cli {

class MeterMonitor : public cards::TransferMonitor
{
public:
    explicit MeterMonitor(ProgressMeter &meter) : m_meter(meter) {}
    void Progress(int position, const QString &line) override
    {
        m_meter.Update(m_done++);
        TransferMonitor::Progress(position, line);
    }

private:
    ProgressMeter &m_meter;
    qint64 m_done = 0;
};

} // namespace doralix::cli
