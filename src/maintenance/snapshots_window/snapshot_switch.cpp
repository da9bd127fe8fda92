/*
 * Shows and edits the two stored snapshot settings: the check box writes SnapshotsEnabled and
 * enables or disables the count, and the spin box writes SnapshotsKept on every change.
 * LoadSettings reads both back at construction and on each show, with the widgets' signals blocked
 * so loading never writes the settings again.
 */
#include "maintenance/snapshots_window/snapshot_switch.h"

#include "maintenance/snapshots/snapshot_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace doralix::snapshots {

SnapshotSwitch::SnapshotSwitch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSnapshot"));
    cbxSnapshot = new QCheckBox(this);
    cbxSnapshot->setObjectName(QStringLiteral("cbxSnapshot"));
    lblSnapshotsKept = new QLabel(this);
    lblSnapshotsKept->setObjectName(QStringLiteral("lblSnapshotsKept"));
    edtSnapshotsKept = new QSpinBox(this);
    edtSnapshotsKept->setObjectName(QStringLiteral("edtSnapshotsKept"));
    // The range matches the stored limits, so SetSnapshotsKept's clamp never changes a value
    // chosen here.
    edtSnapshotsKept->setRange(kMinSnapshotsKept, kMaxSnapshotsKept);
    lblSnapshotsKept->setBuddy(edtSnapshotsKept);

    // Narrow enough for a button column: the box above the count.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbxSnapshot, 0, 0, 1, 3);
    layout->addWidget(lblSnapshotsKept, 1, 0);
    layout->addWidget(edtSnapshotsKept, 1, 1);
    layout->setColumnStretch(2, 1);

    connect(cbxSnapshot, &QCheckBox::toggled, this, [this](bool on) {
        SetSnapshotsEnabled(on);
        edtSnapshotsKept->setEnabled(on);
    });
    // Each change is written at once, so there is no separate save step.
    connect(edtSnapshotsKept, &QSpinBox::valueChanged, this, [](int count) { SetSnapshotsKept(count); });
    // Captions follow a language change while the switch is shown.
    connect(&LanguageNotifier::Instance(), &LanguageNotifier::LanguageChanged, this, &SnapshotSwitch::ApplyCaptions);
    ApplyCaptions();
    LoadSettings();
}

void SnapshotSwitch::showEvent(QShowEvent *event)
{
    // Loaded before the base show so the first paint already has the stored values.
    LoadSettings();
    QWidget::showEvent(event);
}

void SnapshotSwitch::ApplyCaptions()
{
    cbxSnapshot->setText(Text(text::kSnapshotBeforeChanges));
    lblSnapshotsKept->setText(TextWithColon(text::kSnapshotsKept));
}

void SnapshotSwitch::LoadSettings()
{
    const QSignalBlocker checkBlocker(cbxSnapshot);
    const QSignalBlocker countBlocker(edtSnapshotsKept);
    cbxSnapshot->setChecked(SnapshotsEnabled());
    edtSnapshotsKept->setValue(SnapshotsKept());
    // Done by hand because the toggled handler, which would do it, is blocked above.
    edtSnapshotsKept->setEnabled(cbxSnapshot->isChecked());
}

} // namespace doralix::snapshots
