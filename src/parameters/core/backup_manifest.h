#pragma once
// The manifest of a backup folder: a small JSON document beside the group
// files that says when the backup was made, from which controller, by which
// program, and for each group file its SHA-256, its line count and whether
// this backup read and wrote it completely. A restore reads it back to see
// whether the folder came from the controller at hand and whether a file
// was changed since.

#include "parameters/core/controller_stamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace doralix::parameters {

struct BackupReport;

inline constexpr char kManifestFileName[] = "manifest.json";
// The layout of the document; a reader refuses any other.
inline constexpr int kManifestFormat = 1;

// One group file as the backup left it.
struct ManifestFile
{
    QString name;          // "01.txt"
    bool present = false;  // the file existed when the backup ended
    QByteArray sha256;     // lower-case hex of its bytes; empty when absent
    int lines = 0;         // its lines as a restore splits them
    bool complete = false; // every read of its group succeeded and this backup wrote it
    bool written = false;  // this backup wrote it (else it was kept from an earlier one)
};

struct BackupManifest
{
    int format = kManifestFormat;
    QDateTime created;
    ControllerStamp controller;
    QString programName;
    QString programVersion;
    QList<ManifestFile> files; // one per group file of the sequences, in file order
};

// What the file at `path` holds now, for a manifest entry (not complete,
// not written).
ManifestFile DescribeFile(const QString &path, const QString &name);
// The manifest of a backup that just ended: every group file of the report
// as it now lies in the report's folder.
BackupManifest DescribeBackup(const BackupReport &report, const ControllerStamp &controller,
                              const QDateTime &created = QDateTime::currentDateTime());

QByteArray ManifestJson(const BackupManifest &manifest);
// Writes `folder`/manifest.json, replacing an earlier one only once the new
// content is complete. False with the reason in `error`.
bool SaveManifest(const QString &folder, const BackupManifest &manifest, QString *error = nullptr);

struct LoadedManifest
{
    enum class State {
        Missing,   // the folder has no manifest
        Read,
        Malformed, // unreadable, no JSON, or not a manifest of this layout: `error` says why
    };
    State state = State::Missing;
    BackupManifest manifest;
    QString error;
};

// Parses a manifest document; `error` names the first thing wrong.
LoadedManifest ParseManifest(const QByteArray &json);
LoadedManifest LoadManifest(const QString &folder);

// A group file that no longer matches its manifest.
struct FileChange
{
    enum class Kind {
        Changed, // its bytes differ from those the manifest describes
        Missing, // the manifest describes it, but it is gone
        Added,   // it is there, but was not when the backup ended
    };
    QString name;
    Kind kind = Kind::Changed;
};

// The group files of `folder` whose presence or checksum differs from the
// manifest, in file order.
QList<FileChange> ChangedFiles(const QString &folder, const BackupManifest &manifest);

} // namespace doralix::parameters
