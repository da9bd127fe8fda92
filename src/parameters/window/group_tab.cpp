#include "parameters/window/group_tab.h"

#include <QComboBox>

namespace doralix::parameters {

void GroupTab::HideWhenUnanswered(const QComboBox *box, const QList<QWidget *> &controls)
{
    m_optionalRows.append({box, controls});
}

void GroupTab::HideUnanswered()
{
    for (const OptionalRow &row : m_optionalRows) {
        const bool answered = row.box->currentIndex() >= 0;
        for (QWidget *control : row.controls)
            control->setVisible(answered);
    }
}

} // namespace doralix::parameters
