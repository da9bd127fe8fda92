/*
 * Builds the network search dialog and wires it to a search::NetworkSearch that runs from the
 * event loop. A Search click normalises the boxes, writes them back, clears the list and starts
 * the search over the range they give. The search's signals then set the status line, add each
 * controller to m_finds and lvFound in the same order, and a queued Finished restores the controls
 * and shows the result. m_finds and the list's top-level rows share indexes, which Found uses to
 * map the current row back to a find. An event filter on the five address boxes turns a typed dot
 * into a move to the next box. It also runs edits of the fourth and fifth boxes through the
 * search-box rules.
 */
#include "maintenance/search_window/net_search_dialog.h"

#include "link/device_link.h"
#include "link/protocol_waits.h"
#include "maintenance/search_window/search_buttons.h"
#include "maintenance/search_window/search_dialog_parts.h"
#include "maintenance/search_window/search_status_bar.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace doralix {

namespace {
constexpr std::chrono::milliseconds kMarkerBlink{200};
// The countdown in the status bar is refreshed at this interval.
constexpr std::chrono::milliseconds kCountdownTick{800};
// The port box takes five digits, as the main window's port edits do: a
// controller may listen above 9999.
constexpr int kAddressBoxLength = 3, kPortLength = 5, kIdLength = 2;
// Columns of the found list in order; kFoundColumns counts them (4).
enum FoundColumn { kAddressColumn, kPortColumn, kIdColumn, kSerialColumn, kFoundColumns };

// The last number of an IPv4 address text.
QString HostNumber(const QString &address)
{
    return address.section(u'.', -1);
}
} // namespace

// Asks for a title bar without the system buttons, so the dialog is ended through its Exit button
// or Escape.
TfrmNetSearch::TfrmNetSearch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmNetSearch"));
    edtIP01 = NewDigitBox(this, "edtIP01", kAddressBoxLength, QStringLiteral("192"));
    edtIP02 = NewDigitBox(this, "edtIP02", kAddressBoxLength, QStringLiteral("168"));
    edtIP03 = NewDigitBox(this, "edtIP03", kAddressBoxLength, QStringLiteral("1"));
    edtIP04 = NewDigitBox(this, "edtIP04", kAddressBoxLength, QStringLiteral("101"));
    edtIP05 = NewDigitBox(this, "edtIP05", kAddressBoxLength, QStringLiteral("101"));
    edtPort = NewDigitBox(this, "edtPort", kPortLength, QString::number(kDefaultNetworkPort));
    edID01 = NewDigitBox(this, "edID01", kIdLength, QStringLiteral("01"));
    edID02 = NewDigitBox(this, "edID02", kIdLength, QStringLiteral("01"));
    // All five address boxes go through eventFilter, which decides which keys they take.
    for (QLineEdit *box : {edtIP01, edtIP02, edtIP03, edtIP04, edtIP05})
        box->installEventFilter(this);
    lblIp = new QLabel(QStringLiteral("IP:"), this);
    lblPort = new QLabel(this);
    lblDeviceId = new QLabel(this);

    lvFound = new QTreeWidget(this);
    lvFound->setObjectName(QStringLiteral("lvFound"));
    lvFound->setColumnCount(kFoundColumns);
    lvFound->setRootIsDecorated(false);
    lvFound->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFound->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(lvFound, &QTreeWidget::itemSelectionChanged, this, &TfrmNetSearch::FoundSelected);
    // A double-click ends the dialog only after a search, so the caller reads Found from a
    // finished list.
    connect(lvFound, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!m_search.IsRunning())
            accept();
    });

    NewSearchButtons(this, btnSearch, btnCancel, btnExit);
    m_status = new SearchStatusBar(kMarkerBlink, this);

    auto *address = new QHBoxLayout;
    // The first four boxes are joined by dots; "~" and the fifth box then close the range for the
    // last number.
    const QList<QLineEdit *> boxes{edtIP01, edtIP02, edtIP03, edtIP04};
    for (QLineEdit *box : boxes) {
        address->addWidget(box);
        if (box != edtIP04)
            address->addWidget(new QLabel(QStringLiteral("."), this));
    }
    address->addWidget(new QLabel(QStringLiteral("~"), this));
    address->addWidget(edtIP05);
    auto *ids = new QHBoxLayout;
    ids->addWidget(edID01);
    ids->addWidget(new QLabel(QStringLiteral("~"), this));
    ids->addWidget(edID02);
    ids->addStretch();
    auto *port = new QHBoxLayout;
    port->addWidget(edtPort);
    port->addStretch();
    auto *grid = new QGridLayout;
    grid->addWidget(lblIp, 0, 0);
    grid->addLayout(address, 0, 1);
    // Search and Cancel take the same place; one of them is shown.
    grid->addWidget(btnSearch, 0, 2);
    grid->addWidget(btnCancel, 0, 2);
    grid->addWidget(lblPort, 1, 0);
    grid->addLayout(port, 1, 1);
    grid->addWidget(btnExit, 1, 2);
    grid->addWidget(lblDeviceId, 2, 0);
    grid->addLayout(ids, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lvFound, 1);
    layout->addWidget(m_status);

    tmrTimeOut.setObjectName(QStringLiteral("tmrTimeOut"));
    // Not single-shot: it repeats for the whole search until SearchFinished stops it.
    tmrTimeOut.setInterval(kCountdownTick);
    connect(&tmrTimeOut, &QTimer::timeout, this, &TfrmNetSearch::tmrTimeOutTimer);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmNetSearch::btnSearchClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNetSearch::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);

    // The port shown is the box's text; these lines become m_statusLine, which the countdown
    // extends.
    connect(&m_search, &search::NetworkSearch::Connecting, this, [this](const QString &a) {
        ShowStatusLine(Text(text::kScanning) + u' ' + a + u':' + edtPort->text());
    });
    // This line holds " ID:", which tmrTimeOutTimer takes as a probe under way.
    connect(&m_search, &search::NetworkSearch::Probing, this, [this](const QString &a, const QByteArray &id) {
        ShowStatusLine(Text(text::kScanning) + u' ' + a + u':' + edtPort->text() + QStringLiteral(" ID:")
                       + QString::fromLatin1(id));
    });
    connect(&m_search, &search::NetworkSearch::ControllerFound, this, &TfrmNetSearch::ControllerFound);
    // The result box comes from the event loop, not from inside a socket's signal.
    connect(&m_search, &search::NetworkSearch::Finished, this, &TfrmNetSearch::SearchFinished, Qt::QueuedConnection);
}

TfrmNetSearch::~TfrmNetSearch() = default;

void TfrmNetSearch::ApplyCaptions()
{
    setWindowTitle(Text(text::kSearchDeviceCaption));
    lblPort->setText(TextWithColon(text::kTcpDestinationPort));
    lblDeviceId->setText(TextWithColon(text::kDeviceId));
    CaptionSearchButtons(btnSearch, btnCancel, btnExit);
    lvFound->setHeaderLabels({QStringLiteral("IP"), Text(text::kTcpDestinationPort), Text(text::kDeviceId),
                              Text(text::kSerialNumber)});
}

void TfrmNetSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyCaptions();
}

search::NetworkSearchBoxes TfrmNetSearch::Boxes() const
{
    return {edtIP01->text(), edtIP02->text(), edtIP03->text(), edtIP04->text(), edtIP05->text(),
            edtPort->text(), edID01->text(),  edID02->text()};
}

void TfrmNetSearch::SetBoxes(const search::NetworkSearchBoxes &b)
{
    // Pairs each box with its field in the order Boxes() reads them.
    const std::pair<QLineEdit *, QString> boxes[] = {{edtIP01, b.ip1},   {edtIP02, b.ip2},    {edtIP03, b.ip3},
                                                     {edtIP04, b.first}, {edtIP05, b.last},   {edtPort, b.port},
                                                     {edID01, b.firstId}, {edID02, b.lastId}};
    for (const auto &[box, text] : boxes) {
        // An unchanged box keeps its cursor.
        if (box->text() != text)
            box->setText(text);
    }
}

void TfrmNetSearch::SetRange(const QString &first, const QString &last)
{
    // Reads every box and writes back only changed ones, so an edit in another box keeps its
    // cursor.
    search::NetworkSearchBoxes boxes = Boxes();
    boxes.first = first;
    boxes.last = last;
    SetBoxes(boxes);
}

void TfrmNetSearch::SetSearchingControls(bool searching)
{
    ShowSearchButtons(btnSearch, btnCancel, btnExit, searching);
}

void TfrmNetSearch::btnSearchClick()
{
    SetSearchingControls(true);
    m_status->StartBlinking();
    // Both are cleared together, keeping the list's rows and m_finds on the same indexes.
    m_finds.clear();
    lvFound->clear();
    // The normalised values are written back, so the boxes show exactly what is searched.
    const search::NetworkSearchBoxes boxes = search::NormalisedForSearch(Boxes());
    SetBoxes(boxes);
    // Emptied so that the countdown shows nothing of the previous search's last line.
    m_statusLine.clear();
    tmrTimeOut.start();
    m_search.Start(search::RangeOf(boxes));
}

void TfrmNetSearch::btnCancelClick()
{
    // Only asks the search to stop; the controls come back in SearchFinished.
    m_search.Cancel();
}

void TfrmNetSearch::ShowStatusLine(const QString &line)
{
    // Kept so that the countdown can be appended to it without being appended twice.
    m_statusLine = line;
    m_status->ShowStatus(line);
}

void TfrmNetSearch::tmrTimeOutTimer()
{
    // The countdown to the end of an idle search, unless a probe is under way.
    if (m_statusLine.contains(QLatin1String("ID")))
        return;
    // For example, with an idle limit of 10 s and 3 idle seconds, "  7" follows the line;
    // m_statusLine itself is not changed, so the next tick writes a fresh number.
    const qint64 left = std::chrono::seconds(kSearchIdleLimit).count() - m_search.IdleSeconds();
    m_status->ShowStatus(m_statusLine + QStringLiteral("  ") + QString::number(left));
}

void TfrmNetSearch::ControllerFound(const search::NetworkFind &found)
{
    // Appended before the item is created, so the item's row equals its index here.
    m_finds << found;
    auto *item = new QTreeWidgetItem(lvFound);
    item->setText(kAddressColumn, found.host);
    item->setText(kPortColumn, QString::number(found.port));
    item->setText(kIdColumn, QString::fromLatin1(found.deviceId));
    item->setText(kSerialColumn, QString::fromLatin1(found.serialNumber));
    // Making the first find current selects it, which runs FoundSelected and narrows the range
    // boxes to its address.
    if (m_finds.size() == 1)
        lvFound->setCurrentItem(item);
}

void TfrmNetSearch::FoundSelected()
{
    // The range becomes the selected host's last number twice, so another search repeats only that
    // address.
    if (const auto found = Found())
        SetRange(HostNumber(found->host), HostNumber(found->host));
}

std::optional<search::NetworkFind> TfrmNetSearch::Found() const
{
    // With no current item the row is -1 and no find is returned.
    const int row = lvFound->indexOfTopLevelItem(lvFound->currentItem());
    if (row < 0 || row >= m_finds.size())
        return std::nullopt;
    return m_finds[row];
}

void TfrmNetSearch::SearchFinished()
{
    tmrTimeOut.stop();
    m_status->StopBlinking();
    SetSearchingControls(false);
    m_status->Clear();
    m_statusLine.clear();
    // The result names the selected find, which the user may have changed during the search; an
    // empty list gives "Couldn't find".
    const auto found = Found();
    ShowSearchOutcome(this, found ? found->host + u':' + edtPort->text() + QStringLiteral("  ")
                                        + QString::fromLatin1(found->deviceId)
                                  : QString());
}

// Returns true to drop the key. A dot is dropped after moving focus, and so is any other printable
// non-digit. For example "a" is dropped, while "7" and Backspace's empty text pass.
bool TfrmNetSearch::AddressBoxKey(QLineEdit *box, const QString &typed)
{
    if (typed == QLatin1String(".")) {
        // A dot moves on to the next box instead.
        QLineEdit *const order[] = {edtIP01, edtIP02, edtIP03, edtIP04, edtIP05, edtPort};
        // The dot moves focus from the fifth box to the port box, and from the port box nowhere.
        for (int i = 0; i + 1 < int(std::size(order)); ++i) {
            if (order[i] == box)
                order[i + 1]->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    // Digits, and keys that type nothing (Backspace, arrows, Tab), go through.
    return !typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit();
}

bool TfrmNetSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Only the line edits given the filter are handled here; other objects go to the base filter.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return AddressBoxKey(box, static_cast<QKeyEvent *>(event)->text());
    case QEvent::KeyRelease:
        // Handled on release, so the fourth box already holds the typed key; FirstValueEdited may
        // change both ends, and both are written back.
        if (box == edtIP04) {
            QString first = edtIP04->text(), last = edtIP05->text();
            search::FirstValueEdited(first, last);
            SetRange(first, last);
        }
        break;
    case QEvent::FocusOut:
        // Leaving either end of the range applies that end's rule to the pair before it is written
        // back.
        if (box == edtIP04 || box == edtIP05) {
            QString first = edtIP04->text(), last = edtIP05->text();
            if (box == edtIP04)
                search::FirstValueLeft(first);
            else
                search::LastValueLeft(first, last);
            SetRange(first, last);
        }
        break;
    default:
        break;
    }
    // Releases and focus changes still reach the box after the range is adjusted.
    return QDialog::eventFilter(watched, event);
}

void TfrmNetSearch::reject()
{
    // Escape during a search stops the search, not the dialog.
    if (m_search.IsRunning())
        return btnCancelClick();
    QDialog::reject();
}

} // namespace doralix
