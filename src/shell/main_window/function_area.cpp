/*
 * Builds the function area as a vertical stack of four blocks: the identity row, the clock grid,
 * the Set-ID group and the button grid. Each Build method creates its controls, stores them in the
 * fields the main window connects to, and lays them out. The Build methods must run before the
 * visibility and enable calls in the constructor, because those calls dereference the fields the
 * methods fill. Only fixed captions are set while building; ApplyTexts sets the translated
 * captions and tooltips, and the main window calls it again after each language change. The Set-ID
 * group starts hidden and both enable groups start disabled, so the window decides when they
 * become usable.
 */
#include "shell/main_window/function_area.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/click_surface.h"
#include "shell/main_window/input_filters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix {

namespace {
// The Set-ID edit takes at most four characters, the length of its default text "0001".
constexpr int kAddressLength = 4;
} // namespace

// Blocks are added in their on-screen order, top to bottom; the closing stretch keeps them at the
// top when the area is taller than its content.
FunctionArea::FunctionArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFunction"));
    // This container and each one built below are registered with ClickSurface, so their bare
    // background counts as free surface.
    ClickSurface::CountAsFreeSurface(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildIdentityRow());
    layout->addWidget(BuildClockBox());
    layout->addWidget(BuildSetIdGroup());
    layout->addWidget(BuildButtonRows());
    layout->addStretch();
    // Hidden from the start: the group takes no room in the layout until setVisible(true) is
    // called on the public grpSetID.
    grpSetID->setVisible(false);
    // Both command groups stay disabled until the main window has a controller that allows them.
    SetGroupAEnabled(false);
    SetGroupBEnabled(false);
}

// The caption stays empty here; ApplyTexts fills it in the current language.
QLabel *FunctionArea::NewLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The panel is parented to the area itself; adding it to a row's or grid's layout reparents it
// there. The minimum height of 24 keeps a panel that starts with empty text, such as the two clock
// panels, from collapsing.
QLabel *FunctionArea::NewPanel(const char *name, const QString &text)
{
    auto *panel = new QLabel(text, this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(24);
    return panel;
}

QPushButton *FunctionArea::NewButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Labels keep their natural width, and the two panels share the leftover width equally because
// each has stretch 1.
QWidget *FunctionArea::BuildIdentityRow()
{
    auto *row = new QWidget(this);
    ClickSurface::CountAsFreeSurface(row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    lblSerial = NewLabel("lblSerial", row);
    // The placeholder texts are the same constants that ResetIdentityPanels restores.
    pnlSerial = NewPanel("pnlSerial", QString::fromLatin1(kEmptySerialPanel));
    lblVersion = NewLabel("lblVersion", row);
    pnlVersion = NewPanel("pnlVersion", QString::fromLatin1(kEmptyVersionPanel));
    layout->addWidget(lblSerial);
    layout->addWidget(pnlSerial, 1);
    layout->addWidget(lblVersion);
    layout->addWidget(pnlVersion, 1);
    return row;
}

// A 2×3 grid with a label, a panel and a button per row; column 1 has the only stretch, so the
// time panels absorb any extra width.
QWidget *FunctionArea::BuildClockBox()
{
    auto *box = new QWidget(this);
    ClickSurface::CountAsFreeSurface(box);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    lblDeviceTime = NewLabel("lblDeviceTime", box);
    // The clock panels start empty. The window writes the computer's time on each clock tick and
    // the device time after a read.
    pnlDeviceTime = NewPanel("pnlDeviceTime", {});
    btnGet = NewButton("btnGet", box);
    lblSystemTime = NewLabel("lblSystemTime", box);
    pnlSystemTime = NewPanel("pnlSystemTime", {});
    btnSyn = NewButton("btnSyn", box);
    grid->addWidget(lblDeviceTime, 0, 0);
    grid->addWidget(pnlDeviceTime, 0, 1);
    grid->addWidget(btnGet, 0, 2);
    grid->addWidget(lblSystemTime, 1, 0);
    grid->addWidget(pnlSystemTime, 1, 1);
    grid->addWidget(btnSyn, 1, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

// The group is created as the area's field before the grid, because every control inside it is
// parented to it.
QGroupBox *FunctionArea::BuildSetIdGroup()
{
    grpSetID = new QGroupBox(this);
    grpSetID->setObjectName(QStringLiteral("grpSetID"));
    auto *grid = new QGridLayout(grpSetID);
    lblSetIDAddress = NewLabel("lblSetIDAddress", grpSetID);
    // The four-digit default fits kAddressLength exactly. The digits-only filter allows empty
    // text, because its pattern matches zero digits.
    edSetID = new QLineEdit(QStringLiteral("0001"), grpSetID);
    edSetID->setObjectName(QStringLiteral("edSetID"));
    edSetID->setMaxLength(kAddressLength);
    AcceptDigitsOnly(edSetID);
    btnSetID = NewButton("btnSetID", grpSetID);
    btnSetID->setText(QStringLiteral("Set ID"));
    btnLoopTest = NewButton("btnLoopTest", grpSetID);
    // The loop count has no length limit, only the digits-only filter, so any count of digits can
    // be typed.
    edLoopCount = new QLineEdit(QStringLiteral("10"), grpSetID);
    edLoopCount->setObjectName(QStringLiteral("edLoopCount"));
    AcceptDigitsOnly(edLoopCount);
    lblLoopErrors = NewLabel("lblLoopErrors", grpSetID);
    edLoopErrors = new QLineEdit(QStringLiteral("0"), grpSetID);
    edLoopErrors->setObjectName(QStringLiteral("edLoopErrors"));
    // The error count is read-only for the user and is written only by code.
    edLoopErrors->setReadOnly(true);
    AcceptDigitsOnly(edLoopErrors);
    btn115200 = NewButton("btn115200", grpSetID);
    btn115200->setText(QStringLiteral("115200,N,8,1"));
    btn19200 = NewButton("btn19200", grpSetID);
    btn19200->setText(QStringLiteral("19200,E,8,1"));
    // Address and Set ID above the loop test; the two speeds on the right.
    grid->addWidget(lblSetIDAddress, 0, 0);
    grid->addWidget(edSetID, 0, 1);
    // Set ID spans columns 2 and 3, so it lines up with the error label and error edit in the row
    // below.
    grid->addWidget(btnSetID, 0, 2, 1, 2);
    grid->addWidget(btn115200, 0, 4);
    grid->addWidget(btnLoopTest, 1, 0);
    grid->addWidget(edLoopCount, 1, 1);
    // Right-aligned so the label sits against the error edit in column 3.
    grid->addWidget(lblLoopErrors, 1, 2, Qt::AlignRight);
    grid->addWidget(edLoopErrors, 1, 3);
    grid->addWidget(btn19200, 1, 4);
    // The number edits need a few digits' room; the buttons take the rest.
    for (QLineEdit *edit : {edSetID, edLoopCount, edLoopErrors})
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    // The group's pointer is also stored in grpSetID, so the constructor and the window can reach
    // it after building.
    return grpSetID;
}

// A two-column grid. Backup and Restore span both columns on rows 1 and 2, and the last row puts
// the three language buttons in column 0 beside Exit.
QWidget *FunctionArea::BuildButtonRows()
{
    auto *box = new QWidget(this);
    ClickSurface::CountAsFreeSurface(box);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    btnParameter = NewButton("btnParameter", box);
    btnCardData = NewButton("btnCardData", box);
    btnAllBackup = NewButton("btnAllBackup", box);
    btnAllRestore = NewButton("btnAllRestore", box);
    btnReboot = NewButton("btnReboot", box);
    btnInitial = NewButton("btnInitial", box);
    btnExit = NewButton("btnExit", box);
    btnEnglish = NewButton("btnEnglish", box);
    btnEnglish->setText(QStringLiteral("English"));
    // Red while it can be pressed; greyed like every other control when not.
    btnEnglish->setStyleSheet(QStringLiteral("QPushButton:enabled { color: red; }"));
    // The Chinese buttons show their language's name in its own script.
    btnTChinese = NewButton("btnTChinese", box);
    // The Chinese captions are fixed, so ApplyTexts never changes them; only their fonts are set
    // again there.
    btnTChinese->setText(QStringLiteral("繁體中文"));
    btnTChinese->setFont(LanguageFont(kTraditionalChinese));
    btnSChinese = NewButton("btnSChinese", box);
    btnSChinese->setText(QStringLiteral("简体中文"));
    btnSChinese->setFont(LanguageFont(kSimplifiedChinese));
    grid->addWidget(btnParameter, 0, 0);
    grid->addWidget(btnCardData, 0, 1);
    grid->addWidget(btnAllBackup, 1, 0, 1, 2);
    grid->addWidget(btnAllRestore, 2, 0, 1, 2);
    grid->addWidget(btnReboot, 3, 0);
    grid->addWidget(btnInitial, 3, 1);
    // The row layout is created without a parent; addLayout gives its ownership to the grid.
    auto *languages = new QHBoxLayout;
    languages->addWidget(btnEnglish);
    languages->addWidget(btnTChinese);
    languages->addWidget(btnSChinese);
    grid->addLayout(languages, 4, 0);
    grid->addWidget(btnExit, 4, 1);
    return box;
}

// Get, Loop Test, Syn, Reboot and Initial use the same entry for tooltip and caption; the other
// buttons have separate button entries. The serial, version, address and error labels get a
// trailing colon through TextWithColon.
void FunctionArea::ApplyTexts()
{
    btnParameter->setToolTip(Text(text::kParameterSet));
    btnCardData->setToolTip(Text(text::kCardData));
    btnAllBackup->setToolTip(Text(text::kAllBackupHint));
    btnAllRestore->setToolTip(Text(text::kAllRestoreHint));
    btnExit->setToolTip(Text(text::kExitProgram));
    btnGet->setToolTip(Text(text::kGetDeviceTime));
    btnLoopTest->setToolTip(Text(text::kLoopTest));
    btnSyn->setToolTip(Text(text::kSyncDateTime));
    btnReboot->setToolTip(Text(text::kSystemReboot));
    btnInitial->setToolTip(Text(text::kSystemInitial));

    btnParameter->setText(Text(text::kParameterSetButton));
    btnCardData->setText(Text(text::kCardDataButton));
    btnAllBackup->setText(Text(text::kAllBackupButton));
    btnAllRestore->setText(Text(text::kAllRestoreButton));
    btnExit->setText(Text(text::kExitButton));
    btnGet->setText(Text(text::kGetDeviceTime));
    btnLoopTest->setText(Text(text::kLoopTest));
    btnSyn->setText(Text(text::kSyncDateTime));
    btnReboot->setText(Text(text::kSystemReboot));
    btnInitial->setText(Text(text::kSystemInitial));

    lblLoopErrors->setText(TextWithColon(text::kError));
    lblSetIDAddress->setText(TextWithColon(text::kDeviceId));
    lblSerial->setText(TextWithColon(text::kSerialNumber));
    lblVersion->setText(TextWithColon(text::kVersion));
    lblSystemTime->setText(Text(text::kSystemTime));
    lblDeviceTime->setText(Text(text::kDeviceTime));
    // The language buttons keep their own fonts whatever the window's font.
    btnTChinese->setFont(LanguageFont(kTraditionalChinese));
    btnSChinese->setFont(LanguageFont(kSimplifiedChinese));
}

// Group A covers ten buttons. The edits are not in it, so the address and loop count stay editable
// in either state. Exit and the language buttons belong to neither group and never get disabled
// here.
void FunctionArea::SetGroupAEnabled(bool enabled)
{
    for (QPushButton *button : {btnParameter, btnCardData, btnAllBackup, btnAllRestore, btnReboot, btnInitial,
                                btnSetID, btn115200, btn19200, btnLoopTest})
        button->setEnabled(enabled);
}

// Group B holds only the two clock buttons, which need less than group A.
void FunctionArea::SetGroupBEnabled(bool enabled)
{
    btnGet->setEnabled(enabled);
    btnSyn->setEnabled(enabled);
}

// Only the serial and version panels are reset here; the time panels are left as they are.
void FunctionArea::ResetIdentityPanels()
{
    pnlSerial->setText(QString::fromLatin1(kEmptySerialPanel));
    pnlVersion->setText(QString::fromLatin1(kEmptyVersionPanel));
}

} // namespace doralix
