// doralix-cli desk-reader collect as a user runs it, against the virtual
// desk reader of doralix-sim on a pseudo-terminal: the new cards join the
// existing card file under its first free numbers, a card the file holds is
// not taken again, and without a reader nothing is written.

#include "support/cli_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using doralix::test::CliRun;
using doralix::test::RunCli;

namespace {

constexpr int kWaitMs = 30000; // only reached when a test fails

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCliDeskReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set");
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_SIM"), "DORALIX_SIM not set");
    }

    void collectsIntoTheFirstFreeNumbers()
    {
#ifndef Q_OS_UNIX
        QSKIP("the virtual desk reader needs pseudo-terminals");
#else
        QTemporaryDir dir;
        const QString link = dir.filePath("desk");
        QProcess sim;
        // The file's own card first: it is not taken again.
        sim.start(qEnvironmentVariable("DORALIX_SIM"),
                  {"--tcp", "0", "--desk-reader", link, "--desk-family", "H", "--present-cards",
                   "00000000000000E2,A1B2C3D4E5,A1B2C3D4E6", "--present-interval", "200"});
        QVERIFY(sim.waitForStarted(kWaitMs));
        while (!sim.canReadLine())
            QVERIFY(sim.waitForReadyRead(kWaitMs));

        const QByteArray existing = "0001,00000000000000E1,01,0,1234,0,\r\n"
                                    "0002,00000000000000E2,02,1,XXXX,1,\r\n"
                                    "0004,00000000000000E4,01,0,XXXX,0,FrontDoor\r\n";
        QVERIFY(WriteAll(dir.filePath("existing.txt"), existing));
        const CliRun run = RunCli({"desk-reader", "collect", "--port", link, "--count", "2", "--out",
                                dir.filePath("out.txt"), "--into", dir.filePath("existing.txt"), "--seconds", "20"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QString("0003,000000A1B2C3D4E5\n0005,000000A1B2C3D4E6\n"));
        QCOMPARE(ReadAll(dir.filePath("out.txt")), existing + "0003,000000A1B2C3D4E5,01,0,XXXX,0,\r\n"
                                                              "0005,000000A1B2C3D4E6,01,0,XXXX,0,\r\n");
        QCOMPARE(ReadAll(dir.filePath("existing.txt")), existing);
        sim.terminate();
        QVERIFY(sim.waitForFinished(kWaitMs));
#endif
    }

    void withoutAReaderNothingIsWritten()
    {
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath("out.txt"), "earlier\r\n"));
        const CliRun run = RunCli({"desk-reader", "collect", "--port", dir.filePath("missing"), "--count", "1", "--out",
                                dir.filePath("out.txt")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("couldn't find QXRWU5!"), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(ReadAll(dir.filePath("out.txt")), QByteArray("earlier\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliDeskReader)
#include "test_cli_desk_reader.moc"
