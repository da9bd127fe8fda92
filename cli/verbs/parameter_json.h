#pragma once
// The --json documents of the parameter verbs: a backup folder compared with
// the controller (diff), and what a backup or a restore did, with the card
// phase and the run summary of an all backup or all restore. Lines are
// strings as the backup files hold them; counts are numbers.

#include "maintenance/all_backup/card_backup.h"
#include "maintenance/all_backup/run_summary.h"
#include "parameters/core/backup_compare.h"
#include "parameters/core/backup_sequence.h"

#include <QJsonObject>

namespace doralix::cli {

QJsonObject FolderDiffDocument(const parameters::FolderComparison &comparison);

// `cards` and `summary` are given for an all backup (--cards) only.
QJsonObject BackupDocument(const parameters::BackupReport &report, int commands,
                           const maintenance::CardBackupOutcome *cards, const maintenance::RunSummary *summary);

// `snapshot` is the folder of the snapshot taken before, if one was;
// `cards` and `summary` are given for an all restore (--cards) only.
QJsonObject RestoreDocument(const parameters::RestorePlan &plan, const parameters::RestoreReport &report,
                            const QString &snapshot, const maintenance::CardRestoreOutcome *cards,
                            const maintenance::RunSummary *summary);

} // namespace doralix::cli
