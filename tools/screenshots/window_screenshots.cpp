// doralix-screenshots FOLDER: draws the main window, the parameter window and
// the card window in English, Traditional Chinese and Simplified Chinese,
// each connected to a virtual controller that runs in this process over
// loopback TCP, and saves them as FOLDER/<window>-<language>.png.
//
// It writes to the settings store of whoever runs it: scripts/screenshots
// points XDG_CONFIG_HOME at a scratch folder first.

#include "cards/window/card_data_window.h"
#include "link/device_link.h"
#include "parameters/window/parameter_window.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/progress_window.h"
#include "shell/startup/doralix_application.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <functional>

namespace {

using namespace doralix;

constexpr int kCardsShown = 25;
constexpr int kWaitLimitMs = 30000;
constexpr int kSettleMs = 400;

struct LanguageShot
{
    int language;
    const char *suffix;
};
constexpr LanguageShot kLanguages[] = {
    {kEnglish, "english"}, {kTraditionalChinese, "traditional-chinese"}, {kSimplifiedChinese, "simplified-chinese"}};

// Lets events run until `done` holds; false after the wait limit.
bool WaitFor(const std::function<bool()> &done, int limitMs = kWaitLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Lets the window finish drawing what it just changed.
void Settle() { WaitFor([] { return false; }, kSettleMs); }

bool Save(QWidget &window, const QString &folder, const QString &name, const char *suffix)
{
    Settle();
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, QLatin1String(suffix)));
    if (!window.grab().save(path)) {
        QTextStream(stderr) << "doralix-screenshots: could not write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// The main window, connected over TCP to `port`; null when it did not connect.
std::unique_ptr<TfrmQX440NT> ConnectedMainWindow(quint16 port)
{
    auto settings = OpenSettingsStore();
    settings->setValue(QStringLiteral("MainActivePage"), QStringLiteral("2"));
    settings->setValue(QStringLiteral("NetIP"), QStringLiteral("127.0.0.1"));
    settings->setValue(QStringLiteral("NetNo"), int(port));
    settings.reset();

    auto window = std::make_unique<TfrmQX440NT>();
    window->show();
    auto *connect = window->findChild<QPushButton *>(QStringLiteral("btnTcpConnect"));
    if (!connect || !WaitFor([&] { return connect->isEnabled(); }))
        return nullptr;
    connect->click();
    if (!WaitFor([&] { return Link().DeviceIdentified() && !window->IsConnecting(); }))
        return nullptr;
    return window;
}

bool ShootLanguage(const LanguageShot &shot, quint16 port, const QString &folder)
{
    SelectLanguage(shot.language);
    std::unique_ptr<TfrmQX440NT> main = ConnectedMainWindow(port);
    if (!main) {
        QTextStream(stderr) << "doralix-screenshots: the main window did not connect\n";
        return false;
    }
    bool ok = Save(*main, folder, QStringLiteral("main-window"), shot.suffix);

    {
        parameters::TfrmParameter parameters(main.get());
        parameters.show();
        parameters.ApplyCaptions();
        // The opening read runs from the window's start timer.
        Settle();
        WaitFor([&] { return !main->ProgressWindow()->isVisible(); });
        // The door page shows more of the window than the notes page it opens on.
        auto *tabs = parameters.findChild<QTabWidget *>(QStringLiteral("pcMain"));
        if (QWidget *doors = parameters.findChild<QWidget *>(QStringLiteral("ts04")); tabs && doors)
            tabs->setCurrentWidget(doors);
        ok = Save(parameters, folder, QStringLiteral("parameter-window"), shot.suffix) && ok;
    }
    {
        cards::TfrmCardData cards(main.get(), main->ProgressWindow());
        cards.show();
        cards.ApplyCaptions();
        cards.edtStartCardNo->setText(QStringLiteral("1"));
        cards.edtEndCardNo->setText(QString::number(kCardsShown));
        cards.btnBackup->click();
        WaitFor([&] { return !main->ProgressWindow()->isVisible(); });
        ok = Save(cards, folder, QStringLiteral("card-window"), shot.suffix) && ok;
    }
    main.reset();
    Link().CloseLink();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    DoralixApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: doralix-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "doralix-screenshots: cannot create " << folder << "\n";
        return 1;
    }

    sim::VirtualController controller;
    controller.FillRandomCards(kCardsShown, 7);
    sim::SimServer server(controller);
    if (!server.ListenTcp(QHostAddress::LocalHost, 0)) {
        QTextStream(stderr) << "doralix-screenshots: no loopback TCP port for the virtual controller\n";
        return 1;
    }
    // Message boxes (the card read's "OK!") are answered without showing them.
    ScriptedDialogs dialogs;
    SetDialogService(&dialogs);

    bool ok = true;
    for (const LanguageShot &shot : kLanguages)
        ok = ShootLanguage(shot, server.TcpPort(), folder) && ok;
    SetDialogService(nullptr);
    return ok ? 0 : 1;
}
