#pragma once
// The desk reader panel of the card window (pnlCardID): the card waiting to
// be added, with the number, AppNo, APB and PIN the user may adjust, shown
// over the window while a desk reader is polled.

#include "link/protocol_waits.h"

#include <QFrame>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace doralix::cards {

class DeskReaderPanel : public QFrame
{
    Q_OBJECT
public:
    explicit DeskReaderPanel(QWidget *window);

    // Labels from the catalogue; the APB list refilled with its first item selected.
    void ApplyCaptions();

    QLabel *pnlTitle;
    QLineEdit *edtCardNo;
    QLineEdit *edtCardID;
    QLineEdit *edtAppNo;
    QComboBox *cbxAPB;
    QLineEdit *edtPIN;
    QPushButton *btnStop;
    QTimer tmrCom;

private:
    QLabel *m_cardNoLabel;
    QLabel *m_cardIdLabel;
    QLabel *m_appNoLabel;
    QLabel *m_apbLabel;
    QLabel *m_pinLabel;
};

} // namespace doralix::cards
