/*
 * Builds the search dialogs' status bar from two sunken label panels, a fixed-width mark panel and
 * a stretching text panel, with a blinking indicator laid over the mark panel instead of being
 * added to the bar. A timer owned by the bar calls the indicator's Blink while StartBlinking has
 * it running; StopBlinking only stops the timer, so the marker keeps whatever colour it last had.
 */
#include "maintenance/search_window/search_status_bar.h"

#include "shell/progress/circle_indicator.h"

#include <QLabel>

namespace doralix {

namespace {
constexpr int kMarkPanelWidth = 30;
constexpr int kTextPanelWidth = 230;
} // namespace

SearchStatusBar::SearchStatusBar(std::chrono::milliseconds blinkInterval, QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbStatus"));
    setSizeGripEnabled(false);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("lblStatusMark"));
    m_mark->setFixedWidth(kMarkPanelWidth);
    m_mark->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblStatus"));
    m_text->setMinimumWidth(kTextPanelWidth);
    for (QLabel *panel : {m_mark, m_text}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    addWidget(m_mark);
    addWidget(m_text, 1);
    // The marker is a child of the bar but not one of its added widgets, so resizeEvent has to
    // place it by hand.
    m_marker = new BlinkingIndicator(this);
    m_marker->setObjectName(QStringLiteral("shpStatus"));
    m_blink.setObjectName(QStringLiteral("tmrScan"));
    m_blink.setInterval(blinkInterval);
    connect(&m_blink, &QTimer::timeout, m_marker, &BlinkingIndicator::Blink);
}

void SearchStatusBar::StartBlinking()
{
    // Each start sets the marker to blue before the timer's first tick.
    m_marker->SetColour(BlinkingIndicator::Blue());
    m_blink.start();
}

void SearchStatusBar::StopBlinking()
{
    m_blink.stop();
}

void SearchStatusBar::ShowStatus(const QString &text)
{
    m_mark->clear();
    m_text->setText(text);
    // repaint paints at once instead of waiting for the event loop, so the text shows even when
    // the caller blocks right after.
    repaint();
}

void SearchStatusBar::Clear()
{
    m_mark->clear();
    m_text->clear();
}

QString SearchStatusBar::Status() const
{
    return m_text->text();
}

void SearchStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    // A square of the bar's height less 6, 3 pixels from the left, one pixel
    // below the middle.
    const int side = qMax(4, height() - 6);
    // With a bar 22 pixels high, side is 16 and the top is (22 - 16) / 2 + 1 = 4; qMax keeps the
    // square at least 4 pixels on a very low bar.
    m_marker->setGeometry(3, (height() - side) / 2 + 1, side, side);
    // Keeps the marker above the label panels it overlaps.
    m_marker->raise();
}

} // namespace doralix
