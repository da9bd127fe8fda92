/*
 * Runs the program named by DORALIX_CLI as a child process and collects its exit code and output,
 * with an event loop turning while it waits. Also adds the transport rows for data-driven tests.
 */
#include "support/cli_run.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace doralix::test {

CliRun RunCli(const QStringList &arguments, int limitMs)
{
    const QString program = qEnvironmentVariable("DORALIX_CLI");
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(limitMs))
        return {};
    return FinishCli(process, limitMs);
}

CliRun FinishCli(QProcess &process, int limitMs)
{
    // An event loop that ends with the program, not a polling wait: a
    // controller in this process answers every request at once.
    if (process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // The timer quits the loop too, so a program that never ends returns control after
        // limitMs.
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        // A killed program yields the default result: exit code -1 and no output.
        return {};
    }
    // A crash gives -1 instead of the exit code QProcess reports.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
}

void AddTransportRows()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("udp") << "udp";
#ifdef Q_OS_UNIX
    QTest::newRow("serial as COM7") << "serial";
#endif
}

} // namespace doralix::test
