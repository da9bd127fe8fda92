/*
 * Builds the test area: a flat clear button above a monospace trace capped at kTraceMaxLines
 * lines. While the panel is shown it is connected to the link's Exchanged signal and appends one
 * TraceLine per exchange. Hiding drops that connection. Every text change, whether an appended
 * line or a clear, refreshes the count on the button.
 */
#include "shell/trace/trace_panel.h"

#include "link/device_link.h"
#include "shell/trace/exchange_trace.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix {

TracePanel::TracePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTest"));
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("btnClearTest"));
    m_clear->setFlat(true);
    connect(m_clear, &QPushButton::clicked, this, &TracePanel::btnClearTestClick);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memTest"));
    // Long replies wrap, so the result at the end of a line stays in sight.
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Once the limit is passed the oldest line goes: the 2001st line removes the first, so
    // LineCount stays at 2000 or below.
    m_memo->setMaximumBlockCount(kTraceMaxLines);
    QFont mono = m_memo->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    m_memo->setFont(mono);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TracePanel::UpdateClearCaption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_clear);
    layout->addWidget(m_memo);
    // Sets "Clear (0)" at once, since no textChanged has fired before the first line.
    UpdateClearCaption();
}

int TracePanel::LineCount() const
{
    // An empty document still has one block, so emptiness is checked first to report 0 rather than
    // 1.
    return m_memo->document()->isEmpty() ? 0 : m_memo->document()->blockCount();
}

void TracePanel::showEvent(QShowEvent *event)
{
    // Guarded so that a second show without a hide in between does not connect again and print
    // every exchange twice.
    if (!m_listening)
        m_listening = connect(&Link(), &DeviceLink::Exchanged, this, &TracePanel::AddExchange);
    QWidget::showEvent(event);
}

void TracePanel::hideEvent(QHideEvent *event)
{
    // The link formats nothing for the trace while nobody listens.
    disconnect(m_listening);
    // Reset so that the next showEvent finds no connection and connects again.
    m_listening = {};
    QWidget::hideEvent(event);
}

void TracePanel::AddExchange(const QByteArray &request, const QByteArray &reply, int result, qint64 microseconds)
{
    m_memo->appendPlainText(TraceLine(QTime::currentTime(), request, reply, result, microseconds));
}

void TracePanel::btnClearTestClick()
{
    m_memo->clear();
}

void TracePanel::UpdateClearCaption()
{
    m_clear->setText(QStringLiteral("Clear (%1)").arg(LineCount()));
}

} // namespace doralix
