#pragma once
// The snapshot switch as windows show it: a check box "Snapshot before
// changing the controller" and the number of snapshots kept, both bound to
// the stored settings, so every window that shows the switch shows the same
// values.

#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace doralix::snapshots {

class SnapshotSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit SnapshotSwitch(QWidget *parent = nullptr);

protected:
    // The stored values again: another window may have changed them.
    void showEvent(QShowEvent *event) override;

private:
    void ApplyCaptions();
    void LoadSettings();

    QCheckBox *cbxSnapshot;
    QLabel *lblSnapshotsKept;
    QSpinBox *edtSnapshotsKept;
};

} // namespace doralix::snapshots
