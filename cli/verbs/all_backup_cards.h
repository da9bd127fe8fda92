#pragma once
// The card half of `backup DIR --cards FILE` and `restore DIR --cards FILE`,
// and the summary both print at the end: the rules of the all-backup window.

#include "cli/cli_context.h"
#include "maintenance/all_backup/run_summary.h"

namespace doralix::cli {

struct AllBackupOptions
{
    QString folder;
    QString cardFile; // empty: parameters only
    int first = 1;
    int last = 9999;
    bool verify = true; // a restore reads back what it sent (--no-verify: not)
    bool force = false; // restore: write even to another controller or from changed files
};

// DIR [--cards FILE] and, for a backup, [--from N] [--to M] (only with --cards);
// for a restore, [--no-verify] [--force].
bool ParseAllBackupArguments(const QStringList &args, bool restore, AllBackupOptions &options, QTextStream &err);

// Reads the card range into the card file, replaced only by a complete read;
// prints the number of cards found.
maintenance::CardBackupOutcome BackupCardFile(const AllBackupOptions &options, Context &ctx);
// Sends the card file's good lines; prints how many the controller took.
maintenance::CardRestoreOutcome RestoreCardFile(const AllBackupOptions &options, Context &ctx);

// Summaries are worded in the language the program last ran in.
void UseStoredLanguage();
// A phase's problems one per line on the error stream; returns the phase.
maintenance::PhaseSummary PrintDetails(maintenance::PhaseSummary phase, Context &ctx);
// One line per phase on the output; a failed phase's line is the failure's reason.
void PrintRunSummary(const maintenance::RunSummary &summary, Context &ctx);

} // namespace doralix::cli
