/*
 * Defines the six logging categories declared in the header; QtWarningMsg makes each one show only
 * warnings and worse unless rules enable more.
 */
#include "platform/log_categories.h"

namespace doralix {

Q_LOGGING_CATEGORY(lcLink, "doralix.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcParameters, "doralix.parameters", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCards, "doralix.cards", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMaintenance, "doralix.maintenance", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSimulator, "doralix.simulator", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "doralix.shell", QtWarningMsg)

} // namespace doralix
