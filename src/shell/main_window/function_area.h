#pragma once
// The main window's function area: serial-number and version panels, the
// two clocks with Get and Syn, the Set-ID group (address, loop test, speed
// buttons), the window buttons, reboot/initial, Exit and the language
// buttons. It only builds and labels the controls.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace doralix {

inline constexpr char kEmptySerialPanel[] = "________";
inline constexpr char kEmptyVersionPanel[] = "__.__-__";

class FunctionArea : public QWidget
{
    Q_OBJECT
public:
    explicit FunctionArea(QWidget *parent = nullptr);

    void ApplyTexts();
    // Group A: needs a controller whose serial number and readiness were confirmed.
    void SetGroupAEnabled(bool enabled);
    // Group B: needs an identified controller.
    void SetGroupBEnabled(bool enabled);
    // Empties both panels to their placeholders.
    void ResetIdentityPanels();

    QLabel *pnlSerial;
    QLabel *pnlVersion;
    QLabel *pnlDeviceTime;
    QLabel *pnlSystemTime;
    QPushButton *btnGet;
    QPushButton *btnSyn;
    QGroupBox *grpSetID;
    QLineEdit *edSetID;
    QPushButton *btnSetID;
    QPushButton *btnLoopTest;
    QLineEdit *edLoopCount;
    QLineEdit *edLoopErrors;
    QPushButton *btn115200;
    QPushButton *btn19200;
    QPushButton *btnParameter;
    QPushButton *btnCardData;
    QPushButton *btnAllBackup;
    QPushButton *btnAllRestore;
    QPushButton *btnReboot;
    QPushButton *btnInitial;
    QPushButton *btnExit;
    QPushButton *btnEnglish;
    QPushButton *btnTChinese;
    QPushButton *btnSChinese;

private:
    QLabel *NewLabel(const char *name, QWidget *parent);
    QLabel *NewPanel(const char *name, const QString &text);
    QPushButton *NewButton(const char *name, QWidget *parent);
    QWidget *BuildIdentityRow();
    QWidget *BuildClockBox();
    QGroupBox *BuildSetIdGroup();
    QWidget *BuildButtonRows();

    QLabel *lblSerial, *lblVersion, *lblDeviceTime, *lblSystemTime, *lblSetIDAddress, *lblLoopErrors;
};

} // namespace doralix
