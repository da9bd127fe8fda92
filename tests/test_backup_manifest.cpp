// The manifest a backup writes beside its files, and the check a restore
// runs with it: which controller the folder came from, whether a file was
// changed since, what the window asks and what doralix-cli refuses.

#include "test_parameter_fixture.h"

#include "cards/window/card_data_window.h"
#include "maintenance/all_backup_window/download_dialog.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/backup_manifest.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/restore_guard.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"
#include "sim/cards/card_store.h"
#include "sim/fault_options.h"
#include "support/cli_run.h"
#include "support/test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace doralix;
using namespace doralix::parameters;
using doralix::test::CliRun;
using doralix::test::FileContent;
using doralix::test::RunCli;
using doralix::test::WriteFile;

namespace {

// The serial number the backup is taken from; the guard compares it as text with the one the
// controller reports at the restore. kOtherSerial below stands for a different controller.
constexpr char kBackupSerial[] = "44000001";
constexpr char kOtherSerial[] = "44000002";
// The value the tests change on the controller after a backup; a restore
// that wrote the folder puts the backed-up one back.
constexpr char kBackedUpLockTime[] = "1234";
// Written to the controller after the backup. If a restore leaves this value in the record, it
// wrote nothing. If the record holds kBackedUpLockTime again, the folder reached the controller.
constexpr char kLaterLockTime[] = "0777";

// Collects, in ParameterGroups order, the file names of the groups that take part in sequences.
// manifestDescribesTheBackup compares the manifest's file list with this, so the manifest must
// list exactly these names in this order.
QStringList SequenceFiles()
{
    QStringList names;
    for (const GroupDefinition *group : ParameterGroups()) {
        if (group->inSequences)
            names << QLatin1String(group->fileName);
    }
    return names;
}

QString ManifestPath(const QString &folder) { return QDir(folder).filePath(QLatin1String(kManifestFileName)); }

// Sets the value at `path` ("files/0/sha256") inside `root`; an undefined
// value removes the key.
void SetAt(QJsonValue &node, QStringList path, const QJsonValue &value)
{
    // Each level of recursion consumes one segment. path is taken by value, so the caller's list
    // is left whole.
    const QString key = path.takeFirst();
    // An array is indexed by the segment read as a number. For "files/0/sha256", "files" is looked
    // up on the root object, "0" on that array, and "sha256" on the object at index 0.
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        // QJsonArray and QJsonObject are value types: the child is edited as a copy and written
        // back with replace below. Without that write the edit would be lost.
        QJsonValue child = array.at(key.toInt());
        if (path.isEmpty())
            child = value;
        else
            SetAt(child, path, value);
        array.replace(key.toInt(), child);
        // The rebuilt container is assigned back to node so the caller's value holds the change.
        node = array;
        return;
    }
    QJsonObject object = node.toObject();
    // Removal happens only at the last segment. An undefined value anywhere deeper is passed down
    // until it reaches its key.
    if (path.isEmpty() && value.isUndefined()) {
        object.remove(key);
    } else if (path.isEmpty()) {
        object.insert(key, value);
    } else {
        // A missing key yields an undefined value. Its toObject() is empty, so the recursion
        // creates the intermediate object.
        QJsonValue child = object.value(key);
        SetAt(child, path, value);
        object.insert(key, child);
    }
    node = object;
}

// A stamp reader that says which controller is connected and counts how often it was asked.
struct FakeController
{
    // An empty serial number makes the stamp report serialNumberRead false, as a controller that
    // did not answer would.
    QString serialNumber;
    // Counts reader calls. malformedManifestIsReported requires zero to show the controller is not
    // asked when the manifest is unusable or absent.
    int reads = 0;
    StampReader Reader()
    {
        // The reader captures this, so the FakeController must outlive every call. Each test keeps
        // it as a local alive across CheckRestoreFolder.
        return [this] {
            ++reads;
            ControllerStamp stamp;
            stamp.serialNumber = serialNumber;
            stamp.serialNumberRead = !serialNumber.isEmpty();
            return stamp;
        };
    }
};

} // namespace

class BackupManifestTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void manifestDescribesTheBackup_data();
    void manifestDescribesTheBackup();
    void checkNamesWhatChanged_data();
    void checkNamesWhatChanged();
    void malformedManifestIsReported_data();
    void malformedManifestIsReported();
    void cliRestoreGuard_data();
    void cliRestoreGuard();
    void windowAsksBeforeWriting_data();
    void windowAsksBeforeWriting();
    void allRestoreAsksBeforeItsPhases();

private:
    // A complete backup of the controller (serial number kBackupSerial,
    // lock time kBackedUpLockTime) into `name`, then the lock time changed
    // on the controller; the folder's path.
    QString BackupThenChange(const QString &name);
    // Requests other than identity reads: what a restore wrote.
    QStringList Writes() const;

    // Started in init and stopped in cleanup, so each test function and each data row gets a fresh
    // simulated controller.
    ParameterSimFixture m_sim;
    // One temporary directory for the whole test object. cleanup empties it between rows, so no
    // earlier backup folder carries over.
    QTemporaryDir m_dir;
};

void BackupManifestTest::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_sim.Start());
    // English texts are selected so the message and problem strings below can be compared
    // literally.
    SetLanguageIndex(kEnglish);
    // The guard comes before anything else a restore does; the snapshot after it has its own tests.
    WriteSetting(setting::kSnapshotsEnabled, QStringLiteral("0"));
}

void BackupManifestTest::cleanup()
{
    m_sim.Stop();
    // removeRecursively deletes the directory itself, so mkpath recreates it; otherwise
    // m_dir.filePath would point into a directory that no longer exists.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

QString BackupManifestTest::BackupThenChange(const QString &name)
{
    // The serial number is set before the backup so the manifest records kBackupSerial. Tests
    // change it afterwards to play another controller.
    m_sim.controller->State().identity.serialNumber = kBackupSerial;
    m_sim.SetRecord(records::kPinLockTime, 14, kBackedUpLockTime);
    const QString folder = m_dir.filePath(name);
    const BackupReport report = RunBackup(folder);
    // QVERIFY2 returns void on failure, which cannot compile in a function returning QString. The
    // immediately invoked lambda gives it a void function to return from. The failure is still
    // recorded, but the folder path is returned regardless.
    [&] { QVERIFY2(report.Complete(), qPrintable(report.Problems().join(u'\n'))); }();
    m_sim.SetRecord(records::kPinLockTime, 14, kLaterLockTime);
    // The log is cleared so Requests() and Writes() afterwards show only what the restore sent,
    // not the backup's reads.
    m_sim.controller->ClearLog();
    return folder;
}

QStringList BackupManifestTest::Writes() const
{
    QStringList writes = m_sim.Requests();
    // Drops the two identity requests at address 0001 that the restore guard sends. What remains
    // is what a restore wrote.
    writes.removeIf([](const QString &request) { return request == u"0001AS" || request == u"0001DB"; });
    return writes;
}

void BackupManifestTest::manifestDescribesTheBackup_data()
{
    // fault is a FaultOptions spec for the server. identitySilent makes the controller ignore AS
    // and DB. incompleteFile names the file the backup cannot write. earlierFile places an older
    // copy of that file in the folder first.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("identitySilent");
    QTest::addColumn<QString>("incompleteFile");
    QTest::addColumn<bool>("earlierFile");

    QTest::newRow("every read answered") << QString() << false << QString() << false;
    // Refused PIN reads lose 09.txt's values: the file is not written.
    QTest::newRow("PIN read refused, no earlier file") << "refuse=BD03:C" << false << "09.txt" << false;
    // The older copy stays on disk. The manifest then lists it as present with its own hash, while
    // marking it neither complete nor written.
    QTest::newRow("PIN read refused, earlier file kept") << "refuse=BD03:C" << false << "09.txt" << true;
    // A controller that does not tell who it is still gets a manifest.
    QTest::newRow("identity unanswered") << QString() << true << QString() << false;
}

void BackupManifestTest::manifestDescribesTheBackup()
{
    QFETCH(QString, fault);
    QFETCH(bool, identitySilent);
    QFETCH(QString, incompleteFile);
    QFETCH(bool, earlierFile);
    sim::ControllerIdentity &identity = m_sim.controller->State().identity;
    identity.serialNumber = "12345678";
    identity.version = "07.01-02";
    if (!fault.isEmpty()) {
        sim::FaultOptions faults;
        QString error;
        // An unparsable fault spec fails here with the parser's message rather than later as a
        // confusing manifest mismatch.
        QVERIFY2(faults.AddFault(fault, &error), qPrintable(error));
        m_sim.server->SetFaults(faults);
    }
    if (identitySilent)
        m_sim.controller->SetSilentCommands({"AS", "DB"});
    const QString folder = m_dir.filePath(QStringLiteral("backup"));
    if (earlierFile) {
        QVERIFY(QDir().mkpath(folder));
        // The folder is created first so the older copy exists before the backup runs into it.
        WriteFile(QDir(folder).filePath(incompleteFile), "BD010000\r\n");
    }

    // The second of slack on each side of the run allows the stored time to be coarser than the
    // clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const BackupReport report = RunBackup(folder);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // The report is complete exactly when no file was lost to a refused read.
    QCOMPARE(report.Complete(), incompleteFile.isEmpty());

    const QByteArray json = FileContent(ManifestPath(folder));
    const LoadedManifest loaded = LoadManifest(folder);
    QVERIFY2(loaded.state == LoadedManifest::State::Read, qPrintable(loaded.error));
    const BackupManifest &manifest = loaded.manifest;
    QCOMPARE(manifest.format, 1);
    QVERIFY(before <= manifest.created && manifest.created <= after);
    // The time carries its offset from UTC.
    QVERIFY2(QRegularExpression(QStringLiteral(R"re("created": "[^"]+T[^"]+([+-]\d\d:\d\d|Z)")re"))
                 .match(QString::fromUtf8(json))
                 .hasMatch(),
             json.constData());
    // 0001 is the controller address the simulator answers on; the identity requests filtered in
    // Writes carry the same prefix.
    QCOMPARE(manifest.controller.address, QStringLiteral("0001"));
    QCOMPARE(manifest.controller.serialNumberRead, !identitySilent);
    QCOMPARE(manifest.controller.versionRead, !identitySilent);
    QCOMPARE(manifest.controller.serialNumber, identitySilent ? QString() : QStringLiteral("12345678"));
    QCOMPARE(manifest.controller.version, identitySilent ? QString() : QStringLiteral("07.01-02"));
    QCOMPARE(manifest.programName, QStringLiteral("Doralix"));
    QCOMPARE(manifest.programVersion, QStringLiteral(DORALIX_EXPECTED_VERSION));

    QStringList names;
    // Per listed file, present mirrors what is on disk. A file not written this time is present
    // only through an earlier copy. The hash is the lower-case hex SHA-256 of the bytes, empty
    // when absent. Lines count SplitLines of the content. complete and written fall together for
    // the refused file.
    for (const ManifestFile &file : manifest.files) {
        names << file.name;
        const QString path = QDir(folder).filePath(file.name);
        const bool ok = file.name != incompleteFile;
        QCOMPARE(file.present, QFile::exists(path));
        QCOMPARE(file.present, ok || earlierFile);
        const QByteArray content = file.present ? FileContent(path) : QByteArray();
        QCOMPARE(file.sha256, file.present ? QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()
                                           : QByteArray());
        QCOMPARE(file.lines, int(SplitLines(content).size()));
        QCOMPARE(file.complete, ok);
        QCOMPARE(file.written, ok);
    }
    // The manifest file itself is not among the listed names.
    QCOMPARE(names, SequenceFiles());
    // The module file is not part of a backup, nor is the manifest itself.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("11.txt"))));
}

void BackupManifestTest::checkNamesWhatChanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("problem"); // empty: nothing to object to

    QTest::newRow("nothing changed") << "02.txt" << "none" << QString();
    // Rewriting identical bytes changes the file time but not the content, and the guard raises
    // nothing, so the check goes by content.
    QTest::newRow("the same bytes written again") << "02.txt" << "rewrite" << QString();
    QTest::newRow("a line edited") << "02.txt" << "edit" << "02.txt: changed since the backup";
    // Turning CRLF into LF alone counts as a change: the comparison is over exact bytes.
    QTest::newRow("only the line ends changed") << "05.txt" << "lf" << "05.txt: changed since the backup";
    QTest::newRow("a file removed") << "03.txt" << "remove" << "03.txt: missing, the backup wrote it";
    // 09.txt could not be read, so the backup has none: one appearing later is not the backup's.
    QTest::newRow("a file added") << "09.txt" << "add" << "09.txt: not part of the backup";
}

void BackupManifestTest::checkNamesWhatChanged()
{
    QFETCH(QString, file);
    QFETCH(QString, edit);
    QFETCH(QString, problem);
    // Refusing PIN reads keeps the backup from writing 09.txt, so the file created afterwards is
    // unknown to the manifest.
    if (edit == u"add") {
        sim::FaultOptions faults;
        QString error;
        QVERIFY2(faults.AddFault(QStringLiteral("refuse=BD03:C"), &error), qPrintable(error));
        m_sim.server->SetFaults(faults);
    }
    const QString folder = m_dir.filePath(QStringLiteral("backup"));
    // The backup's report is not checked here; the add row expects it to be incomplete.
    RunBackup(folder);
    const QString path = QDir(folder).filePath(file);
    const QByteArray content = FileContent(path);
    if (edit == u"rewrite")
        WriteFile(path, content);
    else if (edit == u"edit")
        WriteFile(path, QByteArray(content).replace("DI0000", "DI0100"));
    else if (edit == u"lf")
        WriteFile(path, QByteArray(content).replace("\r\n", "\n"));
    else if (edit == u"remove")
        QVERIFY(QFile::remove(path));
    else if (edit == u"add")
        WriteFile(path, "BD010000\r\n");

    // The matching serial number leaves the file check as the only possible objection.
    FakeController controller{QString::fromLatin1(kBackupSerial)};
    const RestoreGuard guard = CheckRestoreFolder(folder, controller.Reader());
    QCOMPARE(guard.manifest, LoadedManifest::State::Read);
    // Objects() is true exactly when Problems() is non-empty, and each row names at most one file.
    QCOMPARE(guard.Objects(), !problem.isEmpty());
    QCOMPARE(guard.Problems(), problem.isEmpty() ? QStringList() : QStringList{problem});
    QCOMPARE(guard.changedFiles.size(), problem.isEmpty() ? 0 : 1);
}

void BackupManifestTest::malformedManifestIsReported_data()
{
    QTest::addColumn<QByteArray>("raw");       // the whole file, or empty to edit a real manifest
    QTest::addColumn<QString>("path");         // of the value edited
    QTest::addColumn<QJsonValue>("value");     // undefined: the key removed
    QTest::addColumn<QString>("error");

    // A single space rather than an empty array, since an empty raw value means "edit a real
    // manifest" in the test below.
    QTest::newRow("empty file") << QByteArray(" ") << QString() << QJsonValue() << "not a JSON document";
    QTest::newRow("cut short") << QByteArray("{\"format\": 1, \"files\": [") << QString() << QJsonValue()
                               << "not a JSON document";
    QTest::newRow("a list") << QByteArray("[]") << QString() << QJsonValue() << "not a JSON object";
    QTest::newRow("a later format") << QByteArray() << "format" << QJsonValue(2)
                                    << "format 2 is not known to this program (it reads format 1)";
    QTest::newRow("format of a fraction") << QByteArray() << "format" << QJsonValue(1.5)
                                          << "format: a whole number from 0 expected";
    QTest::newRow("no date") << QByteArray() << "created" << QJsonValue("yesterday")
                             << "created: a date and time (ISO 8601) expected";
    // The right digits in the wrong JSON type: a number where a string belongs.
    QTest::newRow("serial number a number") << QByteArray() << "controller/serialNumber" << QJsonValue(44000001)
                                            << "controller.serialNumber: a text expected";
    QTest::newRow("no file list") << QByteArray() << "files" << QJsonValue(QJsonValue::Undefined)
                                  << "files: a list expected";
    QTest::newRow("short checksum") << QByteArray() << "files/0/sha256" << QJsonValue("abc")
                                    << "files[0].sha256: 64 lower-case hexadecimal digits expected";
    QTest::newRow("negative line count") << QByteArray() << "files/1/lines" << QJsonValue(-1)
                                         << "files[1].lines: a whole number from 0 expected";
    // A name is only ever one of the folder's backup files: never a path elsewhere.
    QTest::newRow("file outside the folder") << QByteArray() << "files/0/name" << QJsonValue("../01.txt")
                                             << "files[0].name: the name of a backup file (01.txt ... 10.txt) expected";
    // Reuses the name of the first entry, which the error text expects to be 01.txt.
    QTest::newRow("file listed twice") << QByteArray() << "files/1/name" << QJsonValue("01.txt")
                                       << "files[1].name: 01.txt is listed twice";
}

void BackupManifestTest::malformedManifestIsReported()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, error);
    const QString folder = m_dir.filePath(QStringLiteral("backup"));
    // The backup provides a real manifest for the edit rows and a folder for the raw rows.
    RunBackup(folder);
    if (raw.isEmpty()) {
        // The root is held as a QJsonValue because SetAt takes its node by reference in that type.
        QJsonValue root = QJsonDocument::fromJson(FileContent(ManifestPath(folder))).object();
        SetAt(root, path.split(u'/'), value);
        raw = QJsonDocument(root.toObject()).toJson();
    }
    WriteFile(ManifestPath(folder), raw);

    FakeController controller{QString::fromLatin1(kBackupSerial)};
    const RestoreGuard guard = CheckRestoreFolder(folder, controller.Reader());
    QCOMPARE(guard.manifest, LoadedManifest::State::Malformed);
    // startsWith lets the guard add detail after the expected text.
    QVERIFY2(guard.manifestError.startsWith(error), qPrintable(guard.manifestError));
    QVERIFY(guard.Objects());
    // An unusable manifest yields exactly one problem, the manifest's file name followed by the
    // load error.
    QCOMPARE(guard.Problems(), QStringList{"manifest.json: cannot be used: " + guard.manifestError});
    // A manifest that cannot be read is never compared with the controller, so the reader is not
    // called.
    QCOMPARE(controller.reads, 0);

    // Without a manifest there is nothing to check, and the controller is not asked.
    QVERIFY(QFile::remove(ManifestPath(folder)));
    const RestoreGuard none = CheckRestoreFolder(folder, controller.Reader());
    QCOMPARE(none.manifest, LoadedManifest::State::Missing);
    QVERIFY(!none.Objects());
    QCOMPARE(controller.reads, 0);
}

void BackupManifestTest::cliRestoreGuard_data()
{
    QTest::addColumn<QByteArray>("serial");    // the controller's at the restore
    QTest::addColumn<QString>("changedFile");  // edited after the backup
    QTest::addColumn<bool>("withoutManifest");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("err");          // what the error stream says
    // Whether the restore reached the controller. It decides the exit code, the OK!/ERROR! output
    // and which lock time the record holds.
    QTest::addColumn<bool>("written");

    const QString otherController = QStringLiteral(
        "the folder was backed up from the controller with serial number 44000001; "
        "the connected controller has serial number 44000002\n");
    const QString refused = QStringLiteral("Nothing was sent to the controller (--force restores anyway).\n");
    QTest::newRow("same controller") << QByteArray(kBackupSerial) << QString() << false << false << QString() << true;
    QTest::newRow("another controller") << QByteArray(kOtherSerial) << QString() << false << false
                                        << otherController + refused << false;
    // Forcing turns the same text into a warning, drops the refusal line and restores anyway.
    QTest::newRow("another controller, forced") << QByteArray(kOtherSerial) << QString() << false << true
                                                << "warning: " + otherController << true;
    // A changed file alone, with the right controller, is enough to refuse.
    QTest::newRow("a file changed") << QByteArray(kBackupSerial) << "02.txt" << false << false
                                    << "02.txt: changed since the backup\n" + refused << false;
    // A folder from before manifests: restored as it always was.
    QTest::newRow("no manifest, another controller") << QByteArray(kOtherSerial) << QString() << true << false
                                                     << QString() << true;
}

void BackupManifestTest::cliRestoreGuard()
{
    QFETCH(QByteArray, serial);
    QFETCH(QString, changedFile);
    QFETCH(bool, withoutManifest);
    QFETCH(bool, force);
    QFETCH(QString, err);
    QFETCH(bool, written);
    // The CLI binary path comes from the environment; without it the row is skipped, not failed.
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    // Port 0 lets the system pick a free port; TcpPort() reads it back for the --tcp argument.
    QVERIFY(m_sim.server->ListenTcp(QHostAddress::LocalHost, 0));
    const QString folder = BackupThenChange(QStringLiteral("backup"));
    if (!changedFile.isEmpty())
        WriteFile(QDir(folder).filePath(changedFile), "DI0123\r\n");
    if (withoutManifest)
        QVERIFY(QFile::remove(ManifestPath(folder)));
    // The serial is changed only after the backup, so the manifest still holds kBackupSerial and
    // the restore sees this one.
    m_sim.controller->State().identity.serialNumber = serial;

    // --no-snapshot keeps the CLI from taking a snapshot, as the disabled setting in init does for
    // the windows.
    QStringList arguments{"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_sim.server->TcpPort()), "restore", folder, "--no-snapshot"};
    if (force)
        arguments << QStringLiteral("--force");
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.err, err);
    // A refused restore exits with 1; a restore that ran exits with 0.
    QCOMPARE(run.exitCode, written ? 0 : 1);
    QCOMPARE(run.out.trimmed(), QLatin1String(written ? "OK!" : "ERROR!"));
    QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray(written ? kBackedUpLockTime : kLaterLockTime));
    // A refusal sends nothing but the guard's identity reads.
    if (!written)
        QCOMPARE(Writes(), QStringList());
    // Without a manifest the controller is asked nothing beyond the restore's own lines.
    if (withoutManifest)
        QCOMPARE(m_sim.Requests().first(), QStringLiteral("0001AC0001"));
}

void BackupManifestTest::windowAsksBeforeWriting_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<bool>("fileChanged");
    // NoButton means no question is expected and no answer is queued.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    // The paragraphs of the question, which the window separates with blank lines.
    QTest::addColumn<QStringList>("said");

    const QString other = QStringLiteral("This backup was made from the controller with serial number 44000001; "
                                         "the connected controller has serial number 44000002.");
    const QString changed = QStringLiteral("Files changed since the backup was made: 02.txt (changed).");
    const QString anyway = QStringLiteral("Write this folder to the controller anyway?");
    QTest::newRow("another controller, No") << QByteArray(kOtherSerial) << false << QMessageBox::No
                                            << QStringList{other, anyway};
    QTest::newRow("another controller, Yes") << QByteArray(kOtherSerial) << false << QMessageBox::Yes
                                             << QStringList{other, anyway};
    QTest::newRow("changed file, No") << QByteArray(kBackupSerial) << true << QMessageBox::No
                                      << QStringList{changed, anyway};
    // Both reasons share one question, the controller paragraph before the file paragraph.
    QTest::newRow("both, Yes") << QByteArray(kOtherSerial) << true << QMessageBox::Yes
                               << QStringList{other, changed, anyway};
    QTest::newRow("same controller, no question") << QByteArray(kBackupSerial) << false << QMessageBox::NoButton
                                                  << QStringList();
}

void BackupManifestTest::windowAsksBeforeWriting()
{
    QFETCH(QByteArray, serial);
    QFETCH(bool, fileChanged);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, said);
    TfrmParameter window;
    const QString folder = BackupThenChange(QStringLiteral("backup"));
    if (fileChanged)
        WriteFile(QDir(folder).filePath(QStringLiteral("02.txt")), "DI0000\r\n");
    m_sim.controller->State().identity.serialNumber = serial;
    // The answer is queued for the simulated dialog; an unexpected question would find none.
    if (answer != QMessageBox::NoButton)
        m_sim.dialogs->buttonAnswers << answer;

    // The folder path is given with a trailing separator, as the field holds it.
    window.findChild<QLineEdit *>(QStringLiteral("edPath02"))->setText(WithTrailingSeparator(folder));
    window.btnRestoreClick();

    // Written unless the answer was No; the row without a question writes without asking.
    const bool written = answer != QMessageBox::No;
    QStringList texts = m_sim.MessageTexts();
    if (!said.isEmpty()) {
        // value(0) gives a default request if nothing was shown, so a missing question fails in
        // the comparisons, not by crashing.
        const MessageRequest question = m_sim.dialogs->messages.value(0);
        QCOMPARE(question.text.split(QStringLiteral("\n\n")), said);
        QCOMPARE(question.caption, QStringLiteral("System Message"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // With the question removed, the remaining texts are the outcome boxes alone.
        texts.removeFirst();
    }
    // No: nothing sent, and no outcome box for a restore that did not run.
    QCOMPARE(texts, written ? QStringList{"OK!"} : QStringList());
    QCOMPARE(window.LastRestore().cancelled, !written);
    QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray(written ? kBackedUpLockTime : kLaterLockTime));
    if (!written)
        QCOMPARE(Writes(), QStringList());
    QVERIFY(window.InteractiveFlag());
}

void BackupManifestTest::allRestoreAsksBeforeItsPhases()
{
    const QString folder = BackupThenChange(QStringLiteral("backup"));
    m_sim.controller->State().identity.serialNumber = kOtherSerial;
    const QString cardFile = m_dir.filePath(QStringLiteral("card.txt"));
    // A one-line card file, so the card phase has something to write and the card count can be
    // checked afterwards.
    WriteFile(cardFile, "0001,0000CAFE,01,0,XXXX,0\r\n");

    // No runs first. It writes nothing, so the Yes pass still starts from kLaterLockTime and an
    // empty card store.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // Fresh windows and a fresh dialog on each pass, so no state from the No answer leaks into
        // the Yes pass.
        TfrmParameter parameterWindow;
        cards::TfrmCardData cardWindow;
        TfrmDownload dialog(nullptr, parameterWindow, cardWindow, true);
        dialog.show();
        dialog.edPath01->setText(WithTrailingSeparator(folder));
        dialog.edPath02->setText(cardFile);
        // Recorded messages, queued answers and the request log are reset so each pass checks only
        // its own.
        m_sim.dialogs->messages.clear();
        m_sim.dialogs->buttonAnswers = {answer};
        m_sim.controller->ClearLog();
        dialog.btnRestore->click();
        const QList<MessageRequest> &messages = m_sim.dialogs->messages;
        QVERIFY(!messages.isEmpty());
        // The question names the connected controller's serial number.
        QVERIFY2(messages[0].text.contains(u"44000002"), qPrintable(messages[0].text));
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::No) {
            // Neither phase ran: nothing written, no summary, the dialog still open.
            QCOMPARE(messages.size(), 1);
            QCOMPARE(Writes(), QStringList());
            QVERIFY(dialog.isVisible());
            QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray(kLaterLockTime));
        } else {
            // The hidden parameter window does not ask again; both phases ran.
            QCOMPARE(messages.size(), 2);
            // The second message is the run's summary, shown as the failure text if the run did
            // not succeed.
            QVERIFY2(dialog.LastRun().Succeeded(), qPrintable(messages[1].text));
            QCOMPARE(m_sim.Record(records::kPinLockTime, 14), QByteArray(kBackedUpLockTime));
            // The card phase also ran: the card from the file reached the controller.
            QVERIFY(m_sim.controller->Cards()->Count() > 0);
        }
    }
}

QTEST_MAIN(BackupManifestTest)
#include "test_backup_manifest.moc"
