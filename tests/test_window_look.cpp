// How the windows look to a user, headless on a desktop-sized screen: disabled
// controls greyed in every language, the main, parameter and card windows
// sized to their content in every language (no empty band, nothing cut off,
// every parameter tab reachable without scrolling the tab bar), and file and
// folder choosers that start in the user's documents folder.

#include "cards/window/card_data_window.h"
#include "link/device_link.h"
#include "parameters/window/parameter_window.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/main_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace doralix;

namespace {

// A controller in this process, linked over UDP, so that the parameter
// window's opening read finds every tab.
struct LinkedController
{
    sim::VirtualController controller;
    sim::SimServer server{controller};

    bool Link()
    {
        if (!server.ListenUdp(QHostAddress::LocalHost, 0))
            return false;
        doralix::Link().SetCurrentDeviceId("0001");
        doralix::Link().SetDeviceIdentified(true);
        return doralix::Link().OpenUdpLink(QStringLiteral("127.0.0.1"), server.UdpPort(), 0);
    }
};

template <typename T>
T *Find(const QWidget *window, const char *name)
{
    auto *widget = window->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

QString LanguageName(int language) { return QStringLiteral("language %1").arg(language); }

} // namespace

class WindowLookTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disabledControlsAreGreyed_data();
    void disabledControlsAreGreyed();
    void windowsFitTheirContent_data();
    void windowsFitTheirContent();
    void choosersStartInTheDocumentsFolder();

private:
    ScriptedDialogs m_dialogs;
};

void WindowLookTest::init()
{
    OpenSettingsStore()->clear();
    WriteSetting(setting::kSnapshotsEnabled, QStringLiteral("0"));
    m_dialogs = ScriptedDialogs();
    SetDialogService(&m_dialogs);
}

void WindowLookTest::cleanup()
{
    SetDialogService(nullptr);
    Link().CloseLink();
    Link().SetDeviceIdentified(false);
    SetLanguageIndex(kEnglish);
}

void WindowLookTest::disabledControlsAreGreyed_data()
{
    QTest::addColumn<int>("language");
    for (int language = 0; language < kLanguageCount; ++language)
        QTest::newRow(qPrintable(LanguageName(language))) << language;
}

void WindowLookTest::disabledControlsAreGreyed()
{
    QFETCH(int, language);
    // Not connected: the function buttons and (before the first clock tick)
    // the connection page are disabled.
    TfrmQX440NT window;
    SetLanguageIndex(language);
    ApplyLanguageFont(&window);
    auto *button = Find<QPushButton>(&window, "btnParameter");
    auto *edit = Find<QLineEdit>(&window, "edComDeviceID");
    QVERIFY(!button->isEnabled() && !edit->isEnabled());

    const QPalette buttonColours = button->palette();
    const QPalette editColours = edit->palette();
    QCOMPARE(buttonColours.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(editColours.color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    const QColor greyButton = buttonColours.color(QPalette::Disabled, QPalette::ButtonText);
    const QColor greyText = editColours.color(QPalette::Disabled, QPalette::Text);
    QVERIFY2(greyButton != QColor(Qt::black), qPrintable(greyButton.name()));
    QVERIFY2(greyText != QColor(Qt::black), qPrintable(greyText.name()));
    QVERIFY(greyButton != buttonColours.color(QPalette::Active, QPalette::ButtonText));
    QVERIFY(greyText != editColours.color(QPalette::Active, QPalette::Text));
}

void WindowLookTest::windowsFitTheirContent_data() { disabledControlsAreGreyed_data(); }

void WindowLookTest::windowsFitTheirContent()
{
    QFETCH(int, language);
    OpenSettingsStore()->setValue(setting::kLanguageIndex, language);

    // Main window: exactly as high as its content, also once the content grows.
    TfrmQX440NT main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(LanguageIndex(), language);
    auto fitsExactly = [](const QWidget &w) {
        const QSize hint = w.sizeHint().expandedTo(w.minimumSizeHint());
        return hint.width() <= w.width() && hint.height() == w.height();
    };
    QTRY_VERIFY2(fitsExactly(main), qPrintable(QStringLiteral("%1x%2").arg(main.width()).arg(main.height())));
    const int plainHeight = main.height();
    Find<QWidget>(&main, "grpSetID")->show();
    QTRY_VERIFY(fitsExactly(main));
    QVERIFY(main.height() > plainHeight);
    Find<QWidget>(&main, "grpSetID")->hide();
    QTRY_COMPARE(main.height(), plainHeight);
    // Nothing of the status bar lies beyond the window.
    for (QWidget *panel : Find<QWidget>(&main, "sbStatus")->findChildren<QWidget *>()) {
        if (panel->isVisible())
            QVERIFY2(main.rect().contains(QRect(panel->mapTo(&main, QPoint()), panel->size())),
                     qPrintable(panel->objectName()));
    }

    // Parameter window: every tab reachable without scroll buttons, the
    // status bar closing the window at its bottom.
    LinkedController c;
    QVERIFY(c.Link());
    parameters::TfrmParameter parameters(&main);
    ApplyLanguageFont(&parameters);
    parameters.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parameters));
    const QTabBar *tabs = Find<QTabWidget>(&parameters, "pcMain")->tabBar();
    QVERIFY2(tabs->sizeHint().width() <= tabs->width(),
             qPrintable(QStringLiteral("tab bar %1 of %2").arg(tabs->width()).arg(tabs->sizeHint().width())));
    QVERIFY(parameters.sizeHint().width() <= parameters.width());
    QVERIFY(parameters.sizeHint().height() <= parameters.height());
    const QWidget *status = Find<QWidget>(&parameters, "sbMain");
    QCOMPARE(status->geometry().bottom(), parameters.rect().bottom());
    parameters.hide();

    // Card window: every column whole, headings included, without scrolling.
    cards::TfrmCardData cards(&main);
    ApplyLanguageFont(&cards);
    cards.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cards));
    QVERIFY(cards.sizeHint().width() <= cards.width() && cards.sizeHint().height() <= cards.height());
    const QTableView *grid = Find<QTableView>(&cards, "sgdCardData");
    const QHeaderView *header = grid->horizontalHeader();
    int columns = 0;
    for (int c = 0; c < header->count(); ++c) {
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(QString::number(c)));
        columns += header->sectionSize(c);
    }
    const int room = grid->viewport()->width();
    QVERIFY2(columns <= room, qPrintable(QStringLiteral("%1 of %2").arg(columns).arg(room)));
}

void WindowLookTest::choosersStartInTheDocumentsFolder()
{
    // A new user: nothing remembered, an empty home.
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const QString documents = QDir::toNativeSeparators(home.path() + QStringLiteral("/Documents/Doralix/"));
    auto lastStart = [this] { return m_dialogs.fileRequests.last().startPath; };

    {
        parameters::TfrmParameter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Find<QLineEdit>(&window, "edPath01")->text(), documents);
        QCOMPARE(Find<QLineEdit>(&window, "edPath02")->text(), documents);
        QVERIFY(QFileInfo(documents).isDir());
        Find<QPushButton>(&window, "btnOpenFile01")->click();   // cancelled
        QCOMPARE(m_dialogs.fileRequests.last().kind, FileRequest::Kind::Folder);
        QCOMPARE(lastStart(), documents);

        // A folder the user chose is where the next chooser and window start.
        const QString chosen = QDir::toNativeSeparators(home.path() + QStringLiteral("/backups/site A/"));
        QVERIFY(QDir().mkpath(chosen));
        m_dialogs.pathAnswers << chosen;
        Find<QPushButton>(&window, "btnOpenFile02")->click();
        Find<QPushButton>(&window, "btnOpenFile02")->click();
        QCOMPARE(lastStart(), chosen);
    }
    {
        parameters::TfrmParameter window;
        QCOMPARE(Find<QLineEdit>(&window, "edPath02")->text(),
                 QDir::toNativeSeparators(home.path() + QStringLiteral("/backups/site A/")));
        QCOMPARE(Find<QLineEdit>(&window, "edPath01")->text(), documents);
    }
    {
        cards::TfrmCardData window;
        window.show();
        window.btnReadFile->click();   // cancelled
        QCOMPARE(m_dialogs.fileRequests.last().kind, FileRequest::Kind::OpenFile);
        QCOMPARE(lastStart(), documents + QStringLiteral("card.txt"));
    }
    qputenv("HOME", previousHome);
}

int main(int argc, char **argv)
{
    // A desktop-sized screen (the offscreen default is 800 by 600): the
    // windows are sized to fit the screen they are on.
    QTemporaryDir configDir;
    QFile config(configDir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    WindowLookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_look.moc"
