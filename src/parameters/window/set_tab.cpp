/*
 * Builds a set tab and carries the chosen set between the controller and the controls that derived
 * tabs Bind to (part, field) slots. GetClick clears every control and the time zone texts, marks
 * the set in m_showing and runs the time zone reads plus the set's part reads through the host.
 * The host hands each reply back to ShowRead, which stores it in m_read under the set number and,
 * while that set is the one being shown, decodes it into the controls. SetClick gathers each
 * control's Value and merges it with the kept read into one write chain, refusing when a list has
 * no choice and no read to fall back on.
 */
#include "parameters/window/set_tab.h"

#include "parameters/window/item_row.h"
#include "parameters/window/wait_cursor.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

// A row label as a field's name: without its colon.
QString RowName(const QString &label) { return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label; }

} // namespace

QStringList HolidayTypeLabels()
{
    // Labels run from 1 to kHolidayTypeCount, each ending in a colon that RowName strips for
    // messages.
    QStringList labels;
    for (int type = 1; type <= kHolidayTypeCount; ++type)
        labels << QStringLiteral("Holiday Type #%1:").arg(type);
    return labels;
}

QStringList WeekDayLabels()
{
    return {QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
            QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT")};
}

SetTab::SetTab(ParameterHost &host, const SetKind &kind, const SetTabNames &names, QWidget *parent)
    : GroupTab(parent), m_host(host), m_kind(kind), m_numberCaption(names.numberCaption)
{
    // Each part gets one slot per layout field, so Bind's at() and SetClick's loop cover every
    // field; slots no control binds stay null.
    for (int part = 0; part < kSetPartCount; ++part)
        m_fields[std::size_t(part)].resize(kind.parts[std::size_t(part)]->fields.size());

    m_numberLabel = new QLabel(this);
    m_number = new QComboBox(this);
    m_number->setObjectName(QLatin1String(names.numberList));
    // Item index i stands for set i + 1, which Number() relies on.
    for (int number = 1; number <= kind.offered; ++number)
        m_number->addItem(QString::number(number));
    m_number->setCurrentIndex(0);
    m_get = NewReadIconButton(QLatin1String(names.get), this);
    m_set = NewWriteIconButton(QLatin1String(names.set), this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QLatin1String(names.pages));

    auto *top = new QHBoxLayout;
    top->addWidget(m_numberLabel);
    top->addWidget(m_number);
    top->addWidget(m_get);
    top->addWidget(m_set);
    top->addStretch(1);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(top);
    m_layout->addWidget(m_pages, 1);

    connect(m_get, &QPushButton::clicked, this, &SetTab::GetClick);
    connect(m_set, &QPushButton::clicked, this, &SetTab::SetClick);
    // Choosing an item, the same one included, closes the list.
    connect(m_number, &QComboBox::activated, this, &SetTab::NumberCloseUp);
}

SetTab::~SetTab() = default;

// Keeping the page with its caption id lets ApplyCaptions find the tab again by indexOf and
// retranslate it.
QWidget *SetTab::AddPage(const char *name, TextId caption)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QLatin1String(name));
    m_pages->addTab(page, Text(caption));
    m_pageCaptions.append({page, caption});
    return page;
}

void SetTab::Bind(int part, int field, std::unique_ptr<SetField> control)
{
    // Clearing first puts a new control in the pre-read state; at() throws std::out_of_range when
    // `field` is past the part's field count.
    control->Clear();
    m_fields[std::size_t(part)].at(std::size_t(field)) = std::move(control);
}

QComboBox *SetTab::NewZoneList(const QString &name, int part, int field, std::function<QString()> fieldName,
                               QWidget *parent)
{
    QComboBox *list = m_zones.NewList(name, parent);
    // Offset 1 makes item 0 stand for time zone 1, so a read zone 7 selects item 6. The clear
    // index -1 leaves nothing chosen until a read or the user picks.
    Bind(part, field, std::make_unique<ListField>(list, 1, -1, std::move(fieldName)));
    return list;
}

void SetTab::AddZoneTable(const ZoneTableDef &def, const QStringList &rows)
{
    QWidget *page = AddPage(def.page, def.pageCaption);
    auto *grid = new QGridLayout(page);
    int firstRow = 0;
    for (auto [column, caption] : {std::pair{1, def.zoneColumn}, std::pair{2, def.exitColumn}}) {
        // A negative caption means that column has no header label.
        if (caption < 0)
            continue;
        auto *label = new QLabel(page);
        grid->addWidget(label, 0, column);
        AddCaption(label, [caption] { return Text(caption); });
        // Once any header is shown, the rows start one grid row lower.
        firstRow = 1;
    }
    for (int row = 0; row < rows.size(); ++row) {
        const QString number = QString::number(row + 1);
        // The label is copied so the name lambdas, which outlive the loop, keep their own text.
        const QString rowLabel = rows[row];
        const TextId pageCaption = def.pageCaption;
        grid->addWidget(new QLabel(rowLabel, page), firstRow + row, 0);
        // Row r gets object name prefix plus r + 1 and field zoneField + r. Its message name is
        // the page caption, ", ", then the row label without colon, for example the page caption
        // followed by ", Holiday Type #3".
        QComboBox *list = NewZoneList(QLatin1String(def.zoneList) + number, def.part, def.zoneField + row,
                                      [pageCaption, rowLabel] {
                                          return Text(pageCaption) + QStringLiteral(", ") + RowName(rowLabel);
                                      },
                                      page);
        grid->addWidget(list, firstRow + row, 1);
        // Without a flag field the row has no check box column.
        if (def.exitField < 0)
            continue;
        auto *box = new QCheckBox(page);
        box->setObjectName(QLatin1String(def.exitBox) + number);
        Bind(def.part, def.exitField + row, std::make_unique<FlagField>(box, [rowLabel] { return RowName(rowLabel); }));
        grid->addWidget(box, firstRow + row, 2, Qt::AlignHCenter);
    }
    // The empty row after the last one and column 3 take the spare space, keeping the table at the
    // top left.
    grid->setRowStretch(firstRow + int(rows.size()), 1);
    grid->setColumnStretch(3, 1);
}

void SetTab::AddHolidayAndWeekTables(const char *holidayPage, const char *holidayList, const char *weekPage,
                                     const char *weekList)
{
    // Neither table has flags or column captions: their def fields keep the -1 defaults.
    AddZoneTable({.page = holidayPage,
                  .pageCaption = text::kHolidayControl,
                  .part = kHolidayPart,
                  .zoneField = kHolidayZoneField,
                  .zoneList = holidayList},
                 HolidayTypeLabels());
    AddZoneTable({.page = weekPage, .pageCaption = text::kWeeklyPlan, .part = kWeekPart, .zoneField = 0,
                  .zoneList = weekList},
                 WeekDayLabels());
}

void SetTab::ApplyCaptions()
{
    m_numberLabel->setText(TextWithColon(m_numberCaption));
    m_get->setToolTip(Text(text::kReadFromDevice));
    m_set->setToolTip(Text(text::kWriteToDevice));
    for (const PageCaption &page : m_pageCaptions)
        m_pages->setTabText(m_pages->indexOf(page.page), Text(page.caption));
    for (const Caption &caption : m_captions) {
        const QString text = caption.text();
        // Group box is tried first, then any button (check or radio), then label; any other widget
        // type gets no text.
        if (auto *group = qobject_cast<QGroupBox *>(caption.control))
            group->setTitle(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(caption.control))
            button->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(caption.control))
            label->setText(text);
    }
    // The time zone items are rebuilt too, because their "not read" text is in the current
    // language.
    m_zones.ApplyCaptions();
}

void SetTab::AddBelowPages(QWidget *widget) { m_layout->addWidget(widget); }

void SetTab::AddCaption(QWidget *control, std::function<QString()> text) { m_captions.append({control, std::move(text)}); }

int SetTab::Number() const { return m_number->currentIndex() + 1; }

// A step belongs to this tab when its line group is the kind's group.
bool SetTab::Shows(const ReadStep &step) const { return step.lineGroup == m_kind.group; }

bool SetTab::ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply)
{
    // Steps that keep no line are the time zone reads for the lists.
    if (!step.keepsLine)
        return m_zones.ShowZone(step, accepted, reply);
    const int part = m_kind.PartOf(step);
    // A step outside the set's three parts is not this tab's to show.
    if (part < 0)
        return false;
    // Every read of a part, the backup's included, replaces what is kept of
    // it; only the tab's own read of a set changes the controls.
    m_read[step.number][std::size_t(part)] = accepted ? std::optional<QByteArray>(reply) : std::nullopt;
    if (!accepted)
        return false;
    // Only the read GetClick started (m_showing) touches the controls.
    if (m_showing == step.number)
        ShowPart(part, reply);
    return true;
}

void SetTab::ShowPart(int part, const QByteArray &data)
{
    const FieldLayout &layout = *m_kind.parts[std::size_t(part)];
    const std::optional<QList<int>> values = DecodeFields(layout, data);
    // A reply that does not decode leaves the controls cleared, though m_read still keeps it.
    if (!values)
        return;
    const auto &controls = m_fields[std::size_t(part)];
    for (std::size_t field = 0; field < controls.size(); ++field) {
        if (!controls[field])
            continue;
        const FieldDef &def = layout.fields[field];
        // Each control also gets the field's raw characters, data.mid(offset, width), for a value
        // no list item stands for.
        controls[field]->Show(values->at(qsizetype(field)), data.mid(def.offset, def.width));
    }
}

void SetTab::TabShown()
{
    // Every visit reads the chosen set and says how it went.
    m_host.SetInteractive(true);
    GetClick();
    m_host.SetInteractive(true);
}

// Closing the list re-reads the chosen set even when the same number was picked again.
void SetTab::NumberCloseUp() { TabShown(); }

void SetTab::GetClick()
{
    WaitCursor cursor;
    const int number = Number();
    // Dropping the old kept read first means a part that does not answer is never written back
    // from stale data.
    m_read.remove(number);
    for (auto &controls : m_fields) {
        for (const auto &control : controls) {
            if (control)
                control->Clear();
        }
    }
    m_zones.Forget();
    // m_showing is set only around RunReads, so later reads of this set, such as a backup's, only
    // update m_read.
    m_showing = number;
    // The time zone reads come first so the lists have their item texts when the set's values
    // select items.
    m_host.RunReads(TimeZoneChoiceSteps(m_kind.group) + SetReadSteps(m_kind, number),
                    ParameterHost::ReadsSucceed::WhenEveryLineShown);
    m_showing.reset();
}

void SetTab::SetClick()
{
    const int number = Number();
    // A set never read gives a default SetRead whose parts are all empty.
    const SetRead read = m_read.value(number);
    std::array<PartValues, kSetPartCount> values;
    QStringList unchosen;
    for (int part = 0; part < kSetPartCount; ++part) {
        // Values are appended in field order, so index i in a part's list is field i; unbound
        // fields add nothing (nullopt).
        for (const auto &control : m_fields[std::size_t(part)]) {
            const std::optional<int> value = control ? control->Value() : std::nullopt;
            // A value left as read needs a read to leave it as.
            if (control && !value && !read[std::size_t(part)])
                unchosen.append(control->Name());
            values[std::size_t(part)].append(value);
        }
    }
    if (!unchosen.isEmpty()) {
        ShowUnchosen(unchosen);
        return;
    }
    const std::optional<WriteChain> chain = BuildSetWrite(m_kind, number, values, read);
    // When no chain can be built, the host still gets a write, though an empty one.
    if (!chain) {
        m_host.RunWrite(std::nullopt);
        return;
    }
    m_host.RunWriteChains({*chain});
}

void SetTab::ShowUnchosen(const QStringList &fields)
{
    // Nothing is sent while a list holds no value to write.
    QStringList reasons;
    for (const QString &field : fields)
        reasons.append(QStringLiteral("%1: %2").arg(field, Text(text::kNoValueSelected)));
    ShowRefusedWrite(m_host, reasons);
}

} // namespace doralix::parameters
