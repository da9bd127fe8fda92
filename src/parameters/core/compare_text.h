#pragma once
// How a comparison of a folder with the controller and a restore's read-back
// are worded, for the window (in the interface language) and doralix-cli (in
// English) alike: the caller passes the catalogue lookup.

#include "parameters/core/backup_compare.h"
#include "parameters/core/backup_sequence.h"
#include "shell/catalogue/text_id.h"

#include <QStringList>
#include <functional>

namespace doralix::parameters {

using TextLookup = std::function<QString(TextId)>;

// "System Process": the caption of the group's tab.
QString GroupName(const GroupDefinition &entry, const TextLookup &text);
// "01.txt System Process": the group's file and its tab.
QString GroupTitle(const GroupDefinition &entry, const TextLookup &text);

// Group by group: a title line with the group's state, then for each line
// that disagrees "- " + the folder's line and "+ " + the controller's,
// a line on one side only or not read marked as such.
QStringList ComparisonLines(const FolderComparison &comparison, const TextLookup &text);
// "Lines that differ: 3 (groups: 2)." (and the lines not read), or that there are none.
QString ComparisonSummary(const FolderComparison &comparison, const TextLookup &text);

// One line per line that did not take: file, the folder's line, what the
// controller holds instead (or that it could not be read back).
QStringList NotTakenLines(const RestoreVerification &verification, const TextLookup &text);

// "The controller stopped answering at command `silentFrom`: ...".
QString ControllerLostText(const QByteArray &silentFrom, const TextLookup &text);
// Why a backup or a restore stopped early ("The controller stopped
// answering at command AF11: ...", "Backup cancelled: ...", "Restore
// cancelled after 12 of 340 lines: ..."); empty when it did not.
QString StopText(const BackupReport &report, const TextLookup &text);
QString StopText(const RestoreReport &report, const TextLookup &text);

} // namespace doralix::parameters
