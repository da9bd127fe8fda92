#pragma once
// The "add card" tab of the card window: the controls that drive the
// controller's own enrolment (start, automatic start, delete one card), the
// card-ID length list, and the enrolment monitor panel shown while enrolment
// runs. Its captions are fixed English texts.

#include "link/protocol_waits.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace doralix::cards {

class AddCardPage : public QWidget
{
    Q_OBJECT
public:
    // `window` hosts the enrolment monitor panel, which covers the window.
    AddCardPage(QWidget *window, QWidget *parent = nullptr);

    QLineEdit *edAddCard;
    QPushButton *btnStartAddCard;
    QPushButton *btnAutoAddCard;
    QPushButton *btnDelCard;
    QComboBox *cmbCardBits;
    QPushButton *btnCardIdBits;
    QPushButton *btnGetCardIdBits;
    // The enrolment monitor (hidden until enrolment runs).
    QFrame *pnlAddCard_CardData;
    QLineEdit *edtAddCard_CardNo;
    QLineEdit *edtAddCard_CardID;
    QPushButton *BitBtn1;
    QTimer tmrAddCard;
};

} // namespace doralix::cards
