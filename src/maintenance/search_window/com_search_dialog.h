#pragma once
// TfrmComSearch: the serial search dialog. The user chooses every port or
// one, every serial mode or one, and a range of device IDs; the search
// (search::SerialSearch) runs from a timer tick so that the click returns
// first, follows its progress in the lists and the status bar, and ends
// with a message box. The controller found is kept for the main window.

#include "maintenance/search/serial_search.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace doralix {

class SearchStatusBar;

// The serial ports a dialog lists, as "COM" names.
using PortLister = std::function<QStringList()>;

class TfrmComSearch : public QDialog
{
    Q_OBJECT
public:
    // `ports` lists the serial ports; the port directory's unless given.
    explicit TfrmComSearch(QWidget *parent = nullptr, PortLister ports = {});
    ~TfrmComSearch() override;

    // The controller the last search found, if it found one.
    const std::optional<search::SerialFind> &Found() const { return m_found; }
    bool IsSearching() const { return m_searching; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    class Follower;

    void ApplyCaptions();
    void BuildPortList();
    void btnSearchClick();
    void btnCancelClick();
    void tmrSearchTimer();
    void SetSearchingControls(bool searching);
    search::SerialSearchPlan Plan();

    PortLister m_ports;
    QCheckBox *lblPort01;
    QComboBox *cbxCommNo;
    QCheckBox *lblBaudRate;
    QComboBox *cbxBaudRate;
    QLabel *lblDeviceId;
    QLineEdit *edID01;
    QLineEdit *edID02;
    QPushButton *btnSearch;
    QPushButton *btnCancel;
    QPushButton *btnExit;
    SearchStatusBar *m_status;
    QTimer tmrSearch;

    search::SerialSearch m_search;
    std::optional<search::SerialFind> m_found;
    bool m_searching = false;
    bool m_closing = false;
};

} // namespace doralix
