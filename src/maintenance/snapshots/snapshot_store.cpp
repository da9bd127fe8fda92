/*
 * Names, finds, creates and prunes snapshot folders, and reads and writes the two snapshot
 * settings. Folder names are built and parsed with one time format and the kReasonNames table, so
 * SnapshotFolderName and ParseSnapshotName must stay mirror images. CreateSnapshotFolder numbers
 * clashes within one second, ListSnapshots orders the parsed names by time and number, and
 * RemoveOldSnapshots deletes from the front of that order.
 */
#include "maintenance/snapshots/snapshot_store.h"

#include "platform/user_data_folder.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <utility>

namespace doralix::snapshots {

namespace {

// The words here must match the alternatives in NamePattern, or folders written with a new word
// would never parse back as snapshots.
constexpr std::array<std::pair<SnapshotReason, const char *>, 5> kReasonNames{{
    {SnapshotReason::Restore, "restore"},
    {SnapshotReason::AllRestore, "all-restore"},
    {SnapshotReason::DeleteAllCards, "delete-all-cards"},
    {SnapshotReason::CardWriteDeleteAll, "card-write-delete-all"},
    {SnapshotReason::Initialise, "initialise"},
}};

constexpr char kTimeFormat[] = "yyyy-MM-dd_hhmmss";
constexpr char kSnapshotsFolderName[] = "snapshots";

const QRegularExpression &NamePattern()
{
    // Group 3 accepts only 2 and up with no leading zero, so "_1" and "_02" do not match and each
    // sequence has exactly one spelling; a name without a suffix is sequence 1.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}_\\d{6})_(restore|all-restore|delete-all-cards|card-write-delete-all|initialise)"
        "(?:_([2-9]|[1-9]\\d+))?$"));
    return pattern;
}

} // namespace

QString ReasonName(SnapshotReason reason)
{
    for (const auto &[value, name] : kReasonNames)
        if (value == reason)
            return QLatin1String(name);
    return {};
}

bool ReasonChangesCards(SnapshotReason reason)
{
    return reason == SnapshotReason::AllRestore || reason == SnapshotReason::DeleteAllCards
           || reason == SnapshotReason::CardWriteDeleteAll;
}

bool SnapshotsEnabled()
{
    const QString stored = ReadSetting(setting::kSnapshotsEnabled).trimmed();
    // Only "0" or "false" (any case, spaces trimmed) switch snapshots off; every other stored text
    // leaves them on.
    return stored != u"0" && stored.compare(u"false", Qt::CaseInsensitive) != 0;
}

void SetSnapshotsEnabled(bool enabled) { WriteSetting(setting::kSnapshotsEnabled, enabled ? QStringLiteral("1") : QStringLiteral("0")); }

int SnapshotsKept()
{
    bool ok = false;
    const int stored = ReadSetting(setting::kSnapshotsKept).trimmed().toInt(&ok);
    // A stored value that is not a number or lies outside 1..999 reads as 10, so "0" and "1000"
    // both give 10.
    return ok && stored >= kMinSnapshotsKept && stored <= kMaxSnapshotsKept ? stored : kDefaultSnapshotsKept;
}

void SetSnapshotsKept(int count)
{
    // Clamping stores 0 as 1 and 5000 as 999, so SnapshotsKept reads back the clamped number
    // instead of falling back to the default.
    WriteSetting(setting::kSnapshotsKept, QString::number(std::clamp(count, kMinSnapshotsKept, kMaxSnapshotsKept)));
}

QString SnapshotsRoot() { return UserDataFolder() + u'/' + QLatin1String(kSnapshotsFolderName); }

std::optional<SnapshotName> ParseSnapshotName(const QString &folderName)
{
    const QRegularExpressionMatch match = NamePattern().match(folderName);
    if (!match.hasMatch())
        return std::nullopt;
    SnapshotName name;
    // The pattern only checks digit counts; fromString rejects impossible dates such as month 13,
    // and such folders then do not count as snapshots.
    name.taken = QDateTime::fromString(match.captured(1), QLatin1String(kTimeFormat));
    if (!name.taken.isValid())
        return std::nullopt;
    // The pattern lets group 2 be only one of these five words, so a reason is set for every name
    // that gets this far.
    for (const auto &[value, text] : kReasonNames)
        if (match.captured(2) == QLatin1String(text))
            name.reason = value;
    if (match.hasCaptured(3))
        name.sequence = match.captured(3).toInt();
    return name;
}

QString SnapshotFolderName(const SnapshotName &name)
{
    QString text = name.taken.toString(QLatin1String(kTimeFormat)) + u'_' + ReasonName(name.reason);
    if (name.sequence > 1)
        text += u'_' + QString::number(name.sequence);
    return text;
}

QString CreateSnapshotFolder(const QString &root, SnapshotReason reason, const QDateTime &now)
{
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    // Within one second, whatever the reason, every snapshot gets the next
    // number, so that names order snapshots as they were taken.
    SnapshotName name{now, reason, 1};
    // Milliseconds are dropped so the time compares equal with times parsed back from folder
    // names, which hold whole seconds.
    name.taken.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    for (const QString &existing : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<SnapshotName> other = ParseSnapshotName(existing);
        // Example: with "..._134501_restore" and "..._134501_initialise_2" already present for the
        // same second, the new folder gets sequence 3.
        if (other && other->taken == name.taken)
            name.sequence = std::max(name.sequence, other->sequence + 1);
    }
    const QString folder = SnapshotFolderName(name);
    // mkdir fails when the folder exists: a snapshot never shares a folder.
    if (!dir.mkdir(folder))
        return {};
    return dir.filePath(folder);
}

QStringList ListSnapshots(const QString &root)
{
    QList<std::pair<SnapshotName, QString>> found;
    const QDir dir(root);
    // NoSymLinks keeps linked folders out of the list, so retention never deletes through a link.
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (const std::optional<SnapshotName> name = ParseSnapshotName(entry))
            found.append({*name, dir.filePath(entry)});
    }
    // Sorting by parsed time and sequence, not by folder name, puts "..._134501_restore" before
    // "..._134501_initialise_2", which text order would reverse.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return std::pair(a.first.taken, a.first.sequence) < std::pair(b.first.taken, b.first.sequence);
    });
    QStringList folders;
    for (const auto &[name, path] : found)
        folders.append(path);
    return folders;
}

QStringList RemoveOldSnapshots(const QString &root, int kept)
{
    const QStringList snapshots = ListSnapshots(root);
    QStringList removed;
    // The list is oldest first, so the loop removes from the front until `kept` remain; a `kept`
    // below 1 counts as 1, so the newest snapshot always stays. Example: 12 snapshots with kept 10
    // remove indexes 0 and 1. A folder that fails to be removed is just left out of the returned
    // list.
    for (qsizetype i = 0; i + std::max(kept, kMinSnapshotsKept) < snapshots.size(); ++i) {
        if (QDir(snapshots[i]).removeRecursively())
            removed.append(snapshots[i]);
    }
    return removed;
}

} // namespace doralix::snapshots
