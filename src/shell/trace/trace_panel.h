#pragma once
// The test area: a live trace of every exchange with the controller and the
// "Clear (n)" bar above it. It listens to the link only while it is shown.

#include <QMetaObject>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace doralix {

inline constexpr int kTraceMaxLines = 2000;

class TracePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TracePanel(QWidget *parent = nullptr);

    int LineCount() const;
    QPlainTextEdit *Memo() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void btnClearTestClick();
    void AddExchange(const QByteArray &request, const QByteArray &reply, int result, qint64 microseconds);
    void UpdateClearCaption();

    QPlainTextEdit *m_memo;
    QPushButton *m_clear;
    QMetaObject::Connection m_listening;
};

} // namespace doralix
