/*
 * Lays out 16 door-open and 4 anti-forced PIN boxes in a grid with Get and Set buttons, and talks
 * to the controller only through the ParameterHost. Get resets every box to the unread text and
 * runs the PIN read steps; the host hands each reply back through ShowRead, which picks the box by
 * the step's offset within its record. Set gathers the box texts and builds write chains; if any
 * box is rejected, it sends nothing. Showing the tab triggers a fresh read.
 */
#include "parameters/window/pin_tab.h"

#include "parameters/groups/pin_group.h"
#include "parameters/window/item_row.h"
#include "parameters/window/wait_cursor.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace doralix::parameters {

namespace {

// The first column holds door-open PINs 01..10; the second 11..16 and,
// below them, the anti-forced PINs.
constexpr int kFirstColumnRows = 10;

// The header's arrays are sized 4 and 16, and the two-column layout arithmetic assumes exactly
// these counts.
static_assert(kAntiForcedPinCount == 4 && kDoorOpenPinCount == 16);

// Each box starts with the unread text. The validator accepts zero to four characters, so an empty
// box can be typed; BuildPinWrites decides whether it can be sent.
QLineEdit *NewPinBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(QLatin1String(kUnreadPin), parent);
    box->setObjectName(name);
    box->setMaxLength(kPinLength);
    // Printable ASCII without blanks: every character travels in the request
    // as typed, and a backup line loses blanks at its ends.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]{0,4}")), box));
    return box;
}

} // namespace

PinTab::PinTab(ParameterHost &host, QWidget *parent) : GroupTab(parent), m_host(host)
{
    auto *grid = new QGridLayout(this);
    for (int n = 1; n <= kDoorOpenPinCount; ++n) {
        const int index = n - 1;
        m_doorOpenLabels[index] = new QLabel(this);
        m_doorOpenLabels[index]->setObjectName(QLatin1String("lblOpenPin") + ZeroPadded(n));
        m_doorOpen[index] = NewPinBox(QLatin1String("edtOpenPin") + ZeroPadded(n), this);
        // Ten rows per column pair. For example, PIN 12 has index 11, giving row 1 with its label
        // in column 2 and its box in column 3.
        const int row = index % kFirstColumnRows;
        const int column = index / kFirstColumnRows * 2;
        grid->addWidget(m_doorOpenLabels[index], row, column);
        grid->addWidget(m_doorOpen[index], row, column + 1);
    }
    // Anti-forced rows start at 6, directly under PIN 16 in row 5, so anti-forced PIN 4 lands in
    // row 9 and the buttons in row 10.
    const int firstAntiForcedRow = kDoorOpenPinCount - kFirstColumnRows;
    for (int n = 1; n <= kAntiForcedPinCount; ++n) {
        const int index = n - 1;
        m_antiForcedLabels[index] = new QLabel(this);
        m_antiForcedLabels[index]->setObjectName(QLatin1String("lblDuressPin") + ZeroPadded(n));
        m_antiForced[index] = NewPinBox(QLatin1String("edtDuressPin") + ZeroPadded(n), this);
        grid->addWidget(m_antiForcedLabels[index], firstAntiForcedRow + index, 2);
        grid->addWidget(m_antiForced[index], firstAntiForcedRow + index, 3);
    }
    auto *get = NewRowButton(QStringLiteral("btnPin_GetPin"), QStringLiteral("Get"), this);
    auto *set = NewRowButton(QStringLiteral("btnPin_SetPin"), QStringLiteral("Set"), this);
    connect(get, &QPushButton::clicked, this, &PinTab::btnPin_GetPinClick);
    connect(set, &QPushButton::clicked, this, &PinTab::btnPin_SetPinClick);
    grid->addWidget(get, kFirstColumnRows, 2);
    grid->addWidget(set, kFirstColumnRows, 3);
    // The stretch row and column keep the grid packed into the top-left corner.
    grid->setRowStretch(kFirstColumnRows + 1, 1);
    grid->setColumnStretch(4, 1);
}

void PinTab::ApplyCaptions()
{
    for (int n = 1; n <= kDoorOpenPinCount; ++n)
        m_doorOpenLabels[n - 1]->setText(Text(text::kOpenDoorPin) + QStringLiteral(" #%1:").arg(ZeroPadded(n)));
    for (int n = 1; n <= kAntiForcedPinCount; ++n)
        m_antiForcedLabels[n - 1]->setText(Text(text::kAntiForcedPin) + QStringLiteral(" #%1:").arg(n));
}

bool PinTab::Shows(const ReadStep &step) const
{
    return step.Reads(records::kAntiForcedPins) || step.Reads(records::kDoorOpenPins);
}

bool PinTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    // A failed read leaves the box at four zeros, as the read started it.
    if (!accepted)
        return false;
    const bool antiForced = step.Reads(records::kAntiForcedPins);
    // The box index is the step's offset from its record's first number; a step numbered
    // firstNumber + 3 fills the fourth box.
    const int index = step.number - step.shape->firstNumber;
    QLineEdit *box = antiForced ? m_antiForced[std::size_t(index)] : m_doorOpen[std::size_t(index)];
    box->setText(QString::fromLatin1(reply));
    return true;
}

void PinTab::ShowUnread()
{
    for (QLineEdit *box : m_antiForced)
        box->setText(QLatin1String(kUnreadPin));
    for (QLineEdit *box : m_doorOpen)
        box->setText(QLatin1String(kUnreadPin));
}

// Only a read-all of the PIN group resets the boxes; other groups' read-alls leave them as they
// are.
void PinTab::BeforeReadAll(const GroupDefinition &group)
{
    if (group.group == ParameterGroup::Pin)
        ShowUnread();
}

void PinTab::TabShown()
{
    // Every visit reads the PINs and says how it went.
    m_host.SetInteractive(true);
    btnPin_GetPinClick();
    m_host.SetInteractive(true);
}

void PinTab::btnPin_GetPinClick()
{
    // The wait cursor lasts until the method returns, covering the whole read.
    WaitCursor cursor;
    ShowUnread();
    m_host.RunReads(PinReadSteps());
}

void PinTab::btnPin_SetPinClick()
{
    // Texts are gathered in array order, anti-forced first and then door-open 01..16.
    PinTexts texts;
    for (const QLineEdit *box : m_antiForced)
        texts.antiForced.append(box->text());
    for (const QLineEdit *box : m_doorOpen)
        texts.doorOpen.append(box->text());
    const PinWrites writes = BuildPinWrites(texts);
    if (!writes.rejected.isEmpty()) {
        // Nothing is sent while any box holds what no request may carry.
        CommandFrame frame(m_host, true);
        if (m_host.Interactive())
            m_host.ShowMessageText(QStringLiteral("Error!\n%1: not printable ASCII; nothing was written")
                                       .arg(writes.rejected.join(QLatin1String(", "))));
        return;
    }
    m_host.RunWriteChains(writes.chains);
}

} // namespace doralix::parameters
