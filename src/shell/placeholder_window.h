#pragma once
// The program's main window until the connection pages arrive: an empty
// window with the program's title.

#include <QMainWindow>

namespace doralix {

class PlaceholderWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget *parent = nullptr);
};

} // namespace doralix
