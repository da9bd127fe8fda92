#pragma once
// How the program starts and runs: the single-instance check comes first,
// then the application title, the main window and the event loop.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace doralix {

inline constexpr char kInitialApplicationTitle[] = "Doralix";
inline constexpr char kAlreadyRunningText[] = "Program is already running!";
inline constexpr char kAlreadyRunningCaption[] = "System Message";

// The application's title: the caption of the standard error box. The main
// window replaces it with its own title text. (Kept apart from Qt's
// application name, which the single-instance lock relies on, and from its
// display name, which Qt would append to every window caption.)
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

// Runs the program on the application object that exists already (normally
// a DoralixApplication) and returns the exit code. A second copy shows
// "Program is already running!" and returns 0 before it creates any window
// or touches any setting. An error that escapes the event loop is shown in
// the standard error box and ends the program with 1.
int RunProgram(const MainWindowFactory &createMainWindow);

} // namespace doralix
