/*
 * Parses the arguments of the backup and restore verbs, runs their card step and prints the
 * per-phase summary both verbs share. ParseAllBackupArguments fills an AllBackupOptions and makes
 * its paths absolute. BackupCardFile and RestoreCardFile run the maintenance card operation under
 * a progress meter and print its count. PrintDetails and PrintRunSummary write a phase's problems
 * to the error stream and each phase line to the output, noting failed phases for --json.
 */
#include "cli/verbs/all_backup_cards.h"

#include "cards/records/card_wire.h"
#include "cli/json_output.h"
#include "cli/transfer_meter.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/settings/setting_names.h"

#include <QDir>

namespace doralix::cli {

bool ParseAllBackupArguments(const QStringList &args, bool restore, AllBackupOptions &o, QTextStream &err)
{
    const QString verb = restore ? QStringLiteral("restore") : QStringLiteral("backup");
    bool rangeGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A missing value and one that does not parse are both rejected: --from abc leaves ok
        // false.
        const bool hasValue = i + 1 < args.size();
        if (a == u"--cards") {
            if (!hasValue) {
                err << verb << ": --cards needs a file name\n";
                return false;
            }
            o.cardFile = args[++i];
        } else if (!restore && (a == u"--from" || a == u"--to")) {
            bool ok = false;
            const int value = hasValue ? args[++i].toInt(&ok) : 0;
            if (!ok) {
                err << verb << ": " << a << " needs a number\n";
                return false;
            }
            (a == u"--from" ? o.first : o.last) = value;
            rangeGiven = true;
        } else if (restore && a == u"--no-verify") {
            o.verify = false;
        } else if (restore && a == u"--force") {
            o.force = true;
        } else if (!a.startsWith(u"--") && o.folder.isEmpty()) {
            o.folder = a;
        } else {
            err << verb << ": unexpected argument \"" << a << "\"\n";
            return false;
        }
    }
    if (o.folder.isEmpty()) {
        err << verb << ": DIR is required\n";
        return false;
    }
    if (rangeGiven && o.cardFile.isEmpty()) {
        err << verb << ": --from and --to need --cards FILE\n";
        return false;
    }
    // The range is checked even without --cards, using the defaults 1..9999; --from 10 --to 5
    // fails here.
    if (o.first < cards::kFirstCardNo || o.last > cards::kMaxCards || o.first > o.last) {
        err << verb << ": the range " << o.first << ".." << o.last << " is empty or outside " << cards::kFirstCardNo
            << ".." << cards::kMaxCards << " (--from N --to M with N <= M)\n";
        return false;
    }
    // Both paths are made absolute against the current directory at parse time.
    o.folder = QDir(o.folder).absolutePath();
    if (!o.cardFile.isEmpty())
        o.cardFile = QDir::current().absoluteFilePath(o.cardFile);
    return true;
}

maintenance::CardBackupOutcome BackupCardFile(const AllBackupOptions &o, Context &ctx)
{
    // Flushed so that messages already written appear before the meter's line on the same stream.
    ctx.err.flush();
    maintenance::CardBackupOutcome outcome;
    {
        // The block limits the meter's life: its destructor clears the line before the count is
        // printed.
        ProgressMeter meter(QStringLiteral("cards"), qint64(o.last) - o.first + 1);
        MeterMonitor monitor(meter);
        outcome = maintenance::BackupCards(o.cardFile, o.first, o.last, monitor);
    }
    ctx.out << "cards found: " << outcome.read.cardsFound << "\n";
    return outcome;
}

maintenance::CardRestoreOutcome RestoreCardFile(const AllBackupOptions &o, Context &ctx)
{
    ctx.err.flush();
    maintenance::CardRestoreOutcome outcome;
    {
        // The size of a restore is unknown beforehand, so the total starts at 0 and grows with
        // each Update.
        ProgressMeter meter(QStringLiteral("cards"), 0);
        MeterMonitor monitor(meter);
        outcome = maintenance::RestoreCards(o.cardFile, monitor);
    }
    ctx.out << "cards written: " << outcome.send.linesSent << "\n";
    return outcome;
}

void UseStoredLanguage()
{
    SetLanguageIndex(NormalisedLanguageIndex(OpenSettingsStore()->value(setting::kLanguageIndex).toInt()));
}

maintenance::PhaseSummary PrintDetails(maintenance::PhaseSummary phase, Context &ctx)
{
    for (const QString &detail : phase.details)
        ctx.err << "  " << detail << "\n";
    // Returned so that a caller can print the details and append the phase in one expression.
    return phase;
}

void PrintRunSummary(const maintenance::RunSummary &summary, Context &ctx)
{
    for (const maintenance::PhaseSummary &phase : summary.phases) {
        ctx.out << phase.line << "\n";
        // Every failed phase is noted, but with --json only the first reason is kept.
        if (!phase.ok)
            NoteFailure(ctx, phase.line);
    }
}

} // namespace doralix::cli
