#pragma once
// What the parameter tests share: a virtual controller in this process,
// reached over UDP through the one device link, and scripted dialogs that
// record every message box instead of showing it.

#include "link/device_link.h"
#include "parameters/records/record_shapes.h"
#include "platform/dialogs.h"
#include "sim/sim_server.h"
#include "sim/virtual_controller.h"

#include <QTest>
#include <memory>

class ParameterSimFixture
{
public:
    // Starts a fresh controller and links to it; false when it cannot.
    bool Start()
    {
        controller = std::make_unique<doralix::sim::VirtualController>();
        server = std::make_unique<doralix::sim::SimServer>(*controller);
        if (!server->ListenUdp(QHostAddress::LocalHost, 0))
            return false;
        doralix::Link().SetCurrentDeviceId("0001");
        doralix::Link().SetDeviceIdentified(true);
        dialogs = std::make_unique<doralix::ScriptedDialogs>();
        doralix::SetDialogService(dialogs.get());
        return doralix::Link().OpenUdpLink(QStringLiteral("127.0.0.1"), server->UdpPort(), 0);
    }

    void Stop()
    {
        doralix::SetDialogService(nullptr);
        doralix::Link().CloseLink();
        server.reset();
        controller.reset();
        dialogs.reset();
    }

    // Request texts the controller received (device address included).
    QStringList Requests() const
    {
        QStringList requests;
        for (const doralix::sim::LogEntry &entry : controller->Log()) {
            if (entry.direction == "request")
                requests << QString::fromLatin1(entry.text);
        }
        return requests;
    }

    // Stores `data` as record `number` of `shape`; an empty text makes the
    // controller refuse to read it.
    void SetRecord(const doralix::records::RecordShape &shape, int number, const QByteArray &data)
    {
        controller->State().SetRecord(shape, number, data);
    }
    QByteArray Record(const doralix::records::RecordShape &shape, int number) const
    {
        return controller->State().Record(shape, number);
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const doralix::MessageRequest &message : dialogs->messages)
            texts << message.text;
        return texts;
    }

    std::unique_ptr<doralix::sim::VirtualController> controller;
    std::unique_ptr<doralix::sim::SimServer> server;
    std::unique_ptr<doralix::ScriptedDialogs> dialogs;
};
