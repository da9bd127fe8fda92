#include "shell/placeholder_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Doralix"));
    doralix::PlaceholderWindow window;
    window.show();
    return QApplication::exec();
}
