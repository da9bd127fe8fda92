// A full parameter backup and a full restore of a virtual controller whose
// every record holds a valid value other than its factory value, run as
// doralix-cli runs them (the backup and restore sequences over the group
// registry, so every group in the registry takes part):
//  - over TCP loopback, beside the bare round-trip rate of a peer that
//    answers at once, measured in the same run;
//  - with the virtual controller emulating a 19 200 baud line, beside the
//    wire time of the bytes exchanged.
// Prints figures only; it judges nothing. The slow line covers the groups
// in file order until a few seconds of line time are spent (--full: all).
//
//   bench_backup           all figures, slow line limited
//   bench_backup --full    the slow line covers every group as well

#include "link/device_link.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/groups/group_registry.h"
#include "sim/controller_state.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "support/bench_support.h"
#include "support/filled_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

using namespace doralix;
using namespace doralix::parameters;

namespace {

constexpr int kBareExchanges = 1000;
constexpr int kLoopbackRepeats = 5;
constexpr int kSlowBaud = 19200;
// Line time after which the slow line's backup takes no further group.
constexpr double kSlowBudgetSeconds = 3.0;
// The records whose values `group`'s backup lines hold.
using RecordRef = std::pair<const records::RecordShape *, int>;
QList<RecordRef> BackedUpRecords(const GroupDefinition &group)
{
    QList<RecordRef> refs;
    for (const ReadStep &step : group.ReadSteps()) {
        if (step.shape && step.keepsLine && step.lineGroup == group.group)
            refs.append({step.shape, step.number});
    }
    return refs;
}

struct RunFigures
{
    int backupExchanges = 0;
    int restoreExchanges = 0;
    double backupSeconds = 0;
    double savingSeconds = 0;     // of the backup, spent saving the group files
    double restoreSeconds = 0;
    qint64 wireBytes = 0;
    bool backupComplete = false;  // every group taken was read completely and saved
    bool restoreSucceeded = false;
    int restored = 0;             // records backed up that the restore put back as they were
    int backedUp = 0;
    QStringList files;            // the group files the run covered

    int Exchanges() const { return backupExchanges + restoreExchanges; }
    double Seconds() const { return backupSeconds + restoreSeconds; }
    double ExchangeSeconds() const { return Seconds() - savingSeconds; }
};

// Backs the controller up into `folder`, puts its parameters back to
// factory values and restores them from the folder. With a budget, the
// backup takes groups in file order only while its line time lies within
// it, and the restore sends the files of those groups only.
RunFigures BackupAndRestore(sim::VirtualController &controller, const QString &folder, double budgetSeconds = 0)
{
    const sim::ControllerState filled = controller.State();
    RunFigures run;
    QDir(folder).removeRecursively();
    QSet<const GroupDefinition *> covered;
    qint64 backupBytes = 0;
    run.backupComplete = true;
    {
        const bench::ExchangeMeter meter;
        const BackupReport report = RunBackup(folder, [&](const GroupDefinition &group) {
            if (budgetSeconds > 0 && bench::WireSeconds(meter.WireBytes(), kSlowBaud) >= budgetSeconds) {
                GroupBackupOutcome skipped;
                skipped.entry = &group;
                return skipped;
            }
            covered.insert(&group);
            // What BackupGroup does, with the saving timed apart from the reads.
            const GroupReadResult read = ReadGroup(group);
            QElapsedTimer saving;
            saving.start();
            const GroupBackupOutcome outcome = SaveGroupBackup(group, read, GroupFilePath(folder, group));
            run.savingSeconds += double(saving.nsecsElapsed()) / 1e9;
            run.backupComplete = run.backupComplete && outcome.Complete();
            return outcome;
        });
        run.backupSeconds = meter.Seconds();
        run.backupExchanges = meter.Exchanges();
        backupBytes = meter.WireBytes();
        run.backupComplete = run.backupComplete && report.folderUsable;
    }
    controller.State().ResetParameters();
    {
        const bench::ExchangeMeter meter;
        const RestoreReport report = RunRestore(folder, [&](const GroupDefinition &group, const QList<QByteArray> &commands) {
            GroupRestoreOutcome outcome;
            outcome.fileFound = true;
            if (covered.contains(&group))
                SendBackupLines(commands, &outcome);
            return outcome;
        });
        run.restoreSeconds = meter.Seconds();
        run.restoreExchanges = meter.Exchanges();
        run.wireBytes = backupBytes + meter.WireBytes();
        run.restoreSucceeded = report.Succeeded();
    }
    for (const GroupDefinition *group : ParameterGroups()) {
        if (!covered.contains(group))
            continue;
        run.files << QLatin1String(group->fileName);
        for (const auto &[shape, number] : BackedUpRecords(*group)) {
            ++run.backedUp;
            run.restored += controller.State().Record(*shape, number) == filled.Record(*shape, number) ? 1 : 0;
        }
    }
    // The next run starts from the filled controller whatever this one did.
    controller.State() = filled;
    return run;
}

void PrintHeader()
{
    std::printf("%-24s %9s %9s %9s %9s %9s %12s\n", "", "backup", "restore", "backup", "of which", "restore", "");
    std::printf("%-24s %9s %9s %9s %9s %9s %12s\n", "run", "exchanges", "exchanges", "seconds", "saving", "seconds",
                "exchanges/s");
}

void PrintRun(const char *name, const RunFigures &run)
{
    std::printf("%-24s %9d %9d %9.4f %9.4f %9.4f %12.0f\n", name, run.backupExchanges, run.restoreExchanges,
                run.backupSeconds, run.savingSeconds, run.restoreSeconds, run.Exchanges() / run.Seconds());
    std::printf("%-24s %s, %s, %d of %d records backed up came back as they were\n", "",
                run.backupComplete ? "backup complete" : "BACKUP INCOMPLETE",
                run.restoreSucceeded ? "restore succeeded" : "RESTORE FAILED", run.restored, run.backedUp);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool full = app.arguments().contains(QStringLiteral("--full"));

    const std::optional<bench::RoundTrips> bare = bench::BareTcpRoundTrips(kBareExchanges, kLoopbackRepeats);
    if (!bare) {
        std::fprintf(stderr, "the bare peer could not be reached on loopback\n");
        return 1;
    }

    sim::VirtualController controller;
    sim::SimServer server(controller);
    const test::FilledRecords fill = test::FillEveryRecord(controller.State());
    Link().SetCurrentDeviceId(controller.Address());
    if (!server.ListenTcp(QHostAddress::LocalHost, 0) || !bench::ConnectTcp(server.TcpPort())) {
        std::fprintf(stderr, "the virtual controller could not be reached on loopback\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backup"));

    QStringList files;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences)
            files << QLatin1String(group->fileName);
    }
    std::printf("Virtual controller: %d records filled with non-factory values (%d kept their factory value)\n",
                fill.filled, fill.kept);
    std::printf("Groups backed up and restored: %s\n", qPrintable(files.join(QLatin1String(", "))));

    std::printf("\nFull backup and restore over TCP loopback (best of %d)\n", kLoopbackRepeats);
    PrintHeader();
    RunFigures best = BackupAndRestore(controller, folder);
    for (int i = 1; i < kLoopbackRepeats; ++i) {
        const RunFigures again = BackupAndRestore(controller, folder);
        if (again.Seconds() < best.Seconds())
            best = again;
    }
    PrintRun("backup + restore", best);
    std::printf("%-24s %61.0f   (median round trip %.1f us, %d failures)\n", "baseline: bare peer", bare->perSecond,
                bare->medianUs, bare->failures);
    std::printf("%-24s %60.1f%%   (whole run; target: at least 80 %%)\n", "achieved / bare rate",
                best.Exchanges() / best.Seconds() / bare->perSecond * 100.0);
    std::printf("%-24s %60.1f%%   (exchanges only, without saving the files)\n", "",
                best.Exchanges() / best.ExchangeSeconds() / bare->perSecond * 100.0);

    sim::FaultOptions slowLine;
    slowLine.baudRate = kSlowBaud;
    server.SetFaults(slowLine);
    const RunFigures slow = BackupAndRestore(controller, folder, full ? 0 : kSlowBudgetSeconds);
    const double limit = bench::WireSeconds(slow.wireBytes, kSlowBaud);
    std::printf("\nBackup and restore with the virtual controller emulating a %d baud line (%s)\n", kSlowBaud,
                full ? "every group" : qPrintable(QStringLiteral("files %1; --full for all").arg(slow.files.join(QLatin1String(", ")))));
    PrintHeader();
    PrintRun("backup + restore", slow);
    std::printf("%-24s %lld wire bytes take %.2f s on the line; the run took %.2f s, %.1f%% over\n"
                "%-24s (target: within 5 %%; without saving the files: %.1f%% over)\n",
                "wire limit", slow.wireBytes, limit, slow.Seconds(), (slow.Seconds() / limit - 1.0) * 100.0, "",
                (slow.ExchangeSeconds() / limit - 1.0) * 100.0);
    Link().CloseLink();
    return 0;
}

