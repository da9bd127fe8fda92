// doralix-cli cards read / write / delete-all against a virtual controller
// in this process, over TCP and UDP, with the card window's file format: the
// card file's bytes as a contract, reads that keep the earlier file when a
// number was not read, writes that send nothing while a line is bad, progress
// on a terminal only, and a fault matrix (lost replies, bad checksums, 1-byte
// pieces, disconnects, refusals, malformed records) in which every run ends
// with correct data or a reported failure and no good file is replaced.

#include "cards/core/card_file.h"
#include "cards/core/card_table.h"
#include "cards/records/card_record.h"
#include "cli/command_line.h"
#include "link/protocol_waits.h"
#include "platform/settings_store.h"
#include "shell/settings/setting_names.h"
#include "sim/cards/card_store.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include "support/cli_run.h"
#include "support/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <numeric>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

using namespace doralix;
using doralix::cards::CardRecord;

namespace {

using doralix::test::CliRun;

} // namespace

// One VirtualController, served by SimServer on loopback ports chosen in initTestCase, answers
// every run. init() clears its cards, log and faults before each run, so Commands() and the card
// store show only the current run's effects.
class TestCardIo : public QObject
{
    Q_OBJECT
    std::unique_ptr<sim::VirtualController> m_controller;
    // The server for m_controller. It is declared after it and so is destroyed before it.
    std::unique_ptr<sim::SimServer> m_server;
    // Holds every card file the tests write and read; it and its files are deleted with the test
    // object.
    QTemporaryDir m_dir;

    // Runs doralix-cli while this event loop keeps the controller answering.
    // `stderrFd` >= 0: the program's error stream goes there (a terminal).
    // A run that deletes every card runs the same command line in this
    // process, where the controller's 10 s delete-all wait can be shortened;
    // every other run starts the program itself.
    CliRun Cli(const QString &transport, const QStringList &arguments, int stderrFd = -1)
    {
        // UDP takes host:port:0 and TCP takes host:port. The ports are those the listeners got
        // when initTestCase asked for port 0.
        const QStringList connection{"--" + transport, transport == u"udp"
                                                           ? QStringLiteral("127.0.0.1:%1:0").arg(m_server->UdpPort())
                                                           : QStringLiteral("127.0.0.1:%1").arg(m_server->TcpPort())};
        // Both the delete-all sub-command and the write option --delete-all route to the
        // in-process run, the only place the wait can be shortened.
        if (arguments.contains(QStringLiteral("delete-all")) || arguments.contains(QStringLiteral("--delete-all")))
            return CliInThisProcess(connection + arguments, stderrFd);
        QProcess process;
#ifdef Q_OS_UNIX
        // The modifier runs in the child between fork and exec, so the program's standard error
        // stream is the given descriptor, for example a pseudo-terminal.
        if (stderrFd >= 0)
            process.setChildProcessModifier([stderrFd] { ::dup2(stderrFd, STDERR_FILENO); });
#else
        Q_UNUSED(stderrFd);
#endif
        process.start(qEnvironmentVariable("DORALIX_CLI"), connection + arguments);
        CliRun run;
        // qWaitFor keeps this event loop turning while it polls, which lets the in-process server
        // answer the child; a blocking waitForFinished would stall it. If the program does not
        // start in 5 s or run to its end within 60 s, it is killed and the CliRun is returned as
        // constructed.
        if (!process.waitForStarted(5000)
            || !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // Both streams are read only after the program has exited and are decoded with the local
        // 8-bit codec.
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // Runs the same command line the program would, with its messages captured in run.out and
    // run.err through QTextStreams. On Unix, standard error can be pointed at stderrFd for the run
    // and restored afterwards.
    CliRun CliInThisProcess(const QStringList &commandLine, int stderrFd)
    {
        // The zero delete-all wait applies only while this object lives, that is, for this one
        // run.
        const ScopedTestWaits waits({.deleteAllWait = std::chrono::milliseconds(0)});
        CliRun run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
#ifdef Q_OS_UNIX
        // The progress meter writes to the standard error stream itself.
        std::fflush(stderr);
        // The process's own standard error is duplicated only when it will be redirected, so it
        // can be put back afterwards.
        const int ownStderr = stderrFd >= 0 ? ::dup(STDERR_FILENO) : -1;
        if (ownStderr >= 0)
            ::dup2(stderrFd, STDERR_FILENO);
#else
        Q_UNUSED(stderrFd);
#endif
        // The returned value is the exit code the program would give. The flushes that follow move
        // all buffered text into the two strings before they are read.
        run.exitCode = cli::RunCommandLine(commandLine, out, err);
        out.flush();
        err.flush();
#ifdef Q_OS_UNIX
        // Flushing before restoring makes progress text still buffered by stdio reach the
        // redirected descriptor, not the restored one.
        std::fflush(stderr);
        if (ownStderr >= 0) {
            ::dup2(ownStderr, STDERR_FILENO);
            ::close(ownStderr);
        }
#endif
        return run;
    }

    // Lists the two-letter command of each request in the order the controller logged it, taken
    // from characters 4 and 5 of the request text. Replies are skipped, so retries show as
    // repeated letters.
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> letters;
        for (const sim::LogEntry &entry : m_controller->Log())
            if (entry.direction == "request")
                letters << entry.text.mid(4, 2);
        return letters;
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // A missing or unreadable file gives an empty array, which any expected content then fails to
    // match.
    QByteArray ReadFile(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile(const QString &name, const QByteArray &content) const { test::WriteFile(Path(name), content); }

private slots:
    // Both listeners serve the same controller, so a TCP run and a UDP run see the same cards.
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DORALIX_CLI"), "DORALIX_CLI not set");
        m_controller = std::make_unique<sim::VirtualController>();
        m_server = std::make_unique<sim::SimServer>(*m_controller);
        QVERIFY(m_server->ListenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(m_server->ListenUdp(QHostAddress::LocalHost, 0));
    }

    // QtTest calls this before every test function, once per data row. Removing out.txt lets rows
    // that expect no earlier file start without one.
    void init()
    {
        m_controller->Cards()->Clear();
        m_controller->ClearLog();
        m_server->SetFaults({});
        QFile::remove(Path("out.txt"));
    }

    // Adds each fault text through AddFault and fails on the first text it rejects, with
    // AddFault's message. The seed is set on the same options, so a row's seed goes with its
    // faults.
    void SetFaults(const QStringList &texts, quint32 seed = 1)
    {
        sim::FaultOptions faults;
        faults.seed = seed;
        for (const QString &text : texts) {
            QString error;
            QVERIFY2(faults.AddFault(text, &error), qPrintable(error));
        }
        m_server->SetFaults(faults);
    }

    // The defaults (AppNo "01", Type "0", PIN "XXXX", APB "0") are the fields the expected lines
    // such as "0004,0000000000ABCDEF,01,0,XXXX,0," rely on.
    void Store(int cardNo, const QString &id, const QString &app = "01", const QString &type = "0",
               const QString &pin = "XXXX", const QString &apb = "0")
    {
        QVERIFY(m_controller->Cards()->Put(cardNo, {{}, id, app, type, pin, apb, {}}));
    }

    // The card numbers the controller holds, in order.
    QList<int> StoredNumbers(int upTo) const
    {
        // Calls Get for every number from 1 to upTo, so the list is ascending and holds only the
        // numbers found.
        QList<int> numbers;
        for (int n = 1; n <= upTo; ++n)
            if (m_controller->Cards()->Get(n))
                numbers << n;
        return numbers;
    }

    void readIntoCardFile_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("udp") << "udp";
    }

    void readIntoCardFile()
    {
        QFETCH(QString, transport);
        QVERIFY(m_controller->Cards()->Put(3, {{}, "00000000DEADBEEF", "07", "1", "12XX", "1", {}}));
        QVERIFY(m_controller->Cards()->Put(12, {{}, "0000000000ABCDEF", "01", "0", "XXXX", "0", {}}));
        // Reading 2..20 covers 19 numbers, held cards 3 and 12 among them.
        const CliRun run = Cli(transport, {"cards", "read", "--from", "2", "--to", "20", "--out", Path("read.txt")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("cards found: 2\n"));
        // The file lists only the held cards, with numbers padded to four digits. An empty show
        // text leaves a final comma, and each line ends in CR LF. The 19 requests are one per
        // number, with no retry.
        QCOMPARE(run.err, QString()); // not a terminal: no progress
        QCOMPARE(ReadFile("read.txt"), QByteArray("0003,00000000DEADBEEF,07,1,12XX,1,\r\n"
                                                  "0012,0000000000ABCDEF,01,0,XXXX,0,\r\n"));
        QCOMPARE(Commands().size(), 19);
    }

    void writeCardFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArrayList>("commands");
        // The expected commands: a plain write sends one HA per file line, three here.
        // --high-speed sends a single HP for the whole file, --show-text adds one HQ, and
        // --delete-all sends HK first.
        QTest::newRow("normal") << QStringList{} << QByteArrayList{"HA", "HA", "HA"};
        QTest::newRow("high speed") << QStringList{"--high-speed"} << QByteArrayList{"HP"};
        QTest::newRow("high speed, show text") << QStringList{"--high-speed", "--show-text"} << QByteArrayList{"HP", "HQ"};
        QTest::newRow("delete all first") << QStringList{"--delete-all", "--no-snapshot"} << QByteArrayList{"HK", "HA", "HA", "HA"};
    }

    void writeCardFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArrayList, commands);
        // Card 99 is not in the file. It survives a plain write, giving 4 cards, and is gone after
        // --delete-all, giving 3.
        QVERIFY(m_controller->Cards()->Put(99, {{}, "00000000000000FF", "01", "0", "XXXX", "0", {}}));
        WriteFile("write.txt", "1,AAAA,01,0,1234,0,\"Front door\"\r\n2,BBBB\r\n3,CCCC,02,1,,1,x\r\n");
        const CliRun run = Cli("tcp", QStringList{"cards", "write", Path("write.txt")} + options);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Commands(), commands);
        const auto first = m_controller->Cards()->Get(1);
        QVERIFY(first);
        QCOMPARE(first->pin, QStringLiteral("1234"));
        QCOMPARE(m_controller->Cards()->Count(), options.contains("--delete-all") ? 3 : 4);
        if (options.contains("--show-text"))
            QCOMPARE(m_controller->Cards()->ShowText(1), QByteArray("Front door      "));
    }

    void showTextsInTheStoredLanguagesCodePage()
    {
        QStringEncoder big5("Big5");
        if (!big5.isValid())
            QSKIP("no Big5 converter in this Qt");
        // The program last ran in Traditional Chinese: show texts go out in Big5.
        OpenSettingsStore()->setValue(setting::kLanguageIndex, 1);
        const QString text = QString::fromUtf8("門禁 A");
        // The file holds the text in the system code page; the check below expects the controller
        // to receive it in Big5.
        WriteFile("chinese.txt", "1,AAAA,01,0,1234,0,\"" + QStringEncoder(QStringConverter::System).encode(text) + "\"\r\n");
        const CliRun run = Cli("tcp", {"cards", "write", Path("chinese.txt"), "--high-speed", "--show-text"});
        OpenSettingsStore()->remove(setting::kLanguageIndex);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_controller->Cards()->ShowText(1), QByteArray(big5.encode(text)).leftJustified(16, ' '));
    }

    void writeRefusedReportsErrorCode()
    {
        sim::FaultOptions faults;
        // Every HA is refused, and the write stops at the first line. Five HA requests show that
        // line being tried five times in all. The error stream must carry the program's text for
        // this refusal.
        faults.refusals.insert("HA", 'C');
        m_server->SetFaults(faults);
        WriteFile("refused.txt", "1,AAAA\r\n2,BBBB\r\n");
        const CliRun run = Cli("tcp", {"cards", "write", Path("refused.txt")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Error Code:23 Error!"), qPrintable(run.err));
        QCOMPARE(Commands(), (QByteArrayList{"HA", "HA", "HA", "HA", "HA"}));
    }

    void deleteAll()
    {
        QVERIFY(m_controller->Cards()->Put(5, {{}, "00000000000000FF", "01", "0", "XXXX", "0", {}}));
        // Only a single HK is expected, and the card held before it is gone afterwards.
        const CliRun run = Cli("tcp", {"cards", "delete-all", "--no-snapshot"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Commands(), QByteArrayList{"HK"});
        QCOMPARE(m_controller->Cards()->Count(), 0);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row is a malformed command line. Exit code 2 and an empty request log show the
        // program stopped before sending anything.
        QTest::newRow("--out without a file") << QStringList{"cards", "read", "--out"};
        QTest::newRow("unknown sub-command") << QStringList{"cards", "erase"};
        QTest::newRow("write without a file") << QStringList{"cards", "write", "--high-speed"};
        QTest::newRow("bad number") << QStringList{"cards", "read", "--from", "x", "--out", "f.txt"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = Cli("tcp", arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(Commands().isEmpty());
    }

    // The card file as stored data: a known table gives exactly these
    // bytes (CR LF after every line, the last included; a final comma when
    // the show text is empty; a cell the splitting rule would break apart in
    // double quotes), and reading them back gives the same table.
    void cardFileBytesAreTheContract()
    {
        // The rows cover a padded number, a number above 9999, an unpadded one, an empty show
        // text, and show texts holding a blank, a comma and double quotes.
        const QList<CardRecord> rows{
            {"0012", "00000000DEADBEEF", "07", "1", "12XX", "1", ""},
            {"10000", "0000000000ABCDEF", "01", "0", "XXXX", "0", "Gate"},
            {"7", "000000000000BEEF", "02", "0", "1234", "0", "Front door"},
            {"0001", "0000000000000001", "99", "9", "X1X2", "9", "a,b"},
            {"0002", "0000000000000002", "01", "0", "XXXX", "0", "say \"hi\""},
        };
        cards::CardTable table;
        for (const CardRecord &row : rows)
            table.Append(row);
        QString error;
        QVERIFY2(cards::SaveCardFile(Path("contract.txt"), table, &error), qPrintable(error));
        // Show texts with a blank, a comma or quotes are enclosed in double quotes, with inner
        // quotes doubled. "Gate" needs no quotes. The escapes \x0D\x0A and \x22 are CR LF and the
        // double quote.
        QCOMPARE(ReadFile("contract.txt"),
                 QByteArray("0012,00000000DEADBEEF,07,1,12XX,1,\x0D\x0A"
                            "10000,0000000000ABCDEF,01,0,XXXX,0,Gate\x0D\x0A"
                            "7,000000000000BEEF,02,0,1234,0,\x22" "Front door\x22\x0D\x0A"
                            "0001,0000000000000001,99,9,X1X2,9,\x22" "a,b\x22\x0D\x0A"
                            "0002,0000000000000002,01,0,XXXX,0,\x22say \x22\x22hi\x22\x22\x22\x0D\x0A"));

        const auto lines = cards::ReadCardFileLines(Path("contract.txt"));
        QVERIFY(lines);
        cards::CardTable back;
        cards::CardPresenceMap presence;
        // Reading the file back gives each record unchanged, card number text included ("0012",
        // "7"), and marks each number read as present.
        cards::AppendCardFileLines(*lines, back, presence);
        QCOMPARE(back.Count(), int(rows.size()));
        for (int i = 0; i < back.Count(); ++i)
            QCOMPARE(back.Row(i), rows[i]);
        QVERIFY(presence.IsMarked(12) && presence.IsMarked(10000) && presence.IsMarked(7));
    }

    void readRangeUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("reachable"); // false: nothing listens at the address
        QTest::newRow("from 5 to 3") << QStringList{"--from", "5", "--to", "3"} << true;
        // This row uses port 1 and starts the program directly rather than through Cli. It still
        // expects exit 2 and the usage text, so the range is checked before any connection is
        // made.
        QTest::newRow("from 5 to 3, nothing listening") << QStringList{"--from", "5", "--to", "3"} << false;
        QTest::newRow("card number 0") << QStringList{"--from", "0", "--to", "3"} << true;
        QTest::newRow("beyond 100000") << QStringList{"--from", "99999", "--to", "100001"} << true;
        QTest::newRow("negative") << QStringList{"--from", "-3", "--to", "3"} << true;
        QTest::newRow("not a number") << QStringList{"--from", "1", "--to", "ten"} << true;
    }
    void readRangeUsageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, reachable);
        // An earlier out.txt must come through every usage error byte for byte.
        WriteFile("out.txt", "0001,0000000000000001,01,0,XXXX,0,\r\n");
        CliRun run;
        if (reachable) {
            run = Cli("tcp", QStringList{"cards", "read", "--out", Path("out.txt")} + arguments);
        } else {
            QProcess process;
            process.start(qEnvironmentVariable("DORALIX_CLI"),
                          QStringList{"--tcp", "127.0.0.1:1", "cards", "read", "--out", Path("out.txt")} + arguments);
            QVERIFY(process.waitForFinished(30000));
            run.exitCode = process.exitCode();
            run.err = QString::fromLocal8Bit(process.readAllStandardError());
        }
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("usage: doralix-cli CONNECTION cards read"), qPrintable(run.err));
        QVERIFY(Commands().isEmpty());
        QCOMPARE(ReadFile("out.txt"), QByteArray("0001,0000000000000001,01,0,XXXX,0,\r\n"));
    }

    void readFailuresKeepTheEarlierFile_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("last");            // cards 1 .. last are read
        QTest::addColumn<bool>("keepPartial");
        QTest::addColumn<bool>("earlierFile");    // out.txt exists before the read
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("notRead"); // the lines that name the numbers not read
        QTest::addColumn<QByteArray>("file");     // the file afterwards; "EARLIER": unchanged, "NONE": absent

        // The file lines of the two cards each row stores; rows that end with a file compare
        // against these.
        const QByteArray card2 = "0002,00000000DEADBEEF,07,1,12XX,1,\r\n";
        const QByteArray card4 = "0004,0000000000ABCDEF,01,0,XXXX,0,\r\n";
        const QStringList none;
        QTest::newRow("every number read") << none << 5 << false << true << 0 << none << card2 + card4;
        // A refusal of HB covers all five numbers, which are listed as one range. Without
        // --keep-partial the earlier file stays, or no file is made in an empty folder.
        QTest::newRow("refused") << QStringList{"refuse=HB:C"} << 5 << false << true << 1
                                 << QStringList{"0001-0005: refused (C)"} << QByteArray("EARLIER");
        QTest::newRow("refused, fresh folder") << QStringList{"refuse=HB:C"} << 5 << false << false << 1
                                               << QStringList{"0001-0005: refused (C)"} << QByteArray("NONE");
        QTest::newRow("refused, keep partial") << QStringList{"refuse=HB:C"} << 5 << true << true << 1
                                               << QStringList{"0001-0005: refused (C)"} << QByteArray();
        // With every HB unanswered, this row reads only 1..2 so that the retries take less time.
        QTest::newRow("silent") << QStringList{"silent=HB"} << 2 << false << true << 1
                                << QStringList{"0001-0002: no answer"} << QByteArray("EARLIER");
        QTest::newRow("bad checksums") << QStringList{"badcrc=1"} << 5 << false << true << 1
                                       << QStringList{"0001-0005: bad reply: checksum mismatch"} << QByteArray("EARLIER");
        // A reply of valid checksum that is no card record: not an empty slot.
        QTest::newRow("23 characters for card 4") << QStringList{"reply=HB0004:0000000000ABCDEF010XXXX"} << 5 << false << true << 1
                                                  << QStringList{"0004: bad reply: 23 characters, 24 expected"}
                                                  << QByteArray("EARLIER");
        // With --keep-partial the file is written with what was read: card 2 only, since card 4's
        // reply was rejected.
        QTest::newRow("23 characters for card 4, keep partial")
            << QStringList{"reply=HB0004:0000000000ABCDEF010XXXX"} << 5 << true << true << 1
            << QStringList{"0004: bad reply: 23 characters, 24 expected"} << card2;
        // Fault texts write CR and LF as backslash escapes, and the expected message quotes the
        // bad field with the same escapes.
        QTest::newRow("CR LF in card 2") << QStringList{"reply=HB0002:00000000DEADBEEF0\\x0D\\x0A12XX1"} << 5 << true << true << 1
                                         << QStringList{"0002: bad reply: AppNo \"0\\x0D\" is not well-formed"} << card4;
        QTest::newRow("commas in card 2") << QStringList{"reply=HB0002:00000000DEAD,EEF07112XX1"} << 5 << true << true << 1
                                          << QStringList{"0002: bad reply: card ID \"00000000DEAD,EEF\" is not well-formed"} << card4;
        QTest::newRow("refusal for card 3 only") << QStringList{"reply=HB0003:\\x0E" "E"} << 5 << false << true << 1
                                                 << QStringList{"0003: refused (E)"} << QByteArray("EARLIER");
        // Numbers that fail for the same reason and sit side by side merge into one range
        // (0001-0002). A different reason gets its own line, in number order.
        QTest::newRow("two reasons") << QStringList{"reply=HB0001:x", "reply=HB0002:y", "reply=HB0005:\\x0E" "A"} << 5
                                     << false << true << 1
                                     << QStringList{"0001-0002: bad reply: 1 characters, 24 expected", "0005: refused (A)"}
                                     << QByteArray("EARLIER");
        QTest::newRow("all-zero ID of a good reply") << QStringList{"reply=HB0004:000000000000000001012340"} << 5 << false << true
                                                     << 0 << none << card2;
    }
    void readFailuresKeepTheEarlierFile()
    {
        QFETCH(QStringList, faults);
        QFETCH(int, last);
        QFETCH(bool, keepPartial);
        QFETCH(bool, earlierFile);
        QFETCH(int, exitCode);
        QFETCH(QStringList, notRead);
        QFETCH(QByteArray, file);
        // Cards 2 and 4 are the only cards the controller holds; every other number in 1..last is
        // empty.
        Store(2, "00000000DEADBEEF", "07", "1", "12XX", "1");
        Store(4, "0000000000ABCDEF");
        const QByteArray earlier = "0009,0000000000000009,01,0,XXXX,0,\r\n";
        if (earlierFile)
            WriteFile("out.txt", earlier);
        SetFaults(faults);
        QStringList arguments{"cards", "read", "--from", "1", "--to", QString::number(last), "--out", Path("out.txt")};
        if (keepPartial)
            arguments << "--keep-partial";
        const CliRun run = Cli("tcp", arguments);

        QCOMPARE(run.exitCode, exitCode);
        // In the file column, "EARLIER" and "NONE" are markers; any other value is the exact
        // content expected.
        if (file == "EARLIER")
            QCOMPARE(ReadFile("out.txt"), earlier);
        else if (file == "NONE")
            QVERIFY(!QFileInfo::exists(Path("out.txt")));
        else
            QCOMPARE(ReadFile("out.txt"), file);
        if (notRead.isEmpty()) {
            QCOMPARE(run.err, QString());
            return;
        }
        // Adds up the numbers each listed line names: a range "0001-0005" counts 5 - 1 + 1 = 5,
        // and a single number counts 1. The heading must give this total against last; the "two
        // reasons" row gives "2 + 1 = 3 of 5".
        int failed = 0;
        for (const QString &line : notRead) {
            // Each failure line stands on its own, indented two blanks.
            QVERIFY2(run.err.contains("\n  " + line + "\n"), qPrintable(run.err));
            const QString numbers = line.section(':', 0, 0);
            failed += numbers.contains('-') ? numbers.section('-', 1).toInt() - numbers.section('-', 0, 0).toInt() + 1 : 1;
        }
        QVERIFY2(run.err.startsWith(QStringLiteral("cards read: %1 of %2 card numbers not read:\n").arg(failed).arg(last)),
                 qPrintable(run.err));
        // The closing message depends on the options: --keep-partial says the file was written
        // without some cards; otherwise it says whether an earlier file was kept.
        if (keepPartial)
            QVERIFY2(run.err.contains("written without the"), qPrintable(run.err));
        else
            QVERIFY2(run.err.contains(earlierFile ? "not written (the earlier file is kept)" : "not written;"), qPrintable(run.err));
    }

    // Cards 3 and 4 go unanswered: the read of 1..9999 ends there instead of
    // trying every number, says why, and keeps the earlier file.
    void readEndsWhenTheControllerStopsAnswering()
    {
        // Only card 2 is held. Cards 1 and 2 answer once each, giving the 2 in the HB count.
        Store(2, "00000000DEADBEEF");
        const QByteArray earlier = "0009,0000000000000009,01,0,XXXX,0,\r\n";
        WriteFile("out.txt", earlier);
        SetFaults({"silent=HB0003,HB0004"});
        const CliRun run = Cli("tcp", {"cards", "read", "--from", "1", "--to", "9999", "--out", Path("out.txt")});
        QCOMPARE(run.exitCode, 1);
        // After the two answered numbers, the expected count allows kUnansweredCardNumbers
        // unanswered numbers, each requested kCardAttempts times, and not one request more.
        QCOMPARE(Commands().count("HB"), 2 + kUnansweredCardNumbers * kCardAttempts);
        QCOMPARE(ReadFile("out.txt"), earlier);
        QVERIFY2(run.err.contains("\n  0003-0004: no answer\n"), qPrintable(run.err));
        QVERIFY2(run.err.contains("cards read: The controller stopped answering at card 0003"), qPrintable(run.err));
    }

    void writeChecksEveryLineFirst_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<QList<int>>("stored");   // card numbers 1..50 the controller holds afterwards
        QTest::addColumn<QStringList>("badLines"); // as listed on the error stream

        // The hand-made bad lines beside good ones.
        const QByteArray mixed = "1,AAAA,01,0,XXXX,0,\r\n"
                                 "2,BBBB,123,0,XXXX,0,\r\n"   // AppNo 123 was written as 23
                                 "3,CCCC,01,45,XXXX,0,\r\n"   // Type 45 as 5
                                 "4,DDDD,01,0,123456,0,\r\n"  // PIN 123456 as 1234
                                 "5,EEEE,01,0,XXXX,34,\r\n"   // APB 34 as 4
                                 "6," + QByteArray(100, 'A') + ",01,0,XXXX,0,\r\n" // ID cut to its last 16
                                 "7,00G0,01,0,XXXX,0,\r\n"    // not hexadecimal
                                 "0,FFFF,01,0,XXXX,0,\r\n"    // card number 0
                                 "x8,FFFF,01,0,XXXX,0,\r\n"   // letters
                                 "-9,FFFF,01,0,XXXX,0,\r\n"   // negative
                                 "JUNK\r\n"
                                 "12,ABCD,01,0,12,1,\r\n";
        const QStringList mixedBad{
            "line 2: AppNo \"123\" is not in 0..99",
            "line 3: Type \"45\" is not in 0..9",
            "line 4: PIN \"123456\" is longer than 4 characters",
            "line 5: APB \"34\" is not in 0..9",
            "line 6: card ID \"AAAAAAAAAAAAAAAAAAAAAAAA...\" has 100 digits, at most 16",
            "line 7: card ID \"000000000000" "00G0\" is not hexadecimal",
            "line 8: card number \"0\" is not in 1..100000",
            "line 9: card number \"x8\" is not a decimal number",
            "line 10: card number \"-9\" is not a decimal number",
            "line 11: not a card: a card number and a card ID are needed",
        };
        // Without --skip-bad no command goes out while any line is bad, not even the HK that
        // --delete-all asks for.
        QTest::newRow("bad lines: nothing sent") << mixed << QStringList{} << 1 << QByteArrayList{} << QList<int>{} << mixedBad;
        QTest::newRow("bad lines: no delete-all either") << mixed << QStringList{"--delete-all"} << 1 << QByteArrayList{}
                                                         << QList<int>{} << mixedBad;
        QTest::newRow("bad lines skipped") << mixed << QStringList{"--skip-bad"} << 1 << QByteArrayList{"HA", "HA"}
                                           << QList<int>{1, 12} << mixedBad;
        QTest::newRow("bad lines skipped, high speed") << mixed << QStringList{"--skip-bad", "--high-speed"} << 1
                                                       << QByteArrayList{"HP"} << QList<int>{1, 12} << mixedBad;
        QTest::newRow("bad lines skipped, delete all") << mixed << QStringList{"--skip-bad", "--delete-all", "--no-snapshot"} << 1
                                                       << QByteArrayList{"HK", "HA", "HA"} << QList<int>{1, 12} << mixedBad;
        // A show text is checked only when it is sent.
        const QByteArray longText = "1,AAAA,01,0,XXXX,0,ABCDEFGHIJKLMNOPQ\r\n2,BBBB,01,0,XXXX,0,Gate\r\n";
        // The 17-character show text is checked only when --show-text sends it. Without that
        // option both cards go out and the exit code is 0.
        QTest::newRow("long show text, not sent") << longText << QStringList{"--high-speed"} << 0 << QByteArrayList{"HP"}
                                                  << QList<int>{1, 2} << QStringList{};
        QTest::newRow("long show text, sent") << longText << QStringList{"--high-speed", "--show-text"} << 1
                                              << QByteArrayList{} << QList<int>{}
                                              << QStringList{"line 1: show text \"ABCDEFGHIJKLMNOPQ\" takes 17 bytes, at most 16 fit"};
        // A bad line costs no good card of its batch of 20.
        QByteArray fifty;
        for (int n = 1; n <= 50; ++n)
            fifty += QByteArray::number(n) + (n == 7 || n == 33 ? ",ZZZZ" : ",ABCD") + ",01,0,XXXX,0,\r\n";
        QList<int> good;
        for (int n = 1; n <= 50; ++n)
            if (n != 7 && n != 33)
                good << n;
        QTest::newRow("batches of good cards only") << fifty << QStringList{"--skip-bad", "--high-speed"} << 1
                                                    << QByteArrayList{"HP", "HP", "HP"} << good
                                                    << QStringList{"line 7: card ID \"000000000000ZZZZ\" is not hexadecimal",
                                                                   "line 33: card ID \"000000000000ZZZZ\" is not hexadecimal"};
    }
    void writeChecksEveryLineFirst()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArrayList, commands);
        QFETCH(QList<int>, stored);
        QFETCH(QStringList, badLines);
        WriteFile("check.txt", file);
        const CliRun run = Cli("tcp", QStringList{"cards", "write", Path("check.txt")} + options);

        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(Commands(), commands);
        QCOMPARE(StoredNumbers(50), stored);
        QStringList listed;
        // Bad lines are read back from the error stream by their two-blank indent, which mid(2)
        // removes.
        for (const QString &line : run.err.split('\n'))
            if (line.startsWith("  line "))
                listed << line.mid(2);
        QCOMPARE(listed, badLines);
        if (!badLines.isEmpty() && !options.contains("--skip-bad"))
            QVERIFY2(run.err.contains("nothing was sent (--skip-bad sends the other lines)"), qPrintable(run.err));
        if (options.contains("--skip-bad"))
            QVERIFY2(run.err.contains(QStringLiteral("%1 bad lines not sent").arg(badLines.size())), qPrintable(run.err));
        // Each HP request's card count comes from its length: 6 characters before the records,
        // then 31 per card, so a 20-card batch is 6 + 620 = 626 characters. The counts must add up
        // to the cards held, and none may exceed 20.
        if (options.contains("--high-speed") && commands.contains("HP")) {
            QList<int> sizes;
            for (const sim::LogEntry &entry : m_controller->Log())
                if (entry.direction == "request" && entry.text.mid(4, 2) == "HP")
                    sizes << int((entry.text.size() - 6) / 31);
            QCOMPARE(std::accumulate(sizes.begin(), sizes.end(), 0), int(stored.size()));
            for (int size : sizes)
                QVERIFY(size <= 20);
        }
    }

    void writeFailureNamesTheLine()
    {
        // The controller refuses card 2 only; the write stops there.
        SetFaults({"reply=HA0002:\\x0E" "C"});
        WriteFile("stop.txt", "1,AAAA,01,0,XXXX,0,\r\n2,BBBB,01,0,XXXX,0,\r\n3,CCCC,01,0,XXXX,0,\r\n");
        const CliRun run = Cli("tcp", {"cards", "write", Path("stop.txt")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.startsWith("cards written: 1 in "), qPrintable(run.out));
        QVERIFY2(run.err.contains("Error Code:23 Error!\n"), qPrintable(run.err));
        QVERIFY2(run.err.contains("cards write: line 2 (card 2) not taken: "), qPrintable(run.err));
        QVERIFY2(run.err.contains("; 2 cards not sent\n"), qPrintable(run.err));
        QCOMPARE(Commands(), (QByteArrayList{"HA", "HA", "HA", "HA", "HA", "HA"}));
    }

    void deleteAllRefused()
    {
        // Every HK is refused. Five HK requests are expected, and the error must name the result
        // code shown.
        SetFaults({"refuse=HK:B"});
        const CliRun run = Cli("tcp", {"cards", "delete-all", "--no-snapshot"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("(result 22)"), qPrintable(run.err));
        QCOMPARE(Commands(), QByteArrayList(5, "HK"));
    }

    // A long job shows done/total on a terminal's error stream and nothing
    // on a pipe (readIntoCardFile checks the pipe).
    void progressOnATerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        // The progress text expected for each job on the terminal. The delete-all row counts to
        // 1000/1000, although the in-process run sets the wait to zero.
        QTest::newRow("read") << QStringList{"cards", "read", "--from", "1", "--to", "5", "--out", "OUT"} << "cards 5/5";
        QTest::newRow("write") << QStringList{"cards", "write", "IN"} << "cards 3/3";
        QTest::newRow("delete-all wait") << QStringList{"cards", "delete-all", "--no-snapshot"} << "delete-all wait 1000/1000";
    }
    void progressOnATerminal()
    {
#ifdef Q_OS_UNIX
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        arguments.replaceInStrings("OUT", Path("out.txt"));
        WriteFile("in.txt", "1,AAAA,01,0,XXXX,0,\r\n2,BBBB,01,0,XXXX,0,\r\n3,CCCC,01,0,XXXX,0,\r\n");
        arguments.replaceInStrings("IN", Path("in.txt"));
        // The slave end of a pseudo-terminal becomes the program's error stream, so the program
        // sees a terminal there; the master end collects what it wrote.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(slave >= 0);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        const CliRun run = Cli("tcp", arguments, slave);
        ::close(slave);
        QByteArray terminal;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            terminal.append(buffer, n);
        ::close(master);
        QCOMPARE(run.exitCode, 0);
        // Each progress update starts with a carriage return, so it overwrites the one before on
        // the same line.
        QVERIFY2(terminal.contains("\r" + line.toLatin1()), terminal.constData());
        // The line is cleared at the end, so what follows starts clean.
        QVERIFY2(terminal.endsWith("\r"), terminal.constData());
#else
        QSKIP("pseudo-terminals exist on Unix-like systems only");
#endif
    }

    // Card read and card write against a controller with faults: every run
    // ends with correct data (exit 0) or a reported failure (exit 1) that
    // leaves the earlier file as it was; every card the controller holds
    // afterwards is exactly the card of the file.
    // A controller that answers every request 600 ms late, after the reply
    // time-out: each card read is that card's, or the read fails and says so.
    void readFromAControllerAnsweringLate_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("udp") << "udp";
    }
    void readFromAControllerAnsweringLate()
    {
        QFETCH(QString, transport);
        QByteArray expected;
        for (int n = 1; n <= 4; ++n) {
            // n * 11, padded to two digits, gives IDs ending in 11, 22, 33 and 44, so each card's
            // ID differs and a reply given to the wrong number would show.
            const QString id = QStringLiteral("00000000000000%1").arg(n * 11, 2, 10, QLatin1Char('0'));
            Store(n, id);
            expected += QStringLiteral("%1,%2,01,0,XXXX,0,\r\n").arg(n, 4, 10, QLatin1Char('0')).arg(id).toLatin1();
        }
        const QByteArray earlier = "0009,0000000000000009,01,0,XXXX,0,\r\n";
        WriteFile("out.txt", earlier);
        sim::FaultOptions faults;
        faults.latencyMs = 600;
        m_server->SetFaults(faults);
        const CliRun read = Cli(transport, {"cards", "read", "--from", "1", "--to", "4", "--out", Path("out.txt")});
        // Either outcome is allowed. A success must hold exactly each card's own data, and a
        // failure must leave the earlier file and report the numbers not read.
        if (read.exitCode == 0)
            QCOMPARE(ReadFile("out.txt"), expected);
        else
            QCOMPARE(ReadFile("out.txt"), earlier);
        QVERIFY2(read.exitCode == 0 || read.err.contains(" card numbers not read:"), qPrintable(read.err));
    }

    void faultMatrix_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("highSpeed");
        const struct
        {
            const char *name;
            QStringList faults;
            bool tcpOnly;
        } kinds[] = {
            {"lost replies", {"drop=0.3"}, false},
            {"bad checksums", {"badcrc=0.4"}, false},
            // Most attempts fail: the failure paths, with partial results.
            {"mostly bad checksums", {"badcrc=0.85"}, false},
            {"1-byte pieces", {"split=1"}, false},
            {"disconnect", {"disconnect-after=5"}, true},
            {"refusals", {"refuse=HB:D", "refuse=HA:D", "refuse=HP:D"}, false},
            {"malformed record", {"reply=HB0003:00000000000000\\x0D\\x0A" "01012340"}, false},
            {"lost replies and pieces", {"drop=0.2", "split=3", "badcrc=0.2"}, false},
            // Replies that come after the reply time-out belong to their own
            // card, never to the next one.
            {"late replies", {"late=HB0003:700", "late=HB0005:1300", "late=HA0003:700", "late=HP:700"}, false},
        };
        // Every fault kind runs over both transports, with and without --high-speed, except that
        // kinds marked tcpOnly skip UDP. That makes 9 × 2 + 8 × 2 = 34 rows. High-speed rows use
        // seed 7 and the others seed 3.
        for (const char *transport : {"tcp", "udp"})
            for (const auto &kind : kinds)
                for (bool highSpeed : {false, true}) {
                    if (kind.tcpOnly && QByteArrayView(transport) == "udp")
                        continue;
                    QTest::addRow("%s, %s%s", transport, kind.name, highSpeed ? ", high speed" : "")
                        << QString::fromLatin1(transport) << kind.faults << quint32(highSpeed ? 7 : 3) << highSpeed;
                }
    }
    void faultMatrix()
    {
        QFETCH(QString, transport);
        QFETCH(QStringList, faults);
        QFETCH(quint32, seed);
        QFETCH(bool, highSpeed);
        const QList<CardRecord> cards{
            {"0002", "00000000DEADBEEF", "07", "1", "12XX", "1", {}},
            {"0003", "0000000000ABCDEF", "01", "0", "XXXX", "0", {}},
            {"0005", "1234567890ABCDEF", "99", "9", "9999", "9", {}},
            {"0008", "0000000000000001", "00", "0", "X1X2", "0", {}},
        };
        // The stored number is cardNo.toInt(), so "0002" becomes 2. The expected file rebuilds
        // each card's line with its four-digit number and an empty show text.
        for (const CardRecord &card : cards)
            Store(card.cardNo.toInt(), card.cardId, card.appNo, card.type, card.pin, card.apb);
        QByteArray expected;
        for (const CardRecord &card : cards)
            expected += QStringList{card.cardNo, card.cardId, card.appNo, card.type, card.pin, card.apb, ""}.join(',').toLatin1() + "\r\n";

        // Read: the file is replaced only by a complete, correct read.
        const QByteArray earlier = "0009,0000000000000009,01,0,XXXX,0,\r\n";
        WriteFile("out.txt", earlier);
        SetFaults(faults, seed);
        // The read covers 1..8, with cards held at 2, 3, 5 and 8 and empty slots at 1, 4, 6 and 7.
        const CliRun read = Cli(transport, {"cards", "read", "--from", "1", "--to", "8", "--out", Path("out.txt")});
        QVERIFY2(read.exitCode == 0 || read.exitCode == 1, qPrintable(read.err));
        if (read.exitCode == 0) {
            QCOMPARE(ReadFile("out.txt"), expected);
            QCOMPARE(read.err, QString());
        } else {
            QCOMPARE(ReadFile("out.txt"), earlier);
            QVERIFY2(read.err.contains(" card numbers not read:\n  "), qPrintable(read.err));
        }

        // Write: every card the controller holds is the file's card.
        m_server->SetFaults({});
        m_controller->Cards()->Clear();
        m_controller->ClearLog();
        WriteFile("in.txt", expected);
        SetFaults(faults, seed);
        QStringList arguments{"cards", "write", Path("in.txt")};
        if (highSpeed)
            arguments << "--high-speed";
        const CliRun write = Cli(transport, arguments);
        m_server->SetFaults({});
        QVERIFY2(write.exitCode == 0 || write.exitCode == 1, qPrintable(write.err));
        int held = 0;
        // A missing card is allowed only when the write failed. A card that is held must match the
        // file in every field the write sends.
        for (const CardRecord &card : cards) {
            const auto stored = m_controller->Cards()->Get(card.cardNo.toInt());
            if (!stored) {
                QVERIFY2(write.exitCode == 1, qPrintable(card.cardNo + " missing after exit 0"));
                continue;
            }
            ++held;
            QCOMPARE(stored->cardId, card.cardId);
            QCOMPARE(stored->appNo, card.appNo);
            QCOMPARE(stored->type, card.type);
            QCOMPARE(stored->pin, card.pin);
            QCOMPARE(stored->apb, card.apb);
        }
        // The number of cards held must equal the file cards found, so no card under any other
        // number was made.
        QCOMPARE(m_controller->Cards()->Count(), held); // nothing else was made up
        if (write.exitCode == 0) {
            QCOMPARE(held, int(cards.size()));
            QCOMPARE(write.err, QString());
        } else {
            // A failed write must report a controller error code and the line that was not taken.
            QVERIFY2(write.err.contains("Error Code:") && write.err.contains(" not taken: "), qPrintable(write.err));
        }
    }
};

QTEST_MAIN(TestCardIo)
#include "test_card_io.moc"
