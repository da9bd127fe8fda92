/*
 * Builds the DI set tab on the shared SetTab machinery: the holiday and week time-zone tables come
 * from the base class, and BuildInputPage adds one box per DI input with three lists: trigger
 * mode, module and channel. Each list is bound with Bind to a field of part 2, so reading and
 * writing the chosen set runs through the base class, and the item index of each list is the
 * stored value.
 */
#include "parameters/window/di_set_tab.h"

#include "parameters/window/module_entries.h"
#include "parameters/window/value_box.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace doralix::parameters {

namespace {

constexpr SetTabNames kNames{
    .numberList = "cbxdiset_no",
    .pages = "pagDiSet",
    .get = "btnDiSet_Get",
    .set = "btnDiSet_Set",
    .numberCaption = text::kDiSetNo,
};

// The part index given to every Bind on this tab.
constexpr int kPartC = 2;
constexpr int kInputColumns = 2;

QStringList ModeEntries()
{
    return {QStringLiteral("[0]:The Import Point Not Use"), QStringLiteral("[1]:Action When ON Status"),
            QStringLiteral("[2]:Action When OFF Status"), QStringLiteral("[3]:Action When Fault Status"),
            QStringLiteral("[4]:Action when Status Change")};
}

// Blank, "1、Module #1" .. "8、Module #8", "9、Controll".
QStringList InputModuleEntries()
{
    // Starting with one blank item and dropping the first entry of ModuleEntries keeps each module
    // at the index equal to its number, so the index can be stored as the value.
    QStringList entries{QString()};
    entries += ModuleEntries().mid(1);
    entries << QStringLiteral("9\u3001Controll");
    return entries;
}

// "DI #1".
QString InputName(int input) { return Text(text::kDi) + QStringLiteral(" #%1").arg(input); }

} // namespace

DiSetTab::DiSetTab(ParameterHost &host, QWidget *parent) : SetTab(host, kDiSetKind, kNames, parent)
{
    // Ties the list sizes to the group's counts: five modes, ten module items and seventeen
    // channel items; a change to those counts must be matched by the lists built here.
    static_assert(kDiModeCount == 5 && kDiModuleCount == 10 && kDiChannelCount == 17);
    AddHolidayAndWeekTables("tabDiSetHoliday", "cmbDiSet_Holiday", "tabDiSetWeek", "cmbDiSet_Week");
    BuildInputPage();
}

void DiSetTab::BuildInputPage()
{
    QWidget *page = AddPage("tabDiSetDI", text::kDiPage);
    auto *grid = new QGridLayout(page);
    // Inputs are numbered from 1 for names; index is the 0-based number that selects the record
    // fields and the grid cell.
    for (int input = 1; input <= kDiInputCount; ++input) {
        const int index = input - 1;
        auto *group = new QGroupBox(page);
        group->setObjectName(QStringLiteral("gboxDiSet_DI%1").arg(input));
        AddCaption(group, [input] { return InputName(input); });
        auto *layout = new QGridLayout(group);
        auto *status = new QLabel(group);
        AddCaption(status, [] { return TextWithColon(text::kDiStatus); });
        // The lists and, for a message, what they hold.
        const std::array<std::tuple<const char *, QStringList, int, QString>, 3> lists{{
            {"cmbDiSet_SensorMode", ModeEntries(), DiModeField(index), QString()},
            {"cmbDiSet_SensorID", InputModuleEntries(), DiModuleField(index), QStringLiteral("Module")},
            {"cmbDiSet_SensorCH", ChannelEntries(QString()), DiChannelField(index), QStringLiteral("Channel")},
        }};
        layout->addWidget(status, 0, 0);
        // The status label sits at row 0, column 0, and the three lists fill rows 0 to 2 of column
        // 1.
        int row = 0;
        for (const auto &[name, entries, field, what] : lists) {
            QComboBox *list = NewValueBox(QLatin1String(name) + QString::number(input), entries, {}, group);
            // The item index is the value; a read starts from the first item.
            Bind(kPartC, field, std::make_unique<ListField>(list, 0, 0, [input, what] {
                     // The name used in messages: input 2's module list gives "DI #2, Module",
                     // while the mode list, whose `what` is empty, uses the status caption
                     // instead.
                     return InputName(input) + QStringLiteral(", ") + (what.isEmpty() ? Text(text::kDiStatus) : what);
                 }));
            layout->addWidget(list, row++, 1);
        }
        // Two boxes per row: index 3 lands in row 1, column 1.
        grid->addWidget(group, index / kInputColumns, index % kInputColumns);
    }
    // Stretches the row after the last boxes so they stay at the top; with four inputs that is row
    // 2.
    grid->setRowStretch(kDiInputCount / kInputColumns, 1);
}

} // namespace doralix::parameters
