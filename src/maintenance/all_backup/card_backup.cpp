/*
 * Decides what the card half of an all backup or restore did. BackupCards reads a range of card
 * numbers into a CardTable and hands it to SaveCardBackup, which writes the file only after a
 * complete read and records whether an earlier file was left in place. RestoreCards sends the
 * lines of an existing, readable file. Each step's result is stored in an outcome struct for the
 * summary to word.
 */
#include "maintenance/all_backup/card_backup.h"

#include "cards/core/transfer_monitor.h"
#include "platform/log_categories.h"

#include <QFileInfo>

namespace doralix::maintenance {

CardBackupOutcome SaveCardBackup(const QString &file, const cards::ReadOutcome &read, const cards::CardTable &cards)
{
    CardBackupOutcome outcome;
    outcome.file = file;
    outcome.read = read;
    // This is checked before anything is written, so earlierFileKept describes the file as it was
    // before this call.
    const bool existed = QFileInfo::exists(file);
    if (read.Complete()) {
        outcome.saved = cards::SaveCardFile(file, cards, &outcome.fileError);
        if (outcome.saved)
            outcome.cardsSaved = cards.Count();
    }
    outcome.earlierFileKept = existed && !outcome.saved;
    qCDebug(lcMaintenance) << "card backup" << file << (outcome.saved ? "saved with" : "not saved;") << outcome.cardsSaved
                           << "cards" << outcome.fileError << (outcome.earlierFileKept ? "(the earlier file is kept)" : "");
    return outcome;
}

CardBackupOutcome BackupCards(const QString &file, int first, int last, cards::TransferMonitor &monitor)
{
    qCDebug(lcMaintenance) << "card backup of" << first << "to" << last << "into" << file;
    cards::CardTable table;
    const cards::ReadOutcome read =
        cards::ReadCardRange(first, last, [&table](const cards::CardRecord &card, int) { table.Append(card); }, monitor);
    return SaveCardBackup(file, read, table);
}

CardRestoreOutcome RestoreCards(const QString &file, cards::TransferMonitor &monitor)
{
    CardRestoreOutcome outcome;
    outcome.file = file;
    outcome.fileFound = QFileInfo::exists(file);
    qCDebug(lcMaintenance) << "card restore from" << file << (outcome.fileFound ? "" : "- no such file");
    if (!outcome.fileFound)
        return outcome;
    const std::optional<QStringList> lines = cards::ReadCardFileLines(file);
    outcome.fileReadable = lines.has_value();
    if (lines)
        outcome.send = cards::SendCardFileLines(*lines, monitor);
    return outcome;
}

} // namespace doralix::maintenance
