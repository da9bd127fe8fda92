/*
 * Builds the desk reader panel and fills its captions. The Edit helper makes each line edit with
 * its object name and a character limit. The constructor lays out a title row, five labelled rows
 * and a Stop row in a form layout. It prepares the tmrCom timer but leaves it stopped, then
 * applies the captions, sizes the panel and hides it until it is needed.
 */
#include "cards/window/desk_reader_panel.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace doralix::cards {

namespace {

QLineEdit *Edit(const char *name, int maxLength, QWidget *parent)
{
    // The parent owns the edit, so it is deleted with the panel.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

DeskReaderPanel::DeskReaderPanel(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("pnlCardID"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    // Limits are card number 4 characters, card ID 16, AppNo 2 and PIN 4. A QLineEdit cuts longer
    // text set later to this length.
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

    // tmrCom is a plain member, so it lives and dies with the panel. It gets its interval and a
    // "tag" property of 0 here, but nothing here connects or starts it.
    tmrCom.setObjectName(QStringLiteral("tmrCom"));
    tmrCom.setInterval(kDeskReaderPoll);
    tmrCom.setProperty("tag", 0);
    // Captions come before adjustSize so the panel is sized for the catalogue texts.
    ApplyCaptions();
    adjustSize();
    hide();
}

void DeskReaderPanel::ApplyCaptions()
{
    pnlTitle->setText(Text(text::kPleasePunchCard));
    m_cardNoLabel->setText(TextWithColon(text::kCardNo));
    m_cardIdLabel->setText(TextWithColon(text::kCardId));
    m_appNoLabel->setText(TextWithColon(text::kAppNo));
    m_apbLabel->setText(TextWithColon(text::kApb));
    m_pinLabel->setText(TextWithColon(text::kCardPin));
    btnStop->setText(Text(text::kStopPunchCard));
    // The list is cleared first so a repeated call does not append a second pair. A repeated call
    // also resets the choice to the first item.
    cbxAPB->clear();
    cbxAPB->addItems({Text(text::kApbCheck), Text(text::kApbNoCheck)});
    cbxAPB->setCurrentIndex(0);
}

} // namespace doralix::cards
