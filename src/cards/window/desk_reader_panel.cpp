#include "cards/window/desk_reader_panel.h"

#include "shell/catalogue/text_catalogue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace doralix::cards {

namespace {

constexpr TextId kCardNoText = 73;
constexpr TextId kCardIdText = 74;
constexpr TextId kAppNoText = 81;
constexpr TextId kApbText = 82;
constexpr TextId kPinText = 75;
constexpr TextId kApbCheckText = 85;
constexpr TextId kApbNoCheckText = 86;
constexpr TextId kPunchCardText = 199;
constexpr TextId kStopPunchText = 200;

QLineEdit *Edit(const char *name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QString WithColon(TextId id) { return Text(id) + u':'; }

} // namespace

DeskReaderPanel::DeskReaderPanel(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("pnlCardID"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    edtCardNo = Edit("edtCardNo", 4, this);
    edtCardID = Edit("edtCardID", 16, this);
    edtAppNo = Edit("edtAppNo", 2, this);
    cbxAPB = new QComboBox(this);
    cbxAPB->setObjectName(QStringLiteral("cbxAPB"));
    edtPIN = Edit("edtPIN", 4, this);
    btnStop = new QPushButton(this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    m_cardNoLabel = new QLabel(this);
    m_cardIdLabel = new QLabel(this);
    m_appNoLabel = new QLabel(this);
    m_apbLabel = new QLabel(this);
    m_pinLabel = new QLabel(this);

    auto *layout = new QFormLayout(this);
    layout->addRow(pnlTitle);
    layout->addRow(m_cardNoLabel, edtCardNo);
    layout->addRow(m_cardIdLabel, edtCardID);
    layout->addRow(m_appNoLabel, edtAppNo);
    layout->addRow(m_apbLabel, cbxAPB);
    layout->addRow(m_pinLabel, edtPIN);
    layout->addRow(btnStop);

    tmrCom.setObjectName(QStringLiteral("tmrCom"));
    tmrCom.setInterval(kDeskReaderPoll);
    tmrCom.setProperty("tag", 0);
    ApplyCaptions();
    adjustSize();
    hide();
}

void DeskReaderPanel::ApplyCaptions()
{
    pnlTitle->setText(Text(kPunchCardText));
    m_cardNoLabel->setText(WithColon(kCardNoText));
    m_cardIdLabel->setText(WithColon(kCardIdText));
    m_appNoLabel->setText(WithColon(kAppNoText));
    m_apbLabel->setText(WithColon(kApbText));
    m_pinLabel->setText(WithColon(kPinText));
    btnStop->setText(Text(kStopPunchText));
    cbxAPB->clear();
    cbxAPB->addItems({Text(kApbCheckText), Text(kApbNoCheckText)});
    cbxAPB->setCurrentIndex(0);
}

} // namespace doralix::cards
