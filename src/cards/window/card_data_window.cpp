/*
 * The card window dialog: a grid of cards, a tab for the controller's enrolment, a button panel
 * with a card-number range and options, and a three-panel status bar. The constructor builds the
 * controls, hands the add-card tab to an EnrolmentTab, attaches the desk reader controller,
 * restores the stored range and sets every caption. Captions and column widths are applied again
 * on activation and on a language change. OperationFrame disables the controls for the length of
 * one operation and re-enables them when it goes out of scope. The progress window is either lent
 * by the caller or owned by the window.
 */
#include "cards/window/card_data_window.h"

#include "cards/window/add_card_page.h"
#include "cards/window/card_grid_model.h"
#include "cards/window/desk_reader_controller.h"
#include "cards/window/desk_reader_panel.h"
#include "cards/window/enrolment_tab.h"
#include "cards/window/operation_frame.h"
#include "link/device_link.h"
#include "maintenance/snapshots_window/snapshot_switch.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/window_placement.h"
#include "shell/catalogue/failure_text.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/main_window.h"
#include "shell/progress/circle_indicator.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/progress_window.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace doralix::cards {

namespace {

// kColumnWidths are the starting widths, and also the floor used when the grid's minimum width is
// summed.
constexpr QSize kWindowSize(800, 600);
constexpr int kColumnWidths[kCardColumnCount] = {70, 107, 55, 47, 56, 52, 84};
// The widest text each column normally holds, "H" standing for the widest
// hexadecimal digit: a column is widened to show it (and its heading) whole in
// the window's font. Show texts are free text and keep their width.
constexpr const char *kColumnSamples[kCardColumnCount] = {"0000000", "HHHHHHHHHHHHHHHH", "00", "0", "XXXX", "0", ""};
constexpr int kCellPadding = 12;
constexpr int kRowHeight = 20;
constexpr int kRangeEditLength = 6;
constexpr int kDefaultFirstCardNo = 1;
constexpr int kDefaultLastCardNo = 9999;
// A range end typed away (emptied or not a number) becomes this.
constexpr int kTypedEndFallback = 10500;
constexpr int kStatusPanelWidths[3] = {100, 400, 0};
constexpr int kMarkerLeft = 40;
constexpr int kMarkerMargin = 6;

// Bad cards named one per line in the question; the rest are counted.
constexpr int kBadCardsListed = 15;

// One table drives each button's caption, tooltip and autoDefault setting. When hint is true, the
// caption is copied into the tooltip.
struct ButtonCaption
{
    QPushButton *TfrmCardData::*button;
    TextId text;
    bool hint;
};
constexpr ButtonCaption kButtonCaptions[] = {
    {&TfrmCardData::btnBackup, text::kReadFromDevice, true},
    {&TfrmCardData::btnRestore, text::kWriteToDevice, true},
    {&TfrmCardData::btnClearAll, text::kDeleteAllCards, false},
    {&TfrmCardData::btnReadFile, text::kReadFromFile, true},
    {&TfrmCardData::btnSaveFile, text::kWriteToFile, true},
    {&TfrmCardData::btnClear, text::kClearScreenData, false},
    {&TfrmCardData::btnCompare, text::kCompare, false},
    {&TfrmCardData::btnSync, text::kSyncToDevice, false},
    {&TfrmCardData::btnAddCard, text::kQuickAddCard, false},
    {&TfrmCardData::btnExit, text::kExitButton, true},
};

struct CheckCaption
{
    QCheckBox *TfrmCardData::*box;
    TextId text;
};
constexpr CheckCaption kCheckCaptions[] = {
    {&TfrmCardData::cbxClearAllUser, text::kDeleteAllCardsWhileWriting},
    {&TfrmCardData::cbx_highspeed, text::kHighSpeed},
    {&TfrmCardData::cbx_showtext, text::kShowText},
};

template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Keys without text, such as arrows, Delete and Home, must pass, or the edits could not be
// navigated. Besides digits, only Backspace, CR and LF get through.
bool IsRangeEditKey(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return true; // navigation and editing keys without a character
    const QChar c = text.front();
    return c.isDigit() || c == u'\b' || c == u'\r' || c == u'\n';
}

} // namespace

TfrmCardData::TfrmCardData(QWidget *parent, TfrmProcess *progress) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCardData"));
    if (!progress) {
        // With no progress window given, the window makes its own, and m_ownProgress keeps it
        // alive for the window's lifetime.
        m_ownProgress = std::make_unique<TfrmProcess>(this);
        progress = m_ownProgress.get();
    }
    m_progress = progress;
    BuildControls();
    // Created after BuildControls, because it needs the add-card page, ts02.
    m_enrolment = std::make_unique<EnrolmentTab>(*this, *ts02);
    pcCardData->setCurrentWidget(ts01);
    DeskReaderPollCommand = QStringLiteral("A00F");
    SilentMode = false;
    // A first placement before the captions exist; showEvent places the window once more when it
    // is first shown.
    PlaceOnScreen(this, kWindowSize, parent);
    ResetProgress();
    FormCreate();
    // The window is the connection's context, so language changes stop reaching it once it is
    // destroyed.
    connect(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged, this, [this] {
        ApplyLanguageFont(this);
        ApplyCaptions();
    });
}

TfrmCardData::~TfrmCardData()
{
    // A running enrolment is stopped while the window is still whole.
    m_enrolment.reset();
    // Hides the progress window whether it is the window's own or the caller's.
    m_progress->HideProgress();
}

void TfrmCardData::BuildControls()
{
    pcCardData = Named(new QTabWidget(this), "pcCardData");
    ts01 = Named(new QWidget(pcCardData), "ts01");
    // The page gets this window as the parent of its enrolment monitor panel, so the panel can
    // cover the whole dialog.
    ts02 = Named(new AddCardPage(this, pcCardData), "ts02");
    pcCardData->addTab(ts01, QString());
    pcCardData->addTab(ts02, QString());

    m_model = new CardGridModel(this);
    sgdCardData = Named(new QTableView(ts01), "sgdCardData");
    sgdCardData->setModel(m_model);
    sgdCardData->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgdCardData->setSelectionMode(QAbstractItemView::SingleSelection);
    sgdCardData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdCardData->verticalHeader()->hide();
    sgdCardData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgdCardData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgdCardData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgdCardData->horizontalHeader()->setHighlightSections(false);
    // The show text, the last column, takes whatever width the grid has left.
    sgdCardData->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < kCardColumnCount; ++c)
        sgdCardData->setColumnWidth(c, kColumnWidths[c]);
    // The grid's "tag" property mirrors the model's flag now and stays in step through
    // FlagChanged.
    sgdCardData->setProperty("tag", m_model->Flag());
    connect(m_model, &CardGridModel::FlagChanged, sgdCardData, [this](int flag) { sgdCardData->setProperty("tag", flag); });
    auto *gridLayout = new QVBoxLayout(ts01);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(sgdCardData);

    pnlButtons = Named(new QWidget(this), "pnlButtons");
    lblStartCardNo = Named(new QLabel(pnlButtons), "lblStartCardNo");
    lblEndCardNo = Named(new QLabel(pnlButtons), "lblEndCardNo");
    edtStartCardNo = Named(new QLineEdit(pnlButtons), "edtStartCardNo");
    edtEndCardNo = Named(new QLineEdit(pnlButtons), "edtEndCardNo");
    for (QLineEdit *edit : {edtStartCardNo, edtEndCardNo}) {
        edit->setMaxLength(kRangeEditLength);
        // Routes the range edits' keys through eventFilter, which filters key presses and stores
        // the range on key release.
        edit->installEventFilter(this);
    }
    btnBackup = Named(new QPushButton(pnlButtons), "btnBackup");
    cbxClearAllUser = Named(new QCheckBox(pnlButtons), "cbxClearAllUser");
    cbx_highspeed = Named(new QCheckBox(pnlButtons), "cbx_highspeed");
    cbx_showtext = Named(new QCheckBox(pnlButtons), "cbx_showtext");
    // Shown only while high speed is checked; see cbx_highspeedMouseUp.
    cbx_showtext->hide();
    btnRestore = Named(new QPushButton(pnlButtons), "btnRestore");
    btnClearAll = Named(new QPushButton(pnlButtons), "btnClearAll");
    btnReadFile = Named(new QPushButton(pnlButtons), "btnReadFile");
    btnSaveFile = Named(new QPushButton(pnlButtons), "btnSaveFile");
    btnClear = Named(new QPushButton(pnlButtons), "btnClear");
    btnCompare = Named(new QPushButton(pnlButtons), "btnCompare");
    btnSync = Named(new QPushButton(pnlButtons), "btnSync");
    btnAddCard = Named(new QPushButton(pnlButtons), "btnAddCard");
    btnExit = Named(new QPushButton(pnlButtons), "btnExit");

    auto *range = new QGridLayout;
    range->addWidget(lblStartCardNo, 0, 0);
    range->addWidget(edtStartCardNo, 0, 1);
    range->addWidget(lblEndCardNo, 1, 0);
    range->addWidget(edtEndCardNo, 1, 1);
    auto *panel = new QVBoxLayout(pnlButtons);
    panel->addLayout(range);
    for (QWidget *w : std::initializer_list<QWidget *>{btnBackup, cbxClearAllUser, cbx_highspeed, cbx_showtext, btnRestore,
                                                       btnClearAll, btnReadFile, btnSaveFile, btnClear, btnCompare, btnSync,
                                                       btnAddCard})
        panel->addWidget(w);
    // The snapshot switch goes with the buttons that delete cards.
    panel->addWidget(new snapshots::SnapshotSwitch(pnlButtons));
    panel->addStretch();
    panel->addWidget(btnExit);

    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // The empty name is replaced at once by the numbered StatusPanel name.
        QLabel *label = Named(new QLabel(StatusBar1), "");
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFixedWidth(kStatusPanelWidths[i]);
        if (i == 0)
            label->setAlignment(Qt::AlignCenter);
        // The status line takes the rest of the bar, so the counts and notes
        // appended to it stay readable.
        if (i == 1) {
            label->setMinimumWidth(kStatusPanelWidths[i]);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
            // Ignored horizontally, so a long status text is clipped instead of widening the
            // window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        StatusBar1->addWidget(label, i == 1 ? 1 : 0);
        StatusPanels[i] = label;
    }
    shpStatus = Named(new BlinkingIndicator(StatusBar1), "shpStatus");
    shpStatus->hide();

    pnlCardID = new DeskReaderPanel(this);

    auto *top = new QHBoxLayout;
    top->addWidget(pcCardData, 1);
    top->addWidget(pnlButtons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top, 1);
    layout->addWidget(StatusBar1);

    // With autoDefault off, pressing Enter in a range edit does not trigger a button.
    for (const ButtonCaption &entry : kButtonCaptions)
        (this->*entry.button)->setAutoDefault(false);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmCardData::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmCardData::btnRestoreClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmCardData::btnClearAllClick);
    connect(btnReadFile, &QPushButton::clicked, this, &TfrmCardData::btnReadFileClick);
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmCardData::btnSaveFileClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmCardData::btnClearClick);
    connect(btnCompare, &QPushButton::clicked, this, &TfrmCardData::btnCompareClick);
    connect(btnSync, &QPushButton::clicked, this, &TfrmCardData::btnSyncClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmCardData::btnExitClick);
    connect(cbx_highspeed, &QCheckBox::clicked, this, &TfrmCardData::cbx_highspeedMouseUp);
    // "Quick add card" and the desk reader panel.
    new DeskReaderController(*this);
}

void TfrmCardData::FormCreate()
{
    m_model->Clear();
    edtStartCardNo->setText(QStringLiteral("1"));
    // These defaults are overwritten at once by the stored settings; a setting that is missing or
    // not a number falls back to 1 and 9999.
    edtEndCardNo->setText(QStringLiteral("9999"));
    auto stored = [](QLatin1String name, int fallback) {
        bool ok = false;
        const int value = ReadSetting(name).trimmed().toInt(&ok);
        return QString::number(ok ? value : fallback);
    };
    edtStartCardNo->setText(stored(setting::kCardNoMin, kDefaultFirstCardNo));
    edtEndCardNo->setText(stored(setting::kCardNoMax, kDefaultLastCardNo));
    ApplyCaptions();
}

void TfrmCardData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the window is shown, it returns to view mode on the grid tab, clears the status
    // line and refreshes captions and buttons.
    EnterViewMode();
    FormActivate();
    if (!m_placed) {
        // Sized once its captions are in place: every column and button whole.
        m_placed = true;
        PlaceOnScreen(this, kWindowSize, parentWidget());
    }
}

void TfrmCardData::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Runs only when the window gains activation, not when it loses it. Captions and device
    // buttons are brought up to date after work in other windows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmCardData::FormActivate()
{
    ApplyCaptions();
    EnableDeviceButtons();
}

void TfrmCardData::EnableDeviceButtons()
{
    // Only the buttons that talk to the controller depend on an identified device; the file, clear
    // and exit buttons stay as they are.
    const bool identified = Link().DeviceIdentified();
    btnBackup->setEnabled(identified);
    btnRestore->setEnabled(identified);
    btnCompare->setEnabled(identified);
    btnSync->setEnabled(identified);
}

void TfrmCardData::ApplyCaptions()
{
    setWindowTitle(Text(text::kCardData));
    pcCardData->setTabText(pcCardData->indexOf(ts01), Text(text::kCardDataTab));
    pcCardData->setTabText(pcCardData->indexOf(ts02), Text(text::kAddCardTab));
    lblStartCardNo->setText(TextWithColon(text::kCardNoFrom));
    lblEndCardNo->setText(TextWithColon(text::kCardNoTo));
    for (const ButtonCaption &entry : kButtonCaptions) {
        QPushButton *button = this->*entry.button;
        button->setText(Text(entry.text));
        if (entry.hint)
            button->setToolTip(Text(entry.text));
    }
    for (const CheckCaption &entry : kCheckCaptions)
        (this->*entry.box)->setText(Text(entry.text));
    pnlCardID->ApplyCaptions();
    m_model->RefreshHeadings();
    WidenColumnsToContent();
}

void TfrmCardData::WidenColumnsToContent()
{
    const QFontMetrics cell(sgdCardData->font());
    int hexDigit = 0;
    // The widest of the sixteen hex digits in the grid font; each "H" in a sample stands for it.
    for (char c : QByteArrayView("0123456789ABCDEF"))
        hexDigit = std::max(hexDigit, cell.horizontalAdvance(QLatin1Char(c)));
    QHeaderView *header = sgdCardData->horizontalHeader();
    int allColumns = 0;
    for (int c = 0; c < kCardColumnCount; ++c) {
        const QString sample = QLatin1String(kColumnSamples[c]);
        // A sample's width is the measured width of its non-"H" characters plus one widest hex
        // digit per "H". The card-ID sample is therefore 16 times the widest digit, while
        // "0000000" is measured directly.
        const int sampleWidth = cell.horizontalAdvance(QString(sample).remove(u'H')) + int(sample.count(u'H')) * hexDigit;
        // The heading's size hint wins when it is wider than the sample plus padding, so a long
        // translated heading is shown whole.
        const int needed = std::max(sampleWidth + kCellPadding, header->sectionSizeHint(c));
        // Only ever wider: a width the user chose stays.
        if (sgdCardData->columnWidth(c) < needed)
            sgdCardData->setColumnWidth(c, needed);
        // The total counts each column at its needed width or its starting width, whichever is
        // larger.
        allColumns += std::max(needed, kColumnWidths[c]);
    }
    // The grid is never narrower than its columns, headings included: the
    // window grows to show every column whole, in every language.
    sgdCardData->setMinimumWidth(allColumns + 2 * sgdCardData->frameWidth()
                                 + sgdCardData->verticalScrollBar()->sizeHint().width());
}

void TfrmCardData::EnterViewMode()
{
    SetStatusText(0, Text(text::kViewMode));
    SetStatusText(1, QString());
    StatusPanels[1]->setToolTip(QString());
    pcCardData->setCurrentWidget(ts01);
}

QString TfrmCardData::StatusText(int panel) const
{
    // Only panels 0 to 2 exist; any other index reads as empty text and is ignored when set.
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

void TfrmCardData::SetStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(text);
}

void TfrmCardData::SelectGridRow(int index, bool scroll)
{
    // An index outside the model's rows is ignored.
    if (index < 0 || index >= m_model->rowCount())
        return;
    sgdCardData->selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scroll)
        sgdCardData->scrollTo(m_model->index(index, 0));
}

void TfrmCardData::ShowOperationState(const QString &statusLine, int selectRow)
{
    SetStatusText(1, statusLine);
    // The model announces its appended rows before the selection, so the row to select already
    // exists in the view.
    m_model->AnnounceAppended();
    if (selectRow >= 0)
        SelectGridRow(selectRow, false);
}

void TfrmCardData::btnClearClick()
{
    m_model->Clear();
    // The grid and the presence map are cleared together, so FirstFreeCardNo agrees with what the
    // grid shows.
    m_presence.Clear();
}

void TfrmCardData::btnExitClick()
{
    close();
}

QString TfrmCardData::FirstFreeCardNo() const
{
    return cards::FirstFreeCardNo(m_presence);
}

bool TfrmCardData::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtStartCardNo || watched == edtEndCardNo) {
        // Returning true swallows a key press that would type anything but a digit or an editing
        // character.
        if (event->type() == QEvent::KeyPress && !IsRangeEditKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease)
            RangeEditKeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmCardData::RangeEditNumber(const QLineEdit *edit, int fallback)
{
    bool ok = false;
    // The whole text must be a number; an empty text gives fallback.
    const int value = edit->text().toInt(&ok);
    return ok ? value : fallback;
}

void TfrmCardData::RangeEditKeyUp()
{
    const int first = RangeEditNumber(edtStartCardNo, kDefaultFirstCardNo);
    // The two ends fall back differently. Emptying the start gives "1", and emptying the end gives
    // "10500" on the next key release. Rewriting the text also drops leading zeros: "007" becomes
    // "7".
    const int last = RangeEditNumber(edtEndCardNo, kTypedEndFallback);
    edtStartCardNo->setText(QString::number(first));
    edtEndCardNo->setText(QString::number(last));
    WriteSetting(setting::kCardNoMin, edtStartCardNo->text());
    WriteSetting(setting::kCardNoMax, edtEndCardNo->text());
}

void TfrmCardData::cbx_highspeedMouseUp()
{
    const bool highSpeed = cbx_highspeed->isChecked();
    cbx_showtext->setVisible(highSpeed);
    // Leaving high speed also unchecks the show-text option, so a hidden option cannot stay on.
    if (!highSpeed)
        cbx_showtext->setChecked(false);
}

void TfrmCardData::SetControlsEnabled(bool enabled)
{
    // Greys out the button panel and the grid tab; the add-card tab and the status bar stay
    // enabled.
    pnlButtons->setEnabled(enabled);
    ts01->setEnabled(enabled);
}

void TfrmCardData::ResetProgress()
{
    m_progress->HideProgress();
    // Clears the progress state shared with other windows, including any pending cancel request,
    // so the next operation does not start out cancelled.
    ProgressState &progress = SharedProgress();
    progress.ProgressMax = 0;
    progress.ProgressText.clear();
    progress.CancelRequested = false;
}

void TfrmCardData::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Keeps the progress window centred on the card window whenever the card window moves.
    CentreProgressWindow();
}

void TfrmCardData::CentreProgressWindow()
{
    const QRect card = frameGeometry();
    const QRect progress = m_progress->frameGeometry();
    m_progress->move(card.left() + card.width() / 2 - progress.width() / 2, card.top() + card.height() / 2 - progress.height() / 2);
}

void TfrmCardData::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The marker is a square as tall as the status bar less the margin, never negative, centred
    // vertically one pixel lower, at a fixed left offset.
    const int side = qMax(0, StatusBar1->height() - kMarkerMargin);
    shpStatus->setGeometry(kMarkerLeft, (StatusBar1->height() - side) / 2 + 1, side, side);
}

void TfrmCardData::ShowRecordCount()
{
    SetStatusText(1, QStringLiteral(" Record Count : ") + QString::number(m_model->CardCount()));
}

void TfrmCardData::ShowStatusLine(const QString &text)
{
    SetStatusText(0, QString());
    SetStatusText(1, text);
}

void TfrmCardData::CentrePanel(QWidget &panel, int raise) const
{
    // Centres the panel in the window and lifts it by raise pixels.
    panel.move((width() - panel.width()) / 2, (height() - panel.height()) / 2 - raise);
}

void TfrmCardData::ShowSystemMessage(const QString &text)
{
    // In silent mode, no message is shown.
    if (!SilentMode)
        ShowMessage(this, Text(text::kSystemMessage), text);
}

void TfrmCardData::ShowFailureMessage(const QString &firstLine, const QString &detail)
{
    if (!SilentMode)
        ShowMessage(this, Text(text::kSystemMessage), WithDetail(firstLine, detail), QMessageBox::Warning);
}

bool TfrmCardData::AcceptSkippingBadCards(const QList<BadCard> &bad, const QString &unit)
{
    // With no bad cards, or in silent mode, sending goes ahead without a question.
    if (bad.isEmpty() || SilentMode)
        return true;
    // The question names at most kBadCardsListed bad cards, one per line, counts the rest, and
    // asks whether to send the other cards.
    const QString text = Text(text::kCardsCannotBeSent) + QStringLiteral("\n\n") + DescribeBadCards(bad, unit, kBadCardsListed)
                         + QStringLiteral("\n\n") + Text(text::kSkipThemAndSendTheOthers);
    return ShowMessage(this, Text(text::kSystemMessage), text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

OperationFrame::OperationFrame(TfrmCardData &window) : m_window(window)
{
    // The controls are disabled and the view mode set, then events are processed, so the disabled
    // state is painted before a long operation blocks the event loop.
    m_window.SetControlsEnabled(false);
    m_window.EnterViewMode();
    PumpEvents();
}

OperationFrame::~OperationFrame()
{
    m_window.SetControlsEnabled(true);
    // The cursor is restored only when Hourglass set it. Because Hourglass sets it at most once,
    // one restore balances it.
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

void OperationFrame::Hourglass()
{
    if (m_hourglass)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_hourglass = true;
}

int RunCardWindow(QWidget *parent, TfrmProcess *progress)
{
    // Runs the window modally and returns the dialog's result; the window is destroyed when the
    // function returns.
    TfrmCardData window(parent, progress);
    ApplyLanguageFont(&window);
    return window.exec();
}

void AttachCardWindow(TfrmQX440NT &mainWindow)
{
    // Each request opens a new modal card window that shares the main window's progress window.
    QObject::connect(&mainWindow, &TfrmQX440NT::CardWindowRequested, &mainWindow,
                     [main = &mainWindow] { RunCardWindow(main, main->ProgressWindow()); });
}

} // namespace doralix::cards
