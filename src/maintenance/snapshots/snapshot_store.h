#pragma once
// Where snapshots live and how many are kept. Every snapshot is a folder
// below the snapshots folder named after the moment it was taken and the
// action it was taken for ("2024-05-01_134501_delete-all-cards"); a second
// one within the same second gets a number ("..._restore_2"). Only folders
// named that way count as snapshots: retention never touches anything else.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace doralix::snapshots {

// The actions a snapshot goes before.
enum class SnapshotReason { Restore, AllRestore, DeleteAllCards, CardWriteDeleteAll, Initialise };

// The reason's part of a folder name ("all-restore").
QString ReasonName(SnapshotReason reason);
// Whether the action changes cards, so that its snapshot holds them too
// (every snapshot holds the parameters).
bool ReasonChangesCards(SnapshotReason reason);

inline constexpr int kDefaultSnapshotsKept = 10;
inline constexpr int kMinSnapshotsKept = 1;
inline constexpr int kMaxSnapshotsKept = 999;

// The stored switch ("SnapshotsEnabled", on unless stored as off) and count
// ("SnapshotsKept", kDefaultSnapshotsKept unless a number within
// kMinSnapshotsKept..kMaxSnapshotsKept is stored).
bool SnapshotsEnabled();
void SetSnapshotsEnabled(bool enabled);
int SnapshotsKept();
void SetSnapshotsKept(int count);

// <user data folder>/snapshots.
QString SnapshotsRoot();

// A snapshot folder's name, as far as it tells when the snapshot was taken.
struct SnapshotName
{
    QDateTime taken;
    SnapshotReason reason = SnapshotReason::Restore;
    int sequence = 1; // 2, 3, ... for later snapshots of the same second
};

// The name of a snapshot folder, or nothing for any other name.
std::optional<SnapshotName> ParseSnapshotName(const QString &folderName);
QString SnapshotFolderName(const SnapshotName &name);

// Creates a new, empty snapshot folder below `root` (made with its parents)
// for `reason` taken at `now`; its full path, or empty when it cannot be created.
QString CreateSnapshotFolder(const QString &root, SnapshotReason reason, const QDateTime &now);

// The snapshot folders below `root` (full paths), oldest first.
QStringList ListSnapshots(const QString &root);

// Removes the oldest snapshots below `root` so that at most `kept` remain;
// returns the folders removed. Other folders and files are left alone.
QStringList RemoveOldSnapshots(const QString &root, int kept);

} // namespace doralix::snapshots
