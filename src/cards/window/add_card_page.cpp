/*
 * Builds the add-card tab: a group for the card number and the enrolment buttons, a group for the
 * card-ID length, and the enrolment monitor panel. The monitor panel is parented to the window,
 * not the tab, and starts hidden. The constructor only creates and lays out widgets, gives them
 * object names and prepares the timer's interval and tag. It connects nothing and starts nothing;
 * other code drives the page through its public members.
 */
#include "cards/window/add_card_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix::cards {

namespace {

// Both card-number edits accept at most four characters, so a card number above 9999 cannot be
// typed on this page.
constexpr int kCardNoLength = 4;
constexpr int kCardIdLength = 16;

// The object name lets other code find the widget by name.
QPushButton *Button(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit *Edit(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

AddCardPage::AddCardPage(QWidget *window, QWidget *parent) : QWidget(parent)
{
    auto *addGroup = new QGroupBox(QStringLiteral("Add Card"), this);
    addGroup->setObjectName(QStringLiteral("gbAddCard"));
    edAddCard = Edit("edAddCard", kCardNoLength, addGroup);
    edAddCard->setText(QStringLiteral("0001"));
    btnStartAddCard = Button("btnStartAddCard", "Start Add Card", addGroup);
    btnAutoAddCard = Button("btnAutoAddCard", "Auto Add Card", addGroup);
    btnDelCard = Button("btnDelCard", "Del Card", addGroup);
    auto *addLayout = new QGridLayout(addGroup);
    addLayout->addWidget(new QLabel(QStringLiteral("Card No:"), addGroup), 0, 0);
    addLayout->addWidget(edAddCard, 0, 1);
    addLayout->addWidget(btnStartAddCard, 1, 0, 1, 2);
    addLayout->addWidget(btnAutoAddCard, 2, 0, 1, 2);
    addLayout->addWidget(btnDelCard, 3, 0, 1, 2);

    auto *bitsGroup = new QGroupBox(QStringLiteral("CARD Bits"), this);
    bitsGroup->setObjectName(QStringLiteral("gbCardBits"));
    cmbCardBits = new QComboBox(bitsGroup);
    cmbCardBits->setObjectName(QStringLiteral("cmbCardBits"));
    // Index 0 is the 32-bit card ID; it is the selection at start.
    cmbCardBits->addItems({QStringLiteral("CARD ID 32 bits"), QStringLiteral("CARD ID 24 bits")});
    cmbCardBits->setCurrentIndex(0);
    btnCardIdBits = Button("btnCardIdBits", "CARD ID Bits Set", bitsGroup);
    btnGetCardIdBits = Button("btnGetCardIdBits", "Get", bitsGroup);
    auto *bitsLayout = new QVBoxLayout(bitsGroup);
    bitsLayout->addWidget(cmbCardBits);
    bitsLayout->addWidget(btnCardIdBits);
    bitsLayout->addWidget(btnGetCardIdBits);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(addGroup, 0, Qt::AlignTop);
    layout->addWidget(bitsGroup, 0, Qt::AlignTop);
    layout->addStretch();

    // Parented to the window so the panel can cover the whole window, not only this tab; it stays
    // hidden until enrolment shows it.
    pnlAddCard_CardData = new QFrame(window);
    pnlAddCard_CardData->setObjectName(QStringLiteral("pnlAddCard_CardData"));
    pnlAddCard_CardData->setFrameShape(QFrame::Panel);
    pnlAddCard_CardData->setAutoFillBackground(true);
    edtAddCard_CardNo = Edit("edtAddCard_CardNo", kCardNoLength, pnlAddCard_CardData);
    edtAddCard_CardID = Edit("edtAddCard_CardID", kCardIdLength, pnlAddCard_CardData);
    BitBtn1 = Button("BitBtn1", "Stop", pnlAddCard_CardData);
    auto *monitor = new QFormLayout(pnlAddCard_CardData);
    monitor->addRow(QStringLiteral("CardNo:"), edtAddCard_CardNo);
    monitor->addRow(QStringLiteral("CardID:"), edtAddCard_CardID);
    monitor->addRow(BitBtn1);
    // The panel is sized from its layout now, so it already has its final size when it is
    // positioned and shown.
    pnlAddCard_CardData->adjustSize();
    pnlAddCard_CardData->hide();

    tmrAddCard.setObjectName(QStringLiteral("tmrAddCard"));
    // Polls at the enrolment interval once started; the "tag" property starts at 0.
    tmrAddCard.setInterval(kEnrolmentPoll);
    tmrAddCard.setProperty("tag", 0);
}

} // namespace doralix::cards
