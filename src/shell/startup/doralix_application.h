#pragma once
// The program's application object: an error (exception) that escapes an
// event handler is caught here and shown in the standard error box, and the
// event loop carries on.

#include <QApplication>

namespace doralix {

class DoralixApplication : public QApplication
{
    Q_OBJECT
public:
    DoralixApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The standard error box: the error's text under the application title,
// with an error icon and one OK button.
void ShowUnhandledError(const QString &message);

} // namespace doralix
