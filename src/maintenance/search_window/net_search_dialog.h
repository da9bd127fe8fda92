#pragma once
// TfrmNetSearch: the network search dialog. The user gives the first three
// numbers of an address, a range for the fourth, the port and a range of
// device IDs; the search (search::NetworkSearch) runs from the event loop
// while the dialog stays responsive, lists every controller it finds (the
// first found selected) and ends with a message box. The controller selected
// in the list is kept for the main window.

#include "maintenance/search/found_controller.h"
#include "maintenance/search/network_search.h"
#include "maintenance/search/search_boxes.h"

#include <QDialog>
#include <QTimer>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace doralix {

class SearchStatusBar;

class TfrmNetSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNetSearch(QWidget *parent = nullptr);
    ~TfrmNetSearch() override;

    // The controller selected in the list after a search found any.
    std::optional<search::NetworkFind> Found() const;
    bool IsSearching() const { return m_search.IsRunning(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void ApplyCaptions();
    void btnSearchClick();
    void btnCancelClick();
    void tmrTimeOutTimer();
    void SearchFinished();
    void ControllerFound(const search::NetworkFind &found);
    void FoundSelected();
    void ShowStatusLine(const QString &line);
    void SetSearchingControls(bool searching);
    search::NetworkSearchBoxes Boxes() const;
    void SetBoxes(const search::NetworkSearchBoxes &boxes);
    void SetRange(const QString &first, const QString &last);
    // A key typed into one of the five address boxes; true when it is dropped.
    bool AddressBoxKey(QLineEdit *box, const QString &typed);

    QLineEdit *edtIP01, *edtIP02, *edtIP03, *edtIP04, *edtIP05;
    QLineEdit *edtPort;
    QLineEdit *edID01, *edID02;
    QLabel *lblIp, *lblPort, *lblDeviceId;
    QTreeWidget *lvFound;
    QPushButton *btnSearch;
    QPushButton *btnCancel;
    QPushButton *btnExit;
    SearchStatusBar *m_status;
    QTimer tmrTimeOut;

    search::NetworkSearch m_search;
    QList<search::NetworkFind> m_finds;
    // What the search last showed in the status bar, before any countdown.
    QString m_statusLine;
};

} // namespace doralix
