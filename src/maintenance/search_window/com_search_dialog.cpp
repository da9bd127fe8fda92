/*
 * Builds the serial search dialog and drives one search::SerialSearch run from it. A Search click
 * only arms a 1 ms single-shot timer. tmrSearchTimer then builds a plan from the check boxes,
 * lists and ID boxes and calls Run, which returns only when the search is over. Meanwhile Follower
 * mirrors the port and mode being probed and pumps events, so the dialog repaints and can take
 * Cancel or close. Afterwards the lists are restored, the find is kept in m_found, and a message
 * box reports it unless the dialog is closing.
 */
#include "maintenance/search_window/com_search_dialog.h"

#include "link/device_link.h"
#include "maintenance/search/search_boxes.h"
#include "maintenance/search_window/search_buttons.h"
#include "maintenance/search_window/search_dialog_parts.h"
#include "maintenance/search_window/search_status_bar.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/serial_port_directory.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace doralix {

namespace {
// Interval at which the status bar's marker blinks during a search.
constexpr std::chrono::milliseconds kMarkerBlink{100};
constexpr int kIdLength = 2;

// Matches the whole text exactly; text not in the list leaves the current item as it is.
void Select(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    if (index >= 0)
        list->setCurrentIndex(index);
}
} // namespace

// Shows the search's progress in the dialog's lists and status bar.
class TfrmComSearch::Follower : public search::SerialSearchMonitor
{
public:
    explicit Follower(TfrmComSearch &dialog) : m_dialog(dialog) {}

    // The port the search last moved to; after the run it reselects that port and names it in the
    // result text.
    QString lastPort;

    void PortSelected(const QString &port) override
    {
        lastPort = port;
        Select(m_dialog.cbxCommNo, port);
    }
    void ModeSelected(const QString &mode) override { Select(m_dialog.cbxBaudRate, mode); }
    void Probing(const QString &port, const QString &mode, const QByteArray &id) override
    {
        // When the name has no positive COM number, the raw port name is shown instead.
        const int number = SerialPortDirectory::ComNumber(port);
        m_dialog.m_status->ShowStatus(Text(text::kScanning) + QStringLiteral(" COM:")
                                      + (number > 0 ? QString::number(number) : port) + u' ' + mode + u' '
                                      + QString::fromLatin1(id));
        // Run is still on the stack here, so pumping events paints the status text and lets a
        // Cancel click or a close reach the dialog mid-search.
        PumpEvents();
    }

private:
    TfrmComSearch &m_dialog;
};

// An empty `ports` falls back to the port directory's COM names.
TfrmComSearch::TfrmComSearch(QWidget *parent, PortLister ports)
    : QDialog(parent), m_ports(ports ? std::move(ports) : PortLister(&SerialPortDirectory::ComPortNames))
{
    setObjectName(QStringLiteral("frmComSearch"));
    // Checked by default, so a first search covers every listed port and, below, every serial mode
    // (see Plan).
    lblPort01 = new QCheckBox(this);
    lblPort01->setObjectName(QStringLiteral("lblPort01"));
    lblPort01->setChecked(true);
    cbxCommNo = new QComboBox(this);
    cbxCommNo->setObjectName(QStringLiteral("cbxCommNo"));
    lblBaudRate = new QCheckBox(this);
    lblBaudRate->setObjectName(QStringLiteral("lblBaudRate"));
    lblBaudRate->setChecked(true);
    cbxBaudRate = new QComboBox(this);
    cbxBaudRate->setObjectName(QStringLiteral("cbxBaudRate"));
    cbxBaudRate->addItems(search::SerialSearchModes());
    Select(cbxBaudRate, QString::fromLatin1(kDefaultSerialMode));
    lblDeviceId = new QLabel(this);
    lblDeviceId->setObjectName(QStringLiteral("lblDeviceId"));
    // Both ID boxes start at 01, so a first search probes one device ID.
    edID01 = NewDigitBox(this, "edID01", kIdLength, QStringLiteral("01"));
    edID02 = NewDigitBox(this, "edID02", kIdLength, QStringLiteral("01"));
    NewSearchButtons(this, btnSearch, btnCancel, btnExit);
    m_status = new SearchStatusBar(kMarkerBlink, this);

    auto *ids = new QHBoxLayout;
    ids->addWidget(edID01);
    ids->addWidget(new QLabel(QStringLiteral("~"), this));
    ids->addWidget(edID02);
    auto *grid = new QGridLayout;
    grid->addWidget(lblPort01, 0, 0);
    grid->addWidget(cbxCommNo, 0, 1);
    // Search and Cancel take the same place; one of them is shown.
    grid->addWidget(btnSearch, 0, 2);
    grid->addWidget(btnCancel, 0, 2);
    grid->addWidget(lblBaudRate, 1, 0);
    grid->addWidget(cbxBaudRate, 1, 1);
    grid->addWidget(btnExit, 1, 2);
    grid->addWidget(lblDeviceId, 2, 0);
    grid->addLayout(ids, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_status);

    tmrSearch.setObjectName(QStringLiteral("tmrSearch"));
    tmrSearch.setSingleShot(true);
    // A 1 ms single-shot tick lets btnSearchClick return and the buttons repaint before the
    // blocking search starts.
    tmrSearch.setInterval(1);
    connect(&tmrSearch, &QTimer::timeout, this, &TfrmComSearch::tmrSearchTimer);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmComSearch::btnSearchClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmComSearch::btnCancelClick);
    // Exit goes through closeEvent like the title bar's close button.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

TfrmComSearch::~TfrmComSearch() = default;

void TfrmComSearch::ApplyCaptions()
{
    setWindowTitle(Text(text::kSearchDeviceCaption));
    lblPort01->setText(TextWithColon(text::kSerialPort));
    lblBaudRate->setText(TextWithColon(text::kBaudRate));
    lblDeviceId->setText(TextWithColon(text::kDeviceId));
    CaptionSearchButtons(btnSearch, btnCancel, btnExit);
}

void TfrmComSearch::BuildPortList()
{
    cbxCommNo->clear();
    cbxCommNo->addItems(m_ports());
}

void TfrmComSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyCaptions();
    BuildPortList();
    // The last port listed is preselected on every show; an empty list gives index -1, meaning no
    // selection.
    cbxCommNo->setCurrentIndex(cbxCommNo->count() - 1);
    Select(cbxBaudRate, QString::fromLatin1(kDefaultSerialMode));
}

void TfrmComSearch::SetSearchingControls(bool searching)
{
    ShowSearchButtons(btnSearch, btnCancel, btnExit, searching);
}

void TfrmComSearch::btnSearchClick()
{
    // Found() is empty from here until the search ends.
    m_found.reset();
    m_searching = true;
    SetSearchingControls(true);
    m_status->StartBlinking();
    tmrSearch.start();
}

void TfrmComSearch::btnCancelClick()
{
    tmrSearch.stop();
    // Stops a tick that has not fired yet and tells a running search to stop; during Run this
    // arrives through Follower's pumped events.
    m_search.Cancel();
}

search::SerialSearchPlan TfrmComSearch::Plan()
{
    // Both ID boxes are rewritten by TwoDigitId before being read, so the user sees the IDs the
    // plan uses.
    edID01->setText(search::TwoDigitId(edID01->text()));
    edID02->setText(search::TwoDigitId(edID02->text()));
    search::SerialSearchPlan plan;
    if (lblPort01->isChecked()) {
        // The list is rebuilt so that an all-ports search includes a port that appeared after the
        // dialog was shown.
        BuildPortList();
        for (int i = 0; i < cbxCommNo->count(); ++i)
            plan.ports << cbxCommNo->itemText(i);
    } else {
        plan.ports << cbxCommNo->currentText();
    }
    plan.modes = lblBaudRate->isChecked() ? search::SerialSearchModes() : QStringList{cbxBaudRate->currentText()};
    // toInt gives 0 for text that does not parse.
    plan.firstId = edID01->text().toInt();
    plan.lastId = edID02->text().toInt();
    return plan;
}

void TfrmComSearch::tmrSearchTimer()
{
    Follower follower(*this);
    const search::SerialSearchPlan plan = Plan();
    // Blocks until the search ends or is cancelled; `follower` lives only for this call.
    m_found = m_search.Run(plan, follower);

    m_status->StopBlinking();
    // The port list is rebuilt, the last port visited is reselected (when still listed) and the
    // mode goes back to the default.
    BuildPortList();
    Select(cbxCommNo, follower.lastPort);
    Select(cbxBaudRate, QString::fromLatin1(kDefaultSerialMode));
    m_status->Clear();
    SetSearchingControls(false);
    m_searching = false;
    // closeEvent has already rejected the dialog, so no message box is shown.
    if (m_closing)
        return;
    // For example "COM3", the mode and the ID, two spaces apart; no find gives an empty text and
    // the "Couldn't find" box.
    ShowSearchOutcome(this, m_found ? follower.lastPort + QStringLiteral("  ") + m_found->mode + QStringLiteral("  ")
                                          + QString::fromLatin1(m_found->deviceId)
                                    : QString());
}

void TfrmComSearch::reject()
{
    // Escape during a search stops the search, not the dialog.
    if (m_searching)
        return btnCancelClick();
    QDialog::reject();
}

void TfrmComSearch::closeEvent(QCloseEvent *event)
{
    // m_closing tells tmrSearchTimer, still running below this event, to skip its message box when
    // Run returns.
    if (m_searching) {
        // The search ends at once and shows no result.
        m_closing = true;
        btnCancelClick();
        m_searching = false;
        m_status->StopBlinking();
        done(QDialog::Rejected);
        event->accept();
        return;
    }
    // Outside a search, closing only stops the marker and closes as usual.
    m_status->StopBlinking();
    QDialog::closeEvent(event);
}

} // namespace doralix
