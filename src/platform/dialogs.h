#pragma once
// Message boxes and file/folder choosers go through one small service, so
// tests can answer them without a person and the windows never call the
// dialog classes directly.

#include <QMessageBox>
#include <QString>
#include <functional>

class QFont;
class QWidget;

namespace doralix {

struct MessageRequest
{
    QWidget *parent = nullptr;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter presses; none: the box's own choice.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

struct FileRequest
{
    enum class Kind { Folder, OpenFile, SaveFile };
    QWidget *parent = nullptr;
    Kind kind = Kind::OpenFile;
    QString caption;
    QString startPath;
    QString filter;
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    // Returns the button pressed.
    virtual QMessageBox::StandardButton Message(const MessageRequest &request) = 0;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString ChoosePath(const FileRequest &request) = 0;
};

// The service in use: the real dialogs unless a test installed another one.
DialogService &Dialogs();
// Installs a replacement (not owned); null puts the real dialogs back.
void SetDialogService(DialogService *service);

// The width a message box needs so that its window caption, drawn in a
// title bar with `font` (made bold, as title bars mostly are), is shown
// whole beside the title bar's icon and buttons.
int CaptionFittingWidth(const QString &caption, const QFont &font);

// Shorthands.
QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &caption, const QString &text,
                                        QMessageBox::Icon icon = QMessageBox::Information,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QString ChooseFolder(QWidget *parent, const QString &caption, const QString &startPath);
QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);
QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);

// A service for tests: records every request and answers from queues
// (OK and empty paths when a queue is empty).
class ScriptedDialogs : public DialogService
{
public:
    QList<MessageRequest> messages;
    QList<FileRequest> fileRequests;
    QList<QMessageBox::StandardButton> buttonAnswers;
    QStringList pathAnswers;

    QMessageBox::StandardButton Message(const MessageRequest &request) override;
    QString ChoosePath(const FileRequest &request) override;
};

} // namespace doralix
