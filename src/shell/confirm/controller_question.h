#pragma once
// Asks the user before a command that cannot be taken back (reboot,
// re-initialise, delete every card), naming the controller it goes to.

#include "shell/catalogue/text_id.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace doralix {

// "0001 (S/N 44000001)" in the current language; the address alone when the
// serial number is not known.
QString ControllerName(const QByteArray &address, const QByteArray &serialNumber);

// Shows `question` (a catalogue entry with %1 for the controller) about the
// controller at the link's current address, with Yes and No, No the default.
// True only when the user answered Yes.
bool ConfirmOnController(QWidget *parent, TextId question);

} // namespace doralix
