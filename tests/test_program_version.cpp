// The three programs as separate processes: --version prints the program's
// name and the build's version on one line and --help names --version, both
// without a display, a connection or a listening socket.

#include <QProcess>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000; // generous: only reached when a test fails

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments` where no window can open: a program that
// made one would fail on the missing platform instead of answering.
Run RunWithoutDisplay(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestProgramVersion : public QObject
{
    Q_OBJECT
private slots:
    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << "DORALIX" << "doralix";
        QTest::newRow("cli") << "DORALIX_CLI" << "doralix-cli";
        QTest::newRow("simulator") << "DORALIX_SIM" << "doralix-sim";
    }

    void versionAndHelp()
    {
        QFETCH(QString, variable);
        QFETCH(QString, name);
        const QString program = qEnvironmentVariable(qPrintable(variable));
        if (program.isEmpty())
            QSKIP(qPrintable(variable + QStringLiteral(" (the program to start) is not set")));

        const Run version = RunWithoutDisplay(program, {QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, name + QStringLiteral(" " DORALIX_EXPECTED_VERSION "\n"));
        QCOMPARE(version.err, QString());

        const Run help = RunWithoutDisplay(program, {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains(QStringLiteral("--version")), qPrintable(help.out));
        QVERIFY2(help.out.contains(QStringLiteral("--help")), qPrintable(help.out));
    }
};

QTEST_GUILESS_MAIN(TestProgramVersion)
#include "test_program_version.moc"
