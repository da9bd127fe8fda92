/*
 * Routes message boxes and file choosers through a replaceable DialogService: Dialogs() returns
 * the installed service, or else a static RealDialogs that shows Qt's own dialogs. The shorthand
 * functions pack their arguments into a MessageRequest or FileRequest for that service, so a test
 * that installs ScriptedDialogs records every request and answers from its queues. RealDialogs
 * keeps message boxes on top and widens them with a spacer so that their window caption fits.
 */
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace doralix {

namespace {

// A title bar holds the window icon and three buttons (minimise, maximise,
// close) besides its text, each about a square of the bar's height.
constexpr int kTitleBarItems = 4;
constexpr int kTitleBarPadding = 12; // above and below the caption text together
// Room left and right of the caption text together.
constexpr int kTitleTextMargins = 24;

// Widens `box` so that its caption is not cut: a message box sizes itself
// to its text alone, and a short text ("OK!") leaves a caption like
// "System Message" cut to "Sy...ge".
void FitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box without a grid layout keeps its own width.
    if (!grid)
        return;
    const int width = CaptionFittingWidth(box.windowTitle(), box.font());
    // A zero-height spacer in a new last row spanning every column sets a minimum width without
    // adding height.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class RealDialogs : public DialogService
{
public:
    QMessageBox::StandardButton Message(const MessageRequest &request) override
    {
        QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.parent);
        // Keeps the box above other windows while it waits for an answer.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        FitCaption(box);
        if (request.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(request.defaultButton);
        // The result of exec is returned as the standard button pressed.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString ChoosePath(const FileRequest &request) override
    {
        switch (request.kind) {
        case FileRequest::Kind::Folder:
            return QFileDialog::getExistingDirectory(request.parent, request.caption, request.startPath);
        case FileRequest::Kind::OpenFile:
            return QFileDialog::getOpenFileName(request.parent, request.caption, request.startPath, request.filter);
        case FileRequest::Kind::SaveFile:
            return QFileDialog::getSaveFileName(request.parent, request.caption, request.startPath, request.filter);
        }
        // Reached only for a kind outside the enum; the empty path reads as cancelled.
        return {};
    }
};

// Used whenever no replacement is installed.
RealDialogs g_realDialogs;
DialogService *g_service = nullptr;

} // namespace

int CaptionFittingWidth(const QString &caption, const QFont &font)
{
    QFont title = font;
    // Measures a bold copy, leaving the caller's font unchanged.
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int barHeight = metrics.height() + kTitleBarPadding;
    // For a caption 100 pixels wide and a font 16 pixels high, the bar is 28 high and the width is
    // 100 + 24 + 4 × 28 = 236.
    return metrics.horizontalAdvance(caption) + kTitleTextMargins + kTitleBarItems * barHeight;
}

DialogService &Dialogs()
{
    return g_service ? *g_service : g_realDialogs;
}

void SetDialogService(DialogService *service)
{
    // The service is not owned; the caller must keep it alive while it is installed.
    g_service = service;
}

QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &caption, const QString &text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return Dialogs().Message({parent, caption, text, icon, buttons, defaultButton});
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &startPath)
{
    return Dialogs().ChoosePath({parent, FileRequest::Kind::Folder, caption, startPath, {}});
}

QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    return Dialogs().ChoosePath({parent, FileRequest::Kind::OpenFile, caption, startPath, filter});
}

QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    return Dialogs().ChoosePath({parent, FileRequest::Kind::SaveFile, caption, startPath, filter});
}

QMessageBox::StandardButton ScriptedDialogs::Message(const MessageRequest &request)
{
    messages << request;
    // Answers are used oldest first, each only once.
    return buttonAnswers.isEmpty() ? QMessageBox::Ok : buttonAnswers.takeFirst();
}

QString ScriptedDialogs::ChoosePath(const FileRequest &request)
{
    fileRequests << request;
    // An empty queue answers with an empty path, which reads as cancelled.
    return pathAnswers.isEmpty() ? QString() : pathAnswers.takeFirst();
}

} // namespace doralix
