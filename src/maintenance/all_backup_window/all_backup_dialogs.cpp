#include "maintenance/all_backup_window/all_backup_dialogs.h"

#include "cards/window/card_data_window.h"
#include "link/device_link.h"
#include "maintenance/all_backup_window/download_dialog.h"
#include "parameters/window/parameter_window.h"
#include "shell/fonts/language_font.h"
#include "shell/main_window/main_window.h"

#include <QEvent>

namespace doralix {

namespace {

// While a run goes on its dialog is hidden, so nothing modal holds the main
// window back: its controls are disabled and it refuses to close until the
// run is over. The progress window stays usable, and with it Cancel.
class MainWindowHold : public QObject
{
public:
    explicit MainWindowHold(TfrmQX440NT &main) : m_main(main)
    {
        if (QWidget *panel = m_main.centralWidget()) {
            m_panelWasEnabled = panel->isEnabled();
            panel->setEnabled(false);
        }
        m_main.installEventFilter(this);
    }
    ~MainWindowHold() override
    {
        m_main.removeEventFilter(this);
        if (QWidget *panel = m_main.centralWidget())
            panel->setEnabled(m_panelWasEnabled);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_main && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    TfrmQX440NT &m_main;
    bool m_panelWasEnabled = true;
};

} // namespace

void RunAllBackup(TfrmQX440NT &mainWindow, bool restore)
{
    if (!Link().DeviceIdentified())
        return;
    parameters::TfrmParameter parameterWindow(&mainWindow);
    cards::TfrmCardData cardWindow(&mainWindow, mainWindow.ProgressWindow());
    TfrmDownload dialog(&mainWindow, parameterWindow, cardWindow, restore);
    ApplyLanguageFont(&dialog);
    MainWindowHold hold(mainWindow);
    dialog.exec();
}

void AttachAllBackup(TfrmQX440NT &mainWindow)
{
    QObject::connect(&mainWindow, &TfrmQX440NT::AllBackupRequested, &mainWindow,
                     [main = &mainWindow](bool restore) { RunAllBackup(*main, restore); });
}

} // namespace doralix
