// How long the parameter window takes to open: construction (with the ten
// thousand PIN lock times), showing and the first paint; then the start-up
// read (every group read on opening) from a virtual controller in this
// process over UDP, beside the same reads sent without a window in the same
// run; and opening the PIN lock time list. Prints the figures; asserts nothing.

#include "link/device_link.h"
#include "parameters/core/parameter_link.h"
#include "parameters/groups/group_registry.h"
#include "parameters/window/parameter_window.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

using namespace doralix;

namespace {
constexpr int kRuns = 7;
constexpr int kLimitMs = 10000;
// A request and a reply for every read of the groups read on opening.
qsizetype EntriesPerOpening()
{
    qsizetype reads = 0;
    for (const parameters::GroupDefinition *group : parameters::ParameterGroups())
        reads += group->readOnOpen ? parameters::GroupReadCount(*group) : 0;
    return 2 * reads;
}
const qsizetype kEntriesPerOpening = EntriesPerOpening();

// The groups read on opening, by file.
QString GroupsReadOnOpening()
{
    QStringList files;
    for (const parameters::GroupDefinition *group : parameters::ParameterGroups()) {
        if (group->readOnOpen)
            files << QLatin1String(group->fileName);
    }
    return files.join(QLatin1String(", "));
}

// The same reads sent one after the other, without a window: what the
// opening costs on the wire alone.
double BareReadsMs()
{
    QElapsedTimer timer;
    timer.start();
    for (const parameters::GroupDefinition *group : parameters::ParameterGroups()) {
        if (!group->readOnOpen)
            continue;
        for (const parameters::ReadStep &step : group->ReadSteps())
            parameters::SendCommand(step.command, step.echo);
    }
    return timer.nsecsElapsed() / 1e6;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);

    sim::VirtualController controller;
    sim::SimServer server(controller);
    if (!server.ListenUdp(QHostAddress::LocalHost, 0) ||
        !Link().OpenUdpLink(QStringLiteral("127.0.0.1"), server.UdpPort(), 0)) {
        out << "cannot start the virtual controller\n";
        return 1;
    }

    QList<double> construct, shown, startup, popup, bare;
    int pinLockValues = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<parameters::TfrmParameter>();
        construct.append(timer.nsecsElapsed() / 1e6);
        const qsizetype logBefore = controller.Log().size();
        window->show();
        QApplication::processEvents();
        shown.append(timer.nsecsElapsed() / 1e6);
        // Showing starts the start-up sequence; it ends with the last reply.
        while (controller.Log().size() < logBefore + kEntriesPerOpening && timer.elapsed() < kLimitMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        startup.append(timer.nsecsElapsed() / 1e6);
        // The user opens the list of ten thousand PIN lock times.
        QComboBox *pinLockTimes = window->ItemBox(14);
        pinLockValues = pinLockTimes->count();
        QElapsedTimer open;
        open.start();
        pinLockTimes->showPopup();
        QApplication::processEvents();
        popup.append(open.nsecsElapsed() / 1e6);
        pinLockTimes->hidePopup();
        window->hide();
        window.reset();
        bare.append(BareReadsMs());
    }
    out << "parameter window, median of " << kRuns << " runs (ms):\n"
        << "  constructed              " << Median(construct) << "\n"
        << "  shown and painted        " << Median(shown) << "\n"
        << "  start-up read finished   " << Median(startup) << " (" << kEntriesPerOpening / 2
        << " exchanges of " << GroupsReadOnOpening() << ", virtual controller over UDP)\n"
        << "  the same reads, no window " << Median(bare) << " (baseline, same run)\n"
        << "  PIN lock time list shown " << Median(popup) << " (" << pinLockValues << " values)\n";
    return 0;
}
