// Figures of the card window, each beside a baseline measured in the same run:
//  - loading a 100 000-line card file into the grid (time, extra memory), the
//    model/view grid beside a grid with one item per cell;
//  - reading cards 1..9999 from doralix-sim over TCP loopback, the
//    event-driven reply wait beside the 5 ms poll;
//  - reading with doralix-sim emulating a 19 200 baud line, beside the wire
//    time of the bytes exchanged;
//  - writing 9999 cards in high-speed batches beside writing them one by one,
//    over bare loopback and with doralix-sim answering after 1 ms as a
//    controller on a network does.
// Prints figures only; it judges nothing. The loopback runs are short and
// other programs share the machine: each is repeated and the best run shown.
//
//   bench_cards            all figures
//   bench_cards --quick    smaller baseline runs

#include "cards/core/card_file.h"
#include "cards/records/card_file_line.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "link/device_link.h"
#include "platform/dialogs.h"
#include "sim/fault_options.h"
#include "support/bench_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace doralix;
using namespace doralix::cards;
using doralix::bench::Best;
using doralix::bench::ConnectTcp;

namespace {

constexpr int kFileCards = 100000;
constexpr int kDeviceCards = 9999;
constexpr int kSlowBaud = 19200;
// A controller on a network takes about this long to answer.
constexpr int kAnswerMs = 1;
constexpr int kLoopbackRepeats = 3;
constexpr int kHighSpeedRepeats = 5;
// The slow line's runs take ten seconds each; this machine's scheduling
// hiccups (a sleep of 31 ms now and then takes 150) fall unevenly on them.
constexpr int kSlowLineRepeats = 3;

// Resident and peak resident memory of this process in kB, where the system tells.
struct Memory
{
    // Both stay -1 when /proc/self/status cannot be opened or lacks the field, and MeasureLoad
    // prints a negative figure as n/a.
    qint64 residentKb = -1;
    qint64 peakKb = -1;
};

// Reads the Linux status file line by line; simplified() folds the padding, so a line such as
// "VmRSS:    51200 kB" splits into VmRSS:, 51200 and kB, and the second part is taken as the kB
// figure.
Memory ReadMemory()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == "VmRSS:")
            m.residentKb = parts[1].toLongLong();
        if (parts.size() >= 2 && parts[0] == "VmHWM:")
            m.peakKb = parts[1].toLongLong();
    }
    return m;
}

// Writes `count` card lines of the form number, 16 hex digits, then fixed fields, each ended by
// CRLF; an unopenable path leaves no file and no error.
void WriteCardFile(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray chunk;
    for (int n = 1; n <= count; ++n) {
        // The card number is zero-padded to at least four digits, so 7 becomes 0007; the product
        // is taken in 64 bits because n times the constant overflows 32 bits, and at 100 000 it
        // still fits the 16 padded hex digits.
        chunk += QByteArray::number(n).rightJustified(4, '0') + ',' + QByteArray::number(quint64(n) * 2654435761u, 16).toUpper().rightJustified(16, '0')
               + ",01,0,XXXX,0,\r\n";
        // Writing whenever the buffer passes 1 MiB keeps the 100 000-line file from being held in
        // memory whole.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // The last partial chunk, under 1 MiB, is written here.
    file.write(chunk);
}

// Child process: load `path` one way and print "seconds residentKb peakKb rows".
int LoadChild(const QString &mode, const QString &path)
{
    // Runs in a child process of its own, so each grid's memory figures start from a fresh process
    // and the other grid's allocations never count; main comes here when the arguments are a mode
    // and a path.
    QElapsedTimer timer;
    int rows = 0;
    Memory before;
    if (mode == u"load-grid") {
        // The scripted dialog service answers the window's file dialog with `path`, so clicking
        // the read-file button loads it without a user.
        ScriptedDialogs dialogs;
        SetDialogService(&dialogs);
        TfrmCardData window;
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Memory is sampled only after the window is exposed, so the figures hold the loaded cards
        // and not the window itself.
        before = ReadMemory();
        dialogs.pathAnswers << path;
        timer.start();
        window.btnReadFile->click();
        // Lets the view handle the events the load posted before rows are counted and the clock is
        // read.
        QApplication::processEvents();
        rows = window.Grid().CardCount();
    } else {
        // Baseline grid: one QStandardItem per cell, filled from the card fields through the
        // member pointers in kCardColumns.
        QStandardItemModel model(0, kCardColumnCount);
        QTableView view;
        view.setModel(&model);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        before = ReadMemory();
        timer.start();
        // An unreadable file gives no rows; an unparseable line still gives a row of default
        // values, so rows match the file's lines.
        const QStringList lines = ReadCardFileLines(path).value_or(QStringList());
        for (const QString &line : lines) {
            const CardRecord card = ParseCardFileLine(line).value_or(CardRecord{});
            QList<QStandardItem *> items;
            for (auto member : kCardColumns)
                items << new QStandardItem(card.*member);
            model.appendRow(items);
        }
        QApplication::processEvents();
        rows = model.rowCount();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const Memory after = ReadMemory();
    // Peak is reported against the resident size before loading, so it counts transient memory the
    // final resident figure no longer shows.
    std::printf("%.3f %lld %lld %d\n", seconds, after.residentKb - before.residentKb, after.peakKb - before.residentKb, rows);
    return 0;
}

// Starts this program again once per mode and reads its one output line; a child that crashes,
// times out after 300 s or prints fewer than four fields is reported as failed.
void MeasureLoad(const QString &path)
{
    std::printf("\nLoading a %d-line card file into the grid\n", kFileCards);
    std::printf("%-34s %10s %14s %14s %8s\n", "grid", "seconds", "extra MB", "peak extra MB", "rows");
    for (const char *mode : {"load-grid", "load-items"}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
        child.waitForFinished(300000);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        const char *name = QByteArray(mode) == "load-grid" ? "model/view (card window)" : "baseline: one item per cell";
        if (f.size() < 4) {
            std::printf("%-34s (failed)\n", name);
            continue;
        }
        // Converts kB to MB with one decimal, e.g. 204800 kB gives 200.0.
        auto mb = [](const QByteArray &kb) { return kb.toLongLong() < 0 ? QByteArray("n/a") : QByteArray::number(kb.toDouble() / 1024.0, 'f', 1); };
        std::printf("%-34s %10s %14s %14s %8s\n", name, f[0].constData(), mb(f[1]).constData(), mb(f[2]).constData(), f[3].constData());
    }
}

// A doralix-sim program on a free TCP port.
struct SimProcess
{
    QProcess process;
    quint16 port = 0;

    // Starts the program named by DORALIX_SIM or the build-time path with "--tcp 0" so the system
    // picks the port, then reads the port from the first output line; no line within 10 s, or no
    // match giving port 0, returns false.
    bool Start(const QStringList &options)
    {
        const QString program = qEnvironmentVariable("DORALIX_SIM", QStringLiteral(DORALIX_SIM_PATH));
        process.start(program, QStringList{"--tcp", "0"} + options);
        if (!process.waitForReadyRead(10000))
            return false;
        const auto match = QRegularExpression(R"(tcp 127\.0\.0\.1:(\d+))").match(QString::fromLatin1(process.readLine()));
        port = quint16(match.captured(1).toUInt());
        return port != 0;
    }
    // Terminating in the destructor keeps a simulator from outliving the run or its early return.
    ~SimProcess()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

struct ReadFigures
{
    double seconds = 0;
    int cards = 0;
    qint64 wireBytes = 0;
    int exchanges = 0;
    double medianCycleMs = 0; // from one exchange's end to the next one's
};

// Reads cards first..last through the window's backup button with the given reply wait, measuring
// only the button's work; the wait is set back to event-driven afterwards so later calls start
// from it.
ReadFigures ReadThroughWindow(TfrmCardData &window, int first, int last, WaitStrategy wait)
{
    Link().SetWaitStrategy(wait);
    window.edtStartCardNo->setText(QString::number(first));
    window.edtEndCardNo->setText(QString::number(last));
    ReadFigures figures;
    {
        const bench::ExchangeMeter meter;
        window.btnBackupClick();
        figures.seconds = meter.Seconds();
        figures.wireBytes = meter.WireBytes();
        figures.exchanges = meter.Exchanges();
        figures.medianCycleMs = bench::Median(meter.CyclesMs());
    }
    figures.cards = window.Grid().CardCount();
    Link().SetWaitStrategy(WaitStrategy::EventDriven);
    return figures;
}

void PrintRead(const char *name, int first, int last, const ReadFigures &f)
{
    // The rate counts card numbers asked for, not cards found: 1..300 in 1.5 s gives 200.
    const int numbers = last - first + 1;
    std::printf("%-34s %6d..%-6d %9.2f %12.0f %8d\n", name, first, last, f.seconds, numbers / f.seconds, f.cards);
}

// Writes whatever cards the grid holds at the time, in batches when high speed is ticked, and
// restores the event-driven wait afterwards.
double WriteThroughWindow(TfrmCardData &window, bool highSpeed, WaitStrategy wait)
{
    Link().SetWaitStrategy(wait);
    window.cbx_highspeed->setChecked(highSpeed);
    QElapsedTimer timer;
    timer.start();
    window.btnRestoreClick();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    Link().SetWaitStrategy(WaitStrategy::EventDriven);
    return seconds;
}

// The headless platform warns on every raise() of the progress window;
// those lines would bury the figures.
QtMessageHandler g_defaultHandler = nullptr;

// Drops only messages starting with that prefix and hands every other one to the handler that was
// installed before.
void QuietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built, since the platform is chosen then; a platform given by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication so warnings raised while the platform starts are filtered too.
    g_defaultHandler = qInstallMessageHandler(QuietPlatform);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child run of MeasureLoad returns here without touching the simulator.
    if (args.size() == 3 && (args[1] == u"load-grid" || args[1] == u"load-items"))
        return LoadChild(args[1], args[2]);
    const bool quick = args.contains(QStringLiteral("--quick"));
    // Poll and slow-line baselines cover fewer cards because each card costs them at least the
    // poll interval or its line time.
    const int pollCards = quick ? 100 : 300;
    const int slowCards = quick ? 100 : 300;

    QTemporaryDir dir;
    const QString bigFile = dir.filePath(QStringLiteral("cards-100000.txt"));
    const QString deviceFile = dir.filePath(QStringLiteral("cards-9999.txt"));
    WriteCardFile(bigFile, kFileCards);
    WriteCardFile(deviceFile, kDeviceCards);
    MeasureLoad(bigFile);

    ScriptedDialogs dialogs;
    SetDialogService(&dialogs);
    TfrmCardData window;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    SimProcess sim;
    if (!sim.Start({"--cards", QString::number(kDeviceCards)}) || !ConnectTcp(sim.port)) {
        std::fprintf(stderr, "doralix-sim could not be started or reached\n");
        return 1;
    }
    std::printf("\nReading cards from doralix-sim over TCP loopback (%d cards stored; best of %d)\n", kDeviceCards,
                kLoopbackRepeats);
    std::printf("%-34s %13s %9s %12s %8s\n", "reply wait", "range", "seconds", "numbers/s", "cards");
    ReadFigures fastRead = ReadThroughWindow(window, 1, kDeviceCards, WaitStrategy::EventDriven);
    for (int i = 1; i < kLoopbackRepeats; ++i) {
        const ReadFigures again = ReadThroughWindow(window, 1, kDeviceCards, WaitStrategy::EventDriven);
        if (again.seconds < fastRead.seconds)
            fastRead = again;
    }
    PrintRead("event-driven", 1, kDeviceCards, fastRead);
    PrintRead("baseline: 5 ms poll", 1, pollCards, ReadThroughWindow(window, 1, pollCards, WaitStrategy::Poll5ms));

    std::printf("\nWriting %d cards to doralix-sim over TCP loopback (best of %d high-speed, %d normal runs)\n",
                kDeviceCards, kHighSpeedRepeats, kLoopbackRepeats);
    // Queues the file dialog's answer so the read-file click loads the 9999 cards that every
    // following write sends.
    dialogs.pathAnswers << deviceFile;
    window.btnReadFileClick();
    std::printf("%-34s %9s %12s %10s\n", "mode", "seconds", "cards/s", "exchanges");
    const double highSpeed = Best(kHighSpeedRepeats, [&] { return WriteThroughWindow(window, true, WaitStrategy::EventDriven); });
    const double normal = Best(kLoopbackRepeats, [&] { return WriteThroughWindow(window, false, WaitStrategy::EventDriven); });
    // Rounds up: (9999 + 19) / 20 = 500 batches, 499 of 20 cards and the last of 19.
    const int batches = (kDeviceCards + 19) / 20;
    std::printf("%-34s %9.2f %12.0f %10d\n", "high speed (HP, 20 per exchange)", highSpeed, kDeviceCards / highSpeed, batches);
    std::printf("%-34s %9.2f %12.0f %10d\n", "baseline: normal (HA, one each)", normal, kDeviceCards / normal, kDeviceCards);
    // Above 1 the high-speed mode was faster by that factor.
    std::printf("%-34s %9.1fx\n", "high speed / normal", normal / highSpeed);
    const double highSpeedPoll = WriteThroughWindow(window, true, WaitStrategy::Poll5ms);
    std::printf("%-34s %9.2f %12.0f %10d\n", "high speed, 5 ms poll", highSpeedPoll, kDeviceCards / highSpeedPoll, batches);

    // Closed before the next simulator starts so the link connects to it alone; the first
    // simulator keeps running until main returns.
    Link().CloseLink();
    // This simulator is started without --cards: the writes send cards to it and read nothing
    // back.
    SimProcess answeringSim;
    if (!answeringSim.Start({"--latency", QString::number(kAnswerMs)}) || !ConnectTcp(answeringSim.port)) {
        std::fprintf(stderr, "doralix-sim --latency could not be started or reached\n");
        return 1;
    }
    std::printf("\nWriting %d cards to doralix-sim answering after %d ms (--latency %d)\n", kDeviceCards, kAnswerMs, kAnswerMs);
    std::printf("%-34s %9s %12s %10s\n", "mode", "seconds", "cards/s", "exchanges");
    // Each mode runs once here, unlike the best-of runs over bare loopback.
    const double highSpeedAnswer = WriteThroughWindow(window, true, WaitStrategy::EventDriven);
    const double normalAnswer = WriteThroughWindow(window, false, WaitStrategy::EventDriven);
    std::printf("%-34s %9.2f %12.0f %10d\n", "high speed (HP, 20 per exchange)", highSpeedAnswer, kDeviceCards / highSpeedAnswer, batches);
    std::printf("%-34s %9.2f %12.0f %10d\n", "baseline: normal (HA, one each)", normalAnswer, kDeviceCards / normalAnswer, kDeviceCards);
    std::printf("%-34s %9.1fx\n", "high speed / normal", normalAnswer / highSpeedAnswer);

    Link().CloseLink();
    SimProcess slowSim;
    if (!slowSim.Start({"--cards", QString::number(kDeviceCards), "--baud", QString::number(kSlowBaud)}) || !ConnectTcp(slowSim.port)) {
        std::fprintf(stderr, "doralix-sim --baud could not be started or reached\n");
        return 1;
    }
    std::printf("\nReading with doralix-sim emulating a %d baud line (%d bits per byte)\n", kSlowBaud, sim::FaultOptions::kBitsPerByte);
    std::printf("(\"over\": beyond the wire time; the whole run, then the median card, which leaves out the\n"
                " machine's scheduling hiccups that a long run always catches)\n");
    std::printf("%-34s %13s %9s %12s %8s %14s %14s %8s\n", "reply wait", "range", "seconds", "wire limit s", "over",
                "median card ms", "wire ms/card", "over");
    // The time the run's exchanged bytes need on a 19 200 baud line.
    const auto wireLimit = [](const ReadFigures &f) { return bench::WireSeconds(f.wireBytes, kSlowBaud); };
    for (const auto &[name, wait, count, repeats] :
         {std::tuple{"event-driven (best of 3)", WaitStrategy::EventDriven, slowCards, kSlowLineRepeats},
          std::tuple{"baseline: 5 ms poll", WaitStrategy::Poll5ms, slowCards, 1}}) {
        ReadFigures f = ReadThroughWindow(window, 1, count, wait);
        for (int run = 1; run < repeats; ++run) {
            const ReadFigures next = ReadThroughWindow(window, 1, count, wait);
            // The run kept is the one nearest its own wire limit, not the fastest, since runs may
            // exchange different byte counts.
            if (next.seconds / wireLimit(next) < f.seconds / wireLimit(f))
                f = next;
        }
        const double limit = wireLimit(f);
        // Spreads the wire limit evenly over the exchanges, e.g. 10 s over 300 exchanges gives
        // 33.3 ms; with no exchanges it is 0.
        const double cardLimitMs = f.exchanges > 0 ? limit * 1000.0 / f.exchanges : 0;
        std::printf("%-34s %6d..%-6d %9.2f %12.2f %7.1f%% %14.2f %14.2f %7.1f%%\n", name, 1, count, f.seconds, limit,
                    (f.seconds / limit - 1.0) * 100.0, f.medianCycleMs, cardLimitMs,
                    (f.medianCycleMs / cardLimitMs - 1.0) * 100.0);
    }
    Link().CloseLink();
    // Cleared before the local scripted service is destroyed, so no pointer to it remains set.
    SetDialogService(nullptr);
    return 0;
}
