// Start-up: a second copy is refused while the first runs, without touching
// the settings or the first copy; a lock left by a killed copy is taken
// over; errors escaping event handlers or the start-up are shown in the
// standard error box.
//
// The second copy is this test program itself, started again with "--copy":
// it runs the program's start-up (RunProgram) with the real message box and
// answers the box with a timer, printing what the box showed. The first copy
// is either the real program or this test program started with "--hold",
// which runs the same start-up with a bare window and touches no setting, so
// that the settings file can be compared before and after the second copy.

#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/startup/doralix_application.h"
#include "shell/startup/program_start.h"
#include "shell/startup/single_instance_guard.h"

#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

using namespace doralix;

namespace {

constexpr char kCopyArgument[] = "--copy";
constexpr char kHoldArgument[] = "--hold";
constexpr int kCopyRanExitCode = 3;
constexpr int kProcessBoundMs = 20000;

void Print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The copy started by the tests: prints "BOX <caption> <text> <OK only>" for
// a message box it answers, and "WINDOW" if it got as far as its main window,
// which then closes at once with exit code 3.
int RunCopy(int argc, char **argv)
{
    DoralixApplication app(argc, argv);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &app, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const bool okOnly = box->standardButtons() == QMessageBox::Ok;
        Print(QStringLiteral("BOX\t%1\t%2\t%3").arg(box->windowTitle(), box->text(), okOnly ? "OK only" : "other"));
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    });
    answer.start(10);
    return RunProgram([] {
        Print(QStringLiteral("WINDOW"));
        QTimer::singleShot(0, [] { QApplication::exit(kCopyRanExitCode); });
        return std::make_unique<QWidget>();
    });
}

// The first copy for the settings check: holds the lock with a bare window
// until it is killed.
int RunHolder(int argc, char **argv)
{
    DoralixApplication app(argc, argv);
    return RunProgram([] { return std::make_unique<QWidget>(); });
}

struct CopyResult
{
    int exitCode = -1;
    QString output;
};

CopyResult StartCopy()
{
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kCopyArgument)});
    if (!copy.waitForFinished(kProcessBoundMs)) {
        copy.kill();
        copy.waitForFinished();
        return {};
    }
    if (copy.exitStatus() != QProcess::NormalExit)
        return {};
    return {copy.exitCode(), QString::fromUtf8(copy.readAllStandardOutput())};
}

qint64 LockOwner()
{
    qint64 pid = 0;
    QString host, application;
    QLockFile lock(SingleInstanceGuard::LockFilePath());
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

class Thrower : public QObject
{
public:
    bool event(QEvent *) override { throw std::runtime_error("controller table corrupt"); }
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    // Starts `program` as the first copy and, once it holds the lock, a
    // second copy, which must show its box, end with 0 and leave the first
    // copy running with its lock.
    void ExpectSecondCopyRefused(QProcess &first, const QString &program, const QStringList &arguments)
    {
        first.start(program, arguments);
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(LockOwner(), first.processId(), kProcessBoundMs);

        const CopyResult second = StartCopy();
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.output, QStringLiteral("BOX\tSystem Message\tProgram is already running!\tOK only\n"));
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(LockOwner(), first.processId());
    }

private slots:
    void realProgramHoldsTheLock()
    {
        const QString program = qEnvironmentVariable("DORALIX");
        if (program.isEmpty())
            QSKIP("DORALIX (the program to start) is not set");

        QProcess first;
        ExpectSecondCopyRefused(first, program, {});
        if (QTest::currentTestFailed())
            return;

        // A copy that died leaves its lock behind; the next start takes it over.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(SingleInstanceGuard::LockFilePath()));
        const CopyResult next = StartCopy();
        QCOMPARE(next.exitCode, kCopyRanExitCode);
        QCOMPARE(next.output, QStringLiteral("WINDOW\n"));
    }

    void secondCopyTouchesNoSetting()
    {
        const QString settingsFile = OpenSettingsStore()->fileName();
        OpenSettingsStore()->setValue(QStringLiteral("MainActivePage"), QStringLiteral("2"));
        QFile before(settingsFile);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray settings = before.readAll();
        before.close();

        QProcess first;
        ExpectSecondCopyRefused(first, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldArgument)});
        if (QTest::currentTestFailed())
            return;
        QFile after(settingsFile);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), settings);

        first.kill();
        QVERIFY(first.waitForFinished());
    }

    void errorInHandlerShownAndLoopGoesOn()
    {
        ScriptedDialogs dialogs;
        SetDialogService(&dialogs);
        Thrower thrower;
        QEvent event(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
        SetDialogService(nullptr);

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].caption, ApplicationTitle());
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("controller table corrupt"));
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(dialogs.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QTRY_VERIFY(ran);
    }

    void errorDuringStartShownAndEnds()
    {
        ScriptedDialogs dialogs;
        SetDialogService(&dialogs);
        const int code = RunProgram([]() -> std::unique_ptr<QWidget> { throw std::runtime_error("no window"); });
        SetDialogService(nullptr);

        QCOMPARE(code, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Doralix"));
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("no window"));
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
        // The lock went with the program.
        QLockFile lock(SingleInstanceGuard::LockFilePath());
        QVERIFY(lock.tryLock(0));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kCopyArgument) == 0)
        return RunCopy(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kHoldArgument) == 0)
        return RunHolder(argc, argv);
    DoralixApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
