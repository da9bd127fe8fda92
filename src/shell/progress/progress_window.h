#pragma once
// TfrmProcess: the small always-on-top window that shows the shared progress
// values while a long operation runs. It knows nothing of the operations; a
// 100 ms timer copies the values onto the screen. It is modal while shown,
// so that its Cancel works over whichever window started the work.

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace doralix {

class BlinkingIndicator;

inline constexpr int kProgressRefreshMs = 100;
inline constexpr int kProgressInitialMaximum = 9999999;

class TfrmProcess : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProcess(QWidget *owner = nullptr);

    // Starts showing the shared values; `cancellable` shows the Cancel button
    // and the blinking indicator and clears CancelRequested.
    void StartProgress(bool cancellable = false);
    // Shows the current values at once (an operation that did not let events run).
    void RefreshProgress();
    // Stops the timer, sets the bar to 1 and hides the window.
    void HideProgress();

    bool IsTracking() const { return m_timer.isActive(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tmrProgressTimer();
    void btnCancelClick();
    // The window that started the work, which the progress window is centred on.
    QWidget *Starter() const;
    void CentreOnStarter();

    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    BlinkingIndicator *m_indicator;
    QTimer m_timer;
};

} // namespace doralix
