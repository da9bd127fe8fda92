/*
 * Keeps the application title in one function-local static and runs the program. The
 * single-instance guard is taken first and stays alive for the whole run. Then the title is reset,
 * the factory builds the main window and the event loop runs until it hands back the exit code.
 */
#include "shell/startup/program_start.h"

#include "platform/dialogs.h"
#include "shell/startup/doralix_application.h"
#include "shell/startup/single_instance_guard.h"

#include <QApplication>
#include <QWidget>
#include <exception>

namespace doralix {

namespace {

QString &Title()
{
    static QString title = QString::fromLatin1(kInitialApplicationTitle);
    return title;
}

} // namespace

QString ApplicationTitle()
{
    return Title();
}

void SetApplicationTitle(const QString &title)
{
    Title() = title;
}

int RunProgram(const MainWindowFactory &createMainWindow)
{
    // The guard is a local, so the lock stays held until RunProgram returns, event loop included.
    SingleInstanceGuard guard;
    if (!guard.TryAcquire()) {
        ShowMessage(nullptr, QString::fromLatin1(kAlreadyRunningCaption), QString::fromLatin1(kAlreadyRunningText),
                    QMessageBox::NoIcon, QMessageBox::Ok);
        return 0;
    }

    SetApplicationTitle(QString::fromLatin1(kInitialApplicationTitle));
    try {
        const std::unique_ptr<QWidget> mainWindow = createMainWindow();
        mainWindow->show();
        return QApplication::exec();
    } catch (const std::exception &error) {
        ShowUnhandledError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowUnhandledError(QStringLiteral("Unknown error"));
    }
    // Reached only after an exception has been shown in the error box.
    return 1;
}

} // namespace doralix
