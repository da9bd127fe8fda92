#pragma once
// The status bar both search dialogs carry: a narrow panel with the status
// marker at its left (a small circle that blinks while a search runs) and a
// wide panel with the status text.

#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace doralix {

class BlinkingIndicator;

class SearchStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    // `blinkInterval`: how often the marker switches colour while blinking.
    SearchStatusBar(std::chrono::milliseconds blinkInterval, QWidget *parent = nullptr);

    void StartBlinking();
    void StopBlinking();
    // Panel 0 emptied, panel 1 showing `text`, painted at once.
    void ShowStatus(const QString &text);
    void Clear();
    QString Status() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_mark;
    QLabel *m_text;
    BlinkingIndicator *m_marker;
    QTimer m_blink;
};

} // namespace doralix
