/*
 * Wraps every event delivery in a try block, so that an exception from a handler is shown in an
 * error box instead of ending the program. The event then counts as not handled.
 */
#include "shell/startup/doralix_application.h"

#include "platform/dialogs.h"
#include "shell/startup/program_start.h"

#include <exception>

namespace doralix {

DoralixApplication::DoralixApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool DoralixApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // The exception's text is decoded from the local 8-bit encoding.
        ShowUnhandledError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowUnhandledError(QStringLiteral("Unknown error"));
    }
    return false;
}

void ShowUnhandledError(const QString &message)
{
    ShowMessage(nullptr, ApplicationTitle(), message, QMessageBox::Critical, QMessageBox::Ok);
}

} // namespace doralix
