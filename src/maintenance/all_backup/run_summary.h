#pragma once
// What an all backup or an all restore did, one summary per phase in the
// interface language: done, or what failed and which files were kept. The
// all-backup window shows it at the end of a run; doralix-cli prints it.

#include "maintenance/all_backup/card_backup.h"
#include "parameters/core/backup_sequence.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace doralix::maintenance {

struct PhaseSummary
{
    bool ok = false;
    QString line;        // "Parameter set: done. 10 files saved in /backup/."
    QStringList details; // the problems one by one, as the phase's own code words them
};

PhaseSummary SummariseParameterBackup(const parameters::BackupReport &report);
PhaseSummary SummariseCardBackup(const CardBackupOutcome &outcome);
PhaseSummary SummariseParameterRestore(const parameters::RestoreReport &report);
PhaseSummary SummariseCardRestore(const CardRestoreOutcome &outcome);

struct RunSummary
{
    QList<PhaseSummary> phases;

    bool Succeeded() const;
    // The phase lines, then the details after a blank line, at most
    // `detailLimit` of them and a count of the rest.
    QString Text(int detailLimit) const;
};

} // namespace doralix::maintenance
