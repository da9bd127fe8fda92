#pragma once
// The card half of an all backup and an all restore: the card file of a
// backup is replaced only by a complete read, and the card file of a restore
// is sent line by line. The all-backup window and doralix-cli share these
// rules; the window reads and sends through its hidden card window.

#include "cards/core/card_file.h"
#include "cards/core/card_reading.h"
#include "cards/core/card_table.h"

#include <QString>

namespace doralix::cards {
class TransferMonitor;
}

namespace doralix::maintenance {

struct CardBackupOutcome
{
    QString file;
    cards::ReadOutcome read;
    int cardsSaved = 0;
    bool saved = false;           // the file now holds this backup's cards
    bool earlierFileKept = false; // a file of that name was there before and was left as it was
    QString fileError;            // why the file could not be written

    bool Complete() const { return saved; }
};

// Saves the cards of `read` as the backup's card file when it read the whole
// range (cards::ReadOutcome::Complete): a controller without cards gives an empty file, so the file never
// holds cards the controller no longer has. A read with numbers missing (or
// cancelled) leaves an earlier file as it was; a failed write does too.
CardBackupOutcome SaveCardBackup(const QString &file, const cards::ReadOutcome &read, const cards::CardTable &cards);
// Reads card numbers first..last and saves them (SaveCardBackup). The link must be open.
CardBackupOutcome BackupCards(const QString &file, int first, int last, cards::TransferMonitor &monitor);

struct CardRestoreOutcome
{
    QString file;
    bool fileFound = false;
    bool fileReadable = false;
    cards::FileSendOutcome send;

    bool Complete() const { return fileFound && fileReadable && send.Complete(); }
};

// Sends every good line of the card file to the controller
// (SendCardFileLines); a missing or unreadable file sends nothing.
CardRestoreOutcome RestoreCards(const QString &file, cards::TransferMonitor &monitor);

} // namespace doralix::maintenance
