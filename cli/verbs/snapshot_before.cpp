/*
 * Takes the snapshot before a verb changes the controller and decides whether the verb may go on.
 * SnapshotBefore installs stop-signal handling that sets a local flag. SnapshotMeter reads that
 * flag by reference as its cancel request, while showing one progress meter per snapshot phase.
 * The meter is destroyed before the outcome is reported.
 */
#include "cli/verbs/snapshot_before.h"

#include "cli/json_output.h"
#include "cli/progress_meter.h"
#include "maintenance/snapshots/take_snapshot.h"
#include "platform/stop_signals.h"

#include <QDir>
#include <optional>

namespace doralix::cli {

namespace {

// The snapshot's progress on a meter per phase; Ctrl+C cancels it.
class SnapshotMeter : public snapshots::SnapshotMonitor
{
public:
    // Holds a reference to the caller's flag, so it must not outlive that flag.
    explicit SnapshotMeter(const bool &stopRequested) : m_stopRequested(stopRequested) {}
    void PhaseStarted(snapshots::SnapshotPhase phase, int steps) override
    {
        // The old phase's meter is destroyed before the new one is built, and the count restarts
        // at zero for each phase.
        m_meter.reset();
        m_done = 0;
        m_meter.emplace(phase == snapshots::SnapshotPhase::Cards ? QStringLiteral("snapshot cards")
                                                                : QStringLiteral("snapshot parameter reads"),
                        steps);
    }
    void Progress(int position, const QString &line) override
    {
        if (m_meter)
            m_meter->Update(++m_done);
        // Progress is also passed on to the base class.
        TransferMonitor::Progress(position, line);
    }
    bool CancelRequested() const override { return m_stopRequested; }

private:
    const bool &m_stopRequested;
    std::optional<ProgressMeter> m_meter;
    qint64 m_done = 0;
};

} // namespace

bool TakeNoSnapshotOption(QStringList &args)
{
    // Every copy is removed, so an option given twice still returns true and leaves none behind.
    return args.removeAll(QLatin1String(kNoSnapshotOption)) > 0;
}

bool SnapshotBefore(snapshots::SnapshotReason reason, bool skip, Context &ctx, QString *folder)
{
    if (skip)
        return true;
    bool stopRequested = false;
    StopSignals stopSignals;
    // The stop-signals object is the connection's context, so the lambda is disconnected when it
    // is destroyed at the end of this function, before the flag it sets goes away.
    QObject::connect(&stopSignals, &StopSignals::StopRequested, &stopSignals, [&] { stopRequested = true; });
    stopSignals.Install();
    ctx.err.flush();
    snapshots::SnapshotOutcome outcome;
    {
        // The meter lives only while TakeSnapshot runs; its scope closes before anything is
        // reported.
        SnapshotMeter meter(stopRequested);
        snapshots::SnapshotRequest request;
        request.reason = reason;
        outcome = snapshots::TakeSnapshot(request, meter);
    }
    // Cancellation is checked first, so a stopped snapshot prints no path and refuses the verb.
    if (outcome.cancelled) {
        ReportFailure(ctx, QStringLiteral("snapshot: stopped; nothing was changed"));
        return false;
    }
    if (!outcome.folder.isEmpty())
        ctx.out << "snapshot: " << QDir::toNativeSeparators(outcome.folder) << "\n";
    // folder is filled even when the snapshot is incomplete, and stays empty when no folder was
    // made.
    if (folder)
        *folder = QDir::toNativeSeparators(outcome.folder);
    if (outcome.Complete())
        return true;
    ReportFailure(ctx,
                  QStringLiteral("snapshot: incomplete; nothing was changed (%1 goes on without one)")
                      .arg(QLatin1String(kNoSnapshotOption)),
                  true);
    for (const QString &problem : outcome.Problems())
        ctx.err << "  " << problem << "\n";
    return false;
}

} // namespace doralix::cli
