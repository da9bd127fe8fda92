// Comparing a backup folder with a virtual controller (the engine,
// doralix-cli diff and the Backup/Restore tab's "Compare with controller"),
// and the read-back after a restore that names every line the controller
// did not take.

#include "test_parameter_fixture.h"

#include "maintenance/all_backup/run_summary.h"
#include "parameters/core/backup_compare.h"
#include "parameters/core/backup_files.h"
#include "parameters/core/backup_sequence.h"
#include "parameters/core/restore_verify.h"
#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"
#include "sim/fault_options.h"
#include "support/cli_run.h"
#include "support/filled_controller.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace doralix;
using namespace doralix::parameters;
using doralix::test::CliRun;
using doralix::test::RunCli;

namespace {

using Kind = LineComparison::Kind;

constexpr int kFilledFlows = 40;

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Differs:
        return QStringLiteral("differs");
    case Kind::OnlyInFolder:
        return QStringLiteral("only in folder");
    case Kind::OnlyInController:
        return QStringLiteral("only in controller");
    case Kind::NotRead:
        return QStringLiteral("not read");
    }
    return {};
}

// Every disagreement of a comparison as "file: kind key folder-line controller-line".
QStringList Disagreements(const QList<GroupComparison> &groups)
{
    QStringList out;
    for (const GroupComparison &group : groups) {
        for (const LineComparison &line : group.lines)
            out << QStringLiteral("%1: %2 %3 [%4] [%5]")
                       .arg(QLatin1String(group.entry->fileName), KindName(line.kind), QString::fromLatin1(line.key),
                            QString::fromLatin1(line.folderLine), QString::fromLatin1(line.controllerLine));
    }
    return out;
}

// The "NN.txt Group: no differences" lines of doralix-cli diff for every
// group, with the lines of `changed` (file -> lines) in place of those groups.
QStringList DiffOutput(const QMap<QString, QStringList> &changed)
{
    static const QMap<QString, QString> names{
        {"01.txt", "System Process"}, {"02.txt", "Door Set"},      {"03.txt", "Timer"},
        {"04.txt", "TimeZone"},       {"05.txt", "APPSet"},        {"06.txt", "DiSet"},
        {"07.txt", "DoSet"},          {"08.txt", "Flow Process"},  {"09.txt", "Anti-Forced/Open PIN"},
        {"10.txt", "Elevator Floor Control"},
    };
    QStringList out;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (changed.contains(it.key()))
            out << changed.value(it.key());
        else
            out << it.key() + QLatin1Char(' ') + it.value() + QStringLiteral(": no differences");
    }
    return out;
}

QStringList Lines(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

} // namespace

class BackupCompareTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void comparisonNamesEveryDisagreement_data();
    void comparisonNamesEveryDisagreement();
    void cliDiff_data();
    void cliDiff();
    void compareButtonShowsTheDifferences();
    void verifiedRestoreNamesLinesNotTaken_data();
    void verifiedRestoreNamesLinesNotTaken();
    void roundTripTakesEveryLine();
    void noVerifySendsNoReadBack();

private:
    // A backup of the controller as it stands into the test folder.
    void Backup();
    void Restore();
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_sim.server->TcpPort()); }
    void SetFaults(const QStringList &faults);

    ParameterSimFixture m_sim;
    std::unique_ptr<TfrmParameter> m_window;
    QTemporaryDir m_dir;
};

void BackupCompareTest::init()
{
    QVERIFY(m_sim.Start());
    QVERIFY(m_sim.server->ListenTcp(QHostAddress::LocalHost, 0));
    SetLanguageIndex(kEnglish);
    // The restores here are about the read-back; the snapshot before a restore has its own tests.
    WriteSetting(setting::kSnapshotsEnabled, QStringLiteral("0"));
    m_window = std::make_unique<TfrmParameter>();
    m_window->ApplyCaptions();
    QVERIFY(m_dir.isValid());
}

void BackupCompareTest::cleanup()
{
    m_window.reset();
    m_sim.Stop();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void BackupCompareTest::Backup()
{
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath01"))->setText(WithTrailingSeparator(m_dir.path()));
    m_window->btnBackupClick();
    QVERIFY(m_window->LastBackup().Complete());
}

void BackupCompareTest::Restore()
{
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath02"))->setText(WithTrailingSeparator(m_dir.path()));
    m_window->btnRestoreClick();
}

void BackupCompareTest::SetFaults(const QStringList &faults)
{
    sim::FaultOptions options;
    QString error;
    for (const QString &fault : faults)
        QVERIFY2(options.AddFault(fault, &error), qPrintable(error));
    m_sim.server->SetFaults(options);
}

void BackupCompareTest::comparisonNamesEveryDisagreement_data()
{
    // What happens to the controller after the backup, and what the
    // comparison must then say.
    QTest::addColumn<QByteArray>("pinLockTime"); // AF14's new value, or empty
    QTest::addColumn<int>("flowChange");         // flows added (> 0) or removed (< 0)
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("removedFile");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing changed") << QByteArray() << 0 << QStringList() << QString() << QStringList();
    QTest::newRow("a value changed") << QByteArray("1234") << 0 << QStringList() << QString()
                                     << QStringList{"01.txt: differs AF14 [AF140030] [AF141234]"};
    QTest::newRow("a flow more on the controller")
        << QByteArray() << 1 << QStringList() << QString()
        << QStringList{"08.txt: only in controller MD035 [] [MD0350190000100001000]"};
    QTest::newRow("a flow less on the controller")
        << QByteArray() << -1 << QStringList() << QString()
        << QStringList{"08.txt: only in folder MD034 [MD0340190000014023002] []"};
    // A failed read is said as such, never as a difference.
    QTest::newRow("a read refused") << QByteArray() << 0 << QStringList{"refuse=AF14:C"} << QString()
                                    << QStringList{"01.txt: not read AF14 [AF140030] []"};
    QTest::newRow("the flow count unread")
        << QByteArray() << 0 << QStringList{"refuse=MB:C"} << QString()
        << QStringList{"08.txt: not read MD001 [MD0010190000100001000] []"};
    // A group without its file is not compared at all.
    QTest::newRow("no elevator file") << QByteArray("1234") << 0 << QStringList() << QString("10.txt")
                                   << QStringList{"01.txt: differs AF14 [AF140030] [AF141234]"};
}

void BackupCompareTest::comparisonNamesEveryDisagreement()
{
    QFETCH(QByteArray, pinLockTime);
    QFETCH(int, flowChange);
    QFETCH(QStringList, faults);
    QFETCH(QString, removedFile);
    QFETCH(QStringList, expected);
    Backup();
    if (!removedFile.isEmpty())
        QVERIFY(QFile::remove(m_dir.filePath(removedFile)));
    if (!pinLockTime.isEmpty())
        m_sim.SetRecord(records::kPinLockTime, 14, pinLockTime);
    QList<QByteArray> &flows = m_sim.controller->State().flows;
    if (flowChange > 0)
        flows.append(flows.first());
    else if (flowChange < 0)
        flows.removeLast();
    SetFaults(faults);
    const QJsonObject before = m_sim.controller->State().ToJson();
    m_sim.controller->ClearLog();

    const FolderComparison comparison = CompareFolder(m_dir.path());
    QStringList found = Disagreements(comparison.groups);
    // A count that was not read leaves every flow unread: the first names them all.
    if (faults.contains(QStringLiteral("refuse=MB:C"))) {
        QCOMPARE(found.size(), 35); // 34 flows and the count itself
        QCOMPARE(found.last(), QStringLiteral("08.txt: not read MB [] []"));
        found = found.mid(0, 1);
    }
    QCOMPARE(found, expected);
    QCOMPARE(comparison.Agrees(), expected.isEmpty());
    QCOMPARE(comparison.groups.size(), 10);
    for (const GroupComparison &group : comparison.groups)
        QCOMPARE(group.inFolder, QLatin1String(group.entry->fileName) != removedFile);
    // Nothing was written, and a group without its file was not read.
    QCOMPARE(m_sim.controller->State().ToJson(), before);
    const QStringList requests = m_sim.Requests();
    QCOMPARE(requests.filter(QStringLiteral("0001EE")).isEmpty(), !removedFile.isEmpty());
    QVERIFY(requests.filter(QStringLiteral("0001MC")).isEmpty());
}

void BackupCompareTest::cliDiff_data()
{
    QTest::addColumn<QStringList>("arguments"); // after --tcp ADDRESS; DIR is the test folder
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");

    QTest::newRow("agrees") << QStringList{"diff", "DIR"} << false << 0
                            << (DiffOutput({}) << "No differences: the controller holds every line of the folder.");
    QTest::newRow("a value changed")
        << QStringList{"diff", "DIR"} << true << 1
        << (DiffOutput({{"01.txt", {"01.txt System Process: lines that differ: 1", "  - AF140030", "  + AF141234"}}})
            << "Lines that differ: 1 (groups: 1).");
    QTest::newRow("no DIR") << QStringList{"diff"} << false << 2 << QStringList();
    QTest::newRow("two DIRs") << QStringList{"diff", "DIR", "DIR"} << false << 2 << QStringList();
    QTest::newRow("no such folder") << QStringList{"diff", "DIR/absent"} << false << 2 << QStringList();
}

void BackupCompareTest::cliDiff()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, changed);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    Backup();
    if (changed)
        m_sim.SetRecord(records::kPinLockTime, 14, "1234");
    arguments.replaceInStrings(QStringLiteral("DIR"), m_dir.path());
    const QJsonObject before = m_sim.controller->State().ToJson();
    const CliRun run = RunCli(QStringList{"--tcp", Address()} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 2)
        QCOMPARE(Lines(run.out), out);
    QCOMPARE(m_sim.controller->State().ToJson(), before);
}

void BackupCompareTest::compareButtonShowsTheDifferences()
{
    Backup();
    auto *button = m_window->findChild<QPushButton *>(QStringLiteral("btnCompare"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Compare with controller"));
    m_window->findChild<QLineEdit *>(QStringLiteral("edPath02"))->setText(WithTrailingSeparator(m_dir.path()));

    // In agreement: a message says so.
    button->click();
    QCOMPARE(m_sim.MessageTexts(), QStringList{"No differences: the controller holds every line of the folder."});

    // A difference: the dialog lists it under its group.
    m_sim.SetRecord(records::kPinLockTime, 14, "1234");
    QString shown;
    bool closed = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("dlgReport"))
            return;
        shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("memReport"))->toPlainText();
        dialog->findChild<QPushButton *>(QStringLiteral("btnCloseReport"))->click();
        closed = true;
    });
    answer.start(10);
    button->click();
    answer.stop();
    QVERIFY(closed);
    const QStringList lines = Lines(shown);
    QCOMPARE(lines.first(), QStringLiteral("Lines that differ: 1 (groups: 1)."));
    QCOMPARE(lines.mid(1), DiffOutput({{"01.txt", {"01.txt System Process: lines that differ: 1", "  - AF140030", "  + AF141234"}}}));
    QCOMPARE(m_sim.MessageTexts().size(), 1);
    QCOMPARE(m_window->LastComparison().Differences(), 1);

    // Only for an identified controller, like the restore.
    for (const bool identified : {false, true}) {
        Link().SetDeviceIdentified(identified);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(m_window.get(), &activate);
        QCOMPARE(button->isEnabled(), identified);
    }
}

void BackupCompareTest::verifiedRestoreNamesLinesNotTaken_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("sendFails");
    // The controller refuses the write: the send fails and the read-back
    // says what it holds instead.
    QTest::newRow("refused") << "refuse=AF141234:C" << true;
    // The controller acknowledges the write but keeps its value: only the
    // read-back can tell.
    QTest::newRow("acknowledged, not kept") << "reply=AF141234:" << false;
}

void BackupCompareTest::verifiedRestoreNamesLinesNotTaken()
{
    QFETCH(QString, fault);
    QFETCH(bool, sendFails);
    m_sim.SetRecord(records::kPinLockTime, 14, "1234");
    Backup();
    const QString notTaken = QStringLiteral("01.txt: AF141234 did not take; the controller holds AF140030");

    // The window: the box names the line after its literal first line.
    m_sim.controller->Initialise();
    SetFaults({fault});
    Restore();
    QCOMPARE(m_sim.MessageTexts(), QStringList{"ERROR!\nLines the controller did not take:\n" + notTaken});
    QVERIFY(!m_window->RestoreSuccessFlag());
    QCOMPARE(m_window->LastRestore().linesFailed, sendFails ? 1 : 0);
    QCOMPARE(m_window->LastRestore().verification.NotTaken(), 1);

    // doralix-cli: the same line on the error stream, exit 1.
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    const CliRun run = RunCli({"--tcp", Address(), "restore", m_dir.path(), "--no-snapshot"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out.trimmed(), QStringLiteral("ERROR!"));
    QVERIFY2(run.err.endsWith("Lines the controller did not take:\n  " + notTaken + "\n"), qPrintable(run.err));

    // The all restore's parameter phase says how many and lists them.
    const maintenance::PhaseSummary phase = maintenance::SummariseParameterRestore(m_window->LastRestore());
    QVERIFY(!phase.ok);
    QVERIFY2(phase.line.contains(QStringLiteral("Lines that did not take: 1.")), qPrintable(phase.line));
    QCOMPARE(phase.details.last(), notTaken);
}

void BackupCompareTest::roundTripTakesEveryLine()
{
    // A controller with every record off its factory value, backed up,
    // reset and restored: every line reads back as sent, also the address
    // line, the module table and a flow table longer than the factory one.
    QCOMPARE(test::FillEveryRecord(m_sim.controller->State(), kFilledFlows).kept, 0);
    m_sim.SetRecord(records::kControllerId, 1, "0001");
    Backup();
    m_sim.controller->Initialise();
    Restore();
    QCOMPARE(m_sim.MessageTexts(), QStringList{"OK!"});
    const RestoreReport &report = m_window->LastRestore();
    QVERIFY(report.verification.ran);
    QCOMPARE(report.verification.groups.size(), 10);
    QCOMPARE(report.verification.NotTaken(), 0);
    QVERIFY(report.Succeeded());
}

void BackupCompareTest::noVerifySendsNoReadBack()
{
    if (qEnvironmentVariableIsEmpty("DORALIX_CLI"))
        QSKIP("DORALIX_CLI is not set (run through ctest)");
    Backup();
    // The guard first asks the controller who it is (the backup wrote a
    // manifest naming its serial number), then the lines follow.
    QStringList lines{QStringLiteral("0001AS"), QStringLiteral("0001DB")};
    for (const RestoreFile &file : PlanRestore(m_dir.path()).files) {
        for (const QByteArray &command : file.commands)
            lines << QStringLiteral("0001") + QString::fromLatin1(command);
    }

    // Without the read-back the controller receives those and nothing else.
    m_sim.controller->ClearLog();
    CliRun run = RunCli({"--tcp", Address(), "restore", m_dir.path(), "--no-verify", "--no-snapshot"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(m_sim.Requests(), lines);

    // With it, the lines and then the reads of every group sent.
    m_sim.controller->ClearLog();
    run = RunCli({"--tcp", Address(), "restore", m_dir.path(), "--no-snapshot"});
    QCOMPARE(run.exitCode, 0);
    const QStringList requests = m_sim.Requests();
    QCOMPARE(requests.mid(0, lines.size()), lines);
    QVERIFY(requests.size() > lines.size());
    QCOMPARE(requests.at(lines.size()), QStringLiteral("0001AC"));
}

QTEST_MAIN(BackupCompareTest)
#include "test_backup_compare.moc"
