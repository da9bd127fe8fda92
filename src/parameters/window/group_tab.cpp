/*
 * Helpers shared by the group tabs: a message for a write stopped before anything is sent, and the
 * hiding of an optional setting's controls when the controller left its box without a selection.
 */
#include "parameters/window/group_tab.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>

namespace doralix::parameters {

void GroupTab::ShowRefusedWrite(ParameterHost &host, const QStringList &reasons)
{
    // The command frame clears the status and enables the tabs again; nothing is sent.
    CommandFrame frame(host, true);
    if (!host.Interactive())
        return;
    QStringList lines{QStringLiteral("Error!")};
    lines += reasons;
    lines.append(Text(text::kNothingWrittenToController));
    host.ShowMessageText(lines.join(QLatin1Char('\n')));
}

void GroupTab::HideWhenUnanswered(const QComboBox *box, const QList<QWidget *> &controls)
{
    m_optionalRows.append({box, controls});
}

// Every registered row is shown or hidden again on each call, so a later read that fills a box
// makes its controls visible again.
void GroupTab::HideUnanswered()
{
    for (const OptionalRow &row : m_optionalRows) {
        const bool answered = row.box->currentIndex() >= 0;
        for (QWidget *control : row.controls)
            control->setVisible(answered);
    }
}

} // namespace doralix::parameters
