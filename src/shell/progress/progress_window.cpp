#include "shell/progress/progress_window.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"
#include "shell/progress/circle_indicator.h"
#include "shell/progress/progress_state.h"
#include "platform/clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix {

namespace {
constexpr QSize kClientSize(419, 121);
}

TfrmProcess::TfrmProcess(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProcess"));
    setFixedSize(kClientSize);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblProgress"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFixedSize(366, 25);

    m_indicator = new BlinkingIndicator(this);
    m_indicator->setObjectName(QStringLiteral("shpProgress"));
    m_indicator->setFixedSize(25, 25);
    m_indicator->hide();

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    m_bar->setFixedSize(400, 23);
    m_bar->setRange(0, kProgressInitialMaximum);
    m_bar->setTextVisible(false);

    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setFixedSize(200, 33);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &TfrmProcess::btnCancelClick);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_label);
    top->addWidget(m_indicator);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);

    // Whichever window started the work may itself be modal (the card and
    // parameter windows are): a progress window that belonged only to the
    // main window would then take no clicks, Cancel included. Shown
    // application-modal, it is the newest modal window and so always
    // usable, while the windows under it wait, as they do anyway while an
    // operation runs.
    setWindowModality(Qt::ApplicationModal);

    m_timer.setObjectName(QStringLiteral("tmrProgress"));
    m_timer.setInterval(kProgressRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TfrmProcess::tmrProgressTimer);
}

void TfrmProcess::StartProgress(bool cancellable)
{
    if (cancellable)
        SharedProgress().CancelRequested = false;
    m_cancel->setVisible(cancellable);
    m_indicator->setVisible(cancellable);
    m_timer.start();
    RefreshProgress();
    show(); // centres it on the window that started the work (showEvent)
}

void TfrmProcess::RefreshProgress()
{
    const ProgressState &p = SharedProgress();
    setWindowTitle(p.ProgressCaption);
    m_bar->setMaximum(qMax(p.ProgressMax, 0));
    m_bar->setValue(qBound(0, p.ProgressPosition, m_bar->maximum()));
    m_label->setText(p.ProgressText);
}

void TfrmProcess::HideProgress()
{
    m_timer.stop();
    m_bar->setValue(qMin(1, m_bar->maximum()));
    m_cancel->hide();
    m_indicator->hide();
    hide();
}

void TfrmProcess::tmrProgressTimer()
{
    if (m_indicator->isVisible())
        m_indicator->Blink();
    raise();
    RefreshProgress();
    PumpEvents();
}

void TfrmProcess::btnCancelClick()
{
    SharedProgress().CancelRequested = true;
}

QWidget *TfrmProcess::Starter() const
{
    // The modal window in front (the card or parameter window) started the
    // work; without one, the window that is active, else the owner.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && modal->isVisible())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active != this && active->isVisible())
        return active;
    return parentWidget();
}

void TfrmProcess::CentreOnStarter()
{
    if (QWidget *starter = Starter())
        move(starter->frameGeometry().center() - rect().center());
}

void TfrmProcess::showEvent(QShowEvent *event)
{
    m_cancel->setText(Text(text::kCancel));
    ApplyLanguageFont(this);
    CentreOnStarter();
    QDialog::showEvent(event);
}

void TfrmProcess::closeEvent(QCloseEvent *event)
{
    // Only the running operation hides this window.
    event->ignore();
}

void TfrmProcess::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject (hide) the dialog under the running operation.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace doralix
