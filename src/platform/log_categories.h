#pragma once
// One logging category per subsystem, all silent below warnings unless
// switched on (QT_LOGGING_RULES, or --verbose on each program):
//   doralix.link         transports opened and closed, every exchange with its frames
//   doralix.parameters   parameter groups read and written, backup and restore lines
//   doralix.cards        card ranges read and written, enrolment, the desk reader
//   doralix.maintenance  searches, the all backup and restore, snapshots
//   doralix.simulator    the virtual controller's requests, replies and faults
//   doralix.shell        start-up, identification, the text catalogue

#include <QLoggingCategory>

namespace doralix {

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcParameters)
Q_DECLARE_LOGGING_CATEGORY(lcCards)
Q_DECLARE_LOGGING_CATEGORY(lcMaintenance)
Q_DECLARE_LOGGING_CATEGORY(lcSimulator)
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace doralix
