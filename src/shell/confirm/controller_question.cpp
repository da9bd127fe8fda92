/*
 * Builds a controller's display name from its address and serial number, and asks a Yes/No
 * question that names the controller the link currently addresses.
 */
#include "shell/confirm/controller_question.h"

#include "link/device_link.h"
#include "platform/dialogs.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

namespace doralix {

QString ControllerName(const QByteArray &address, const QByteArray &serialNumber)
{
    const QString id = QString::fromLatin1(address);
    // A serial number made only of blanks counts as unknown, so the name is just the address.
    if (serialNumber.trimmed().isEmpty())
        return id;
    return Text(text::kControllerWithSerial).arg(id, QString::fromLatin1(serialNumber.trimmed()));
}

bool ConfirmOnController(QWidget *parent, TextId question)
{
    // The address and serial number are read from the link when the question is asked.
    const QString name = ControllerName(Link().CurrentDeviceId(), Link().ControllerSerialNumber());
    return ShowMessage(parent, Text(text::kSystemMessage), Text(question).arg(name), QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace doralix
