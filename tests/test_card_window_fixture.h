#pragma once
// What the card window tests share: a virtual controller in this process
// reached over TCP through the one device link, scripted dialogs, a card
// window, and short-hands for the controller's request log and the grid.

#include "cards/core/card_writing.h"
#include "cards/window/card_data_window.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/desk_reader_panel.h"
#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "platform/dialogs.h"
#include "sim/cards/card_store.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class CardWindowFixture
{
public:
    // A fresh controller, linked over TCP; false when it cannot be reached.
    bool Start()
    {
        controller = std::make_unique<doralix::sim::VirtualController>();
        server = std::make_unique<doralix::sim::SimServer>(*controller);
        if (!server->ListenTcp(QHostAddress::LocalHost, 0))
            return false;
        doralix::Link().SetCurrentDeviceId("0001");
        doralix::Link().OpenTcpLink(QStringLiteral("127.0.0.1"), server->TcpPort());
        if (!QTest::qWaitFor([] { return doralix::Link().IsTcpConnected(); }, 5000))
            return false;
        doralix::Link().SetDeviceIdentified(true);
        doralix::SetDialogService(&dialogs);
        // The tests are about the window's own commands; the snapshot before
        // a delete-all has its own tests.
        doralix::WriteSetting(doralix::setting::kSnapshotsEnabled, QStringLiteral("0"));
        return true;
    }

    void Stop()
    {
        window.reset();
        doralix::SetDialogService(nullptr);
        doralix::Link().CloseLink();
        server.reset();
        controller.reset();
    }

    // A new window, shown, over an empty controller.
    void Reset()
    {
        window.reset();
        controller->Cards()->Clear();
        controller->ClearLog();
        server->SetFaults({});
        dialogs = doralix::ScriptedDialogs();
        window = std::make_unique<doralix::cards::TfrmCardData>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Request texts the controller received for `letters` (address included).
    QList<QByteArray> Requests(const char *letters = nullptr) const
    {
        QList<QByteArray> requests;
        for (const doralix::sim::LogEntry &entry : controller->Log())
            if (entry.direction == "request" && (!letters || entry.text.mid(4, 2) == letters))
                requests << entry.text;
        return requests;
    }

    void StoreCard(int cardNo, const QString &id, const QString &appNo = "01", const QString &pin = "XXXX")
    {
        QVERIFY(controller->Cards()->Put(cardNo, {{}, id, appNo, "0", pin, "0", {}}));
    }

    QStringList GridRow(int row) const
    {
        QStringList cells;
        const auto &model = window->Grid();
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(row, c).data().toString();
        return cells;
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    void WriteFile(const QString &name, const QByteArray &content) const
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray ReadFile(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Read from file" with `content`, the dialog answered with its path.
    void LoadGrid(const QByteArray &content)
    {
        WriteFile(QStringLiteral("in.txt"), content);
        dialogs.pathAnswers << Path(QStringLiteral("in.txt"));
        window->btnReadFile->click();
    }

    QPushButton *CancelButton() const
    {
        return window->ProgressWindow().findChild<QPushButton *>(QStringLiteral("btnCancel"));
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const doralix::MessageRequest &m : dialogs.messages)
            texts << m.text;
        return texts;
    }

    std::unique_ptr<doralix::sim::VirtualController> controller;
    std::unique_ptr<doralix::sim::SimServer> server;
    doralix::ScriptedDialogs dialogs;
    std::unique_ptr<doralix::cards::TfrmCardData> window;
    QTemporaryDir dir;
    // The delete-all wait costs event passes only.
    const doralix::ScopedTestWaits waits{{.deleteAllWait = std::chrono::milliseconds(0)}};
};
