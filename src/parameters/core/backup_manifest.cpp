/*
 * Builds, writes, reads and checks the JSON manifest of a backup folder. DescribeFile hashes and
 * counts a group file as it lies on disk. DescribeBackup applies DescribeFile to every group of a
 * BackupReport and adds the report's saved and complete flags; ManifestJson and SaveManifest then
 * write the result as indented JSON. ParseManifest walks the document with FieldReader, whose
 * instances share one error string that keeps only the first missing or mistyped field.
 * ChangedFiles compares each sequence group file with its recorded entry to find files removed,
 * added or altered since.
 */
#include "parameters/core/backup_manifest.h"

#include "parameters/core/backup_files.h"
#include "parameters/core/backup_sequence.h"
#include "platform/program_version.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <climits>

namespace doralix::parameters {

namespace {

// SHA-256 is 32 bytes, written as two hex digits each.
constexpr int kSha256HexLength = 64;

QString ManifestPath(const QString &folder) { return WithTrailingSeparator(folder) + QLatin1String(kManifestFileName); }

// The file names of the groups the backup and the restore cover, in file order.
QStringList SequenceFileNames()
{
    QStringList names;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences)
            names << QLatin1String(group->fileName);
    }
    return names;
}

// The created time with its offset from UTC spelled out ("...+02:00").
QString IsoWithOffset(const QDateTime &time)
{
    // Fixing the time at its own offset makes ISODate spell the offset out. For example, a local
    // time two hours ahead of UTC ends in "+02:00".
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// Upper-case digits are refused, so a stored checksum compares byte for byte with the lower-case
// output of toHex. Empty text passes here; the length is checked by the caller.
bool IsLowerHex(const QString &text)
{
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// Takes typed values out of a JSON object and remembers the first one
// that is missing or of the wrong type.
class FieldReader
{
public:
    FieldReader(const QJsonObject &object, QString where, QString *error)
        : m_object(object), m_where(std::move(where)), m_error(error)
    {
    }

    // On a missing or mistyped key, Take returns an undefined value, so these accessors yield the
    // type's default.
    QString Text(const char *key) { return Take(key, QJsonValue::String, "a text").toString(); }
    bool Flag(const char *key) { return Take(key, QJsonValue::Bool, "true or false").toBool(); }
    QJsonObject Object(const char *key) { return Take(key, QJsonValue::Object, "an object").toObject(); }
    QJsonArray Array(const char *key) { return Take(key, QJsonValue::Array, "a list").toArray(); }
    // A whole number from `min` up.
    int Number(const char *key, int min)
    {
        const QJsonValue value = Take(key, QJsonValue::Double, "a number");
        const double number = value.toDouble();
        // The isDouble test skips the range check after a type failure. A fraction fails because
        // truncation changes it: 2.5 becomes 2, and 2.0 is not 2.5. A negative "lines" fails
        // against the minimum of 0.
        if (value.isDouble() && (number != double(qint64(number)) || number < min || number > INT_MAX))
            Fail(key, QStringLiteral("a whole number from %1").arg(min));
        return value.toInt();
    }
    void Fail(const char *key, const QString &expected)
    {
        // Only the first failure is recorded, so the field that went wrong first in reading order
        // names the problem. For example, the message reads "files[3].sha256: 64 lower-case
        // hexadecimal digits expected".
        if (m_error->isEmpty())
            *m_error = QStringLiteral("%1%2: %3 expected").arg(m_where, QLatin1String(key), expected);
    }

private:
    QJsonValue Take(const char *key, QJsonValue::Type type, const char *expected)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.type() != type) {
            Fail(key, QLatin1String(expected));
            return {};
        }
        return value;
    }

    QJsonObject m_object;
    QString m_where;
    QString *m_error;
};

// Every field is read even after a failure; the entry is used only while the shared error stays
// empty.
ManifestFile ReadFileEntry(const QJsonObject &object, int index, QString *error)
{
    FieldReader field(object, QStringLiteral("files[%1].").arg(index), error);
    ManifestFile file;
    file.name = field.Text("name");
    file.present = field.Flag("present");
    const QString sha256 = field.Text("sha256");
    file.lines = field.Number("lines", 0);
    file.complete = field.Flag("complete");
    file.written = field.Flag("written");
    // The name must be one of the sequence groups' file names.
    if (!SequenceFileNames().contains(file.name))
        field.Fail("name", QStringLiteral("the name of a backup file (01.txt ... 10.txt)"));
    // A present file needs exactly 64 lower-case hex digits, and an absent one needs an empty
    // text.
    const bool shaFits = file.present ? sha256.size() == kSha256HexLength && IsLowerHex(sha256) : sha256.isEmpty();
    if (!shaFits)
        field.Fail("sha256", file.present ? QStringLiteral("64 lower-case hexadecimal digits")
                                          : QStringLiteral("an empty text for a file that was not there"));
    file.sha256 = sha256.toLatin1();
    return file;
}

} // namespace

ManifestFile DescribeFile(const QString &path, const QString &name)
{
    ManifestFile file;
    file.name = name;
    QByteArray content;
    // Missing leaves the entry at its defaults: not present, no checksum and 0 lines.
    switch (ReadBackupFile(path, &content)) {
    case FileRead::Missing:
        break;
    case FileRead::Failed:
        // There, but unreadable: no checksum can match it.
        file.present = true;
        break;
    case FileRead::Read:
        file.present = true;
        // toHex gives lower-case digits, the form ParseManifest accepts.
        file.sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        // The lines are counted with SplitLines, so the count is in the same terms a restore uses.
        file.lines = int(SplitLines(content).size());
        break;
    }
    return file;
}

BackupManifest DescribeBackup(const BackupReport &report, const ControllerStamp &controller, const QDateTime &created)
{
    BackupManifest manifest;
    manifest.created = created;
    manifest.controller = controller;
    manifest.programName = ProgramName();
    manifest.programVersion = ProgramVersion();
    for (const GroupBackupOutcome &group : report.groups) {
        const QString name = QLatin1String(group.entry->fileName);
        // The entry is taken from disk after the group ran, so a group whose file was not
        // rewritten records the earlier file still there, with written false.
        ManifestFile file = DescribeFile(GroupFilePath(report.folder, *group.entry), name);
        file.written = group.saved;
        file.complete = group.Complete();
        manifest.files.append(file);
    }
    return manifest;
}

QByteArray ManifestJson(const BackupManifest &manifest)
{
    QJsonArray files;
    for (const ManifestFile &file : manifest.files) {
        // These keys must stay the same as the ones ParseManifest and ReadFileEntry read back.
        files.append(QJsonObject{{"name", file.name},
                                 {"present", file.present},
                                 {"sha256", QString::fromLatin1(file.sha256)},
                                 {"lines", file.lines},
                                 {"complete", file.complete},
                                 {"written", file.written}});
    }
    const ControllerStamp &controller = manifest.controller;
    const QJsonObject root{
        {"format", manifest.format},
        {"created", IsoWithOffset(manifest.created)},
        {"controller", QJsonObject{{"address", controller.address},
                                   {"serialNumber", controller.serialNumber},
                                   {"serialNumberRead", controller.serialNumberRead},
                                   {"version", controller.version},
                                   {"versionRead", controller.versionRead}}},
        {"program", QJsonObject{{"name", manifest.programName}, {"version", manifest.programVersion}}},
        {"files", files},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SaveManifest(const QString &folder, const BackupManifest &manifest, QString *error)
{
    QSaveFile file(ManifestPath(folder));
    // The && chain stops at the first failure, so commit is not reached. QSaveFile then discards
    // its unfinished file, and the earlier manifest stays.
    if (file.open(QIODevice::WriteOnly) && file.write(ManifestJson(manifest)) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

LoadedManifest ParseManifest(const QByteArray &json)
{
    LoadedManifest loaded;
    // Every early return reports Malformed; the state becomes Read only after every field has
    // passed.
    loaded.state = LoadedManifest::State::Malformed;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        loaded.error = QStringLiteral("not a JSON document (%1 at byte %2)")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return loaded;
    }
    if (!document.isObject()) {
        loaded.error = QStringLiteral("not a JSON object");
        return loaded;
    }
    QString error;
    FieldReader root(document.object(), QString(), &error);
    BackupManifest &manifest = loaded.manifest;
    manifest.format = root.Number("format", 0);
    // The format is checked before the other fields. The error.isEmpty() test keeps a missing or
    // mistyped format reported as such rather than as "format 0".
    if (error.isEmpty() && manifest.format != kManifestFormat) {
        loaded.error = QStringLiteral("format %1 is not known to this program (it reads format %2)")
                           .arg(manifest.format)
                           .arg(kManifestFormat);
        return loaded;
    }
    const QString created = root.Text("created");
    // A missing "created" gives empty text and an invalid time. The check below is skipped then,
    // so the type failure stays the reported one.
    manifest.created = QDateTime::fromString(created, Qt::ISODate);
    if (error.isEmpty() && !manifest.created.isValid())
        root.Fail("created", QStringLiteral("a date and time (ISO 8601)"));

    // A missing "controller" object gives an empty object, so its fields fail as well, but only
    // the first error is kept.
    FieldReader controller(root.Object("controller"), QStringLiteral("controller."), &error);
    manifest.controller.address = controller.Text("address");
    manifest.controller.serialNumber = controller.Text("serialNumber");
    manifest.controller.serialNumberRead = controller.Flag("serialNumberRead");
    manifest.controller.version = controller.Text("version");
    manifest.controller.versionRead = controller.Flag("versionRead");

    FieldReader program(root.Object("program"), QStringLiteral("program."), &error);
    manifest.programName = program.Text("name");
    manifest.programVersion = program.Text("version");

    const QJsonArray files = root.Array("files");
    QStringList names;
    // The loop ends at the first error, so later entries are never examined.
    for (qsizetype i = 0; i < files.size() && error.isEmpty(); ++i) {
        if (!files.at(i).isObject()) {
            error = QStringLiteral("files[%1]: an object expected").arg(i);
            break;
        }
        const ManifestFile file = ReadFileEntry(files.at(i).toObject(), int(i), &error);
        // Duplicates are checked only while no error is recorded, so an earlier fault in this
        // entry is not overwritten.
        if (error.isEmpty() && names.contains(file.name))
            error = QStringLiteral("files[%1].name: %2 is listed twice").arg(i).arg(file.name);
        names << file.name;
        manifest.files.append(file);
    }
    // The fields read so far stay in loaded.manifest, but the state remains Malformed.
    if (!error.isEmpty()) {
        loaded.error = error;
        return loaded;
    }
    loaded.state = LoadedManifest::State::Read;
    return loaded;
}

LoadedManifest LoadManifest(const QString &folder)
{
    QByteArray content;
    QString error;
    switch (ReadBackupFile(ManifestPath(folder), &content, &error)) {
    case FileRead::Missing:
        // A default LoadedManifest has state Missing and no error.
        return {};
    case FileRead::Failed: {
        LoadedManifest loaded;
        loaded.state = LoadedManifest::State::Malformed;
        loaded.error = QStringLiteral("cannot read: %1").arg(error);
        return loaded;
    }
    case FileRead::Read:
        break;
    }
    return ParseManifest(content);
}

// Each sequence group is looked up in the manifest. With no entry, recorded stays at its defaults,
// so a file on disk now is reported Added. If a name appears more than once, the last entry wins.
QList<FileChange> ChangedFiles(const QString &folder, const BackupManifest &manifest)
{
    QList<FileChange> changes;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (!group->inSequences)
            continue;
        const QString name = QLatin1String(group->fileName);
        ManifestFile recorded;
        for (const ManifestFile &file : manifest.files) {
            if (file.name == name)
                recorded = file;
        }
        const ManifestFile now = DescribeFile(GroupFilePath(folder, *group), name);
        if (recorded.present && !now.present)
            changes.append({name, FileChange::Kind::Missing});
        else if (!recorded.present && now.present)
            changes.append({name, FileChange::Kind::Added});
        else if (recorded.present && (now.sha256.isEmpty() || now.sha256 != recorded.sha256))
            changes.append({name, FileChange::Kind::Changed});
    }
    return changes;
}

} // namespace doralix::parameters
