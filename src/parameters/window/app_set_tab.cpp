/*
 * Builds the APPSet tab on top of SetTab. The constructor adds four pages in a fixed order. Each
 * widget gets an object name and a caption callback that can be run again whenever captions are
 * applied. Each editor is bound to a field in one of the set's three parts: part A holds the
 * reader bits, the direct-exit bits and the door PIN time zones, while parts B and C hold the
 * holiday and weekly zone tables that SetTab's AddZoneTable builds. The shared set-number list,
 * page stack and get and set buttons are created by SetTab under the names in kNames.
 */
#include "parameters/window/app_set_tab.h"

#include "shell/catalogue/text_catalogue.h"
#include "shell/catalogue/text_entries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace doralix::parameters {

namespace {

// Object names and the number caption that SetTab uses for this tab's shared widgets: the set
// number list, the page stack and the get and set buttons.
constexpr SetTabNames kNames{
    .numberList = "cbxappset_no",
    .pages = "pagAppSet",
    .get = "btnAPPSet_Get",
    .set = "btnAPPSet_Set",
    .numberCaption = text::kAppSetNo,
};

// Part indices passed to Bind, NewZoneList and AddZoneTable. They choose which of the set's three
// parts a field belongs to.
constexpr int kPartA = 0;
constexpr int kPartB = 1;
constexpr int kPartC = 2;
// Ends each door label in the PIN groups, giving for example "Door#2 ：".
constexpr QChar kFullWidthColon = u'\uFF1A';

// "Reader #5", "Door #2".
QString Numbered(TextId word, int number) { return Text(word) + QStringLiteral(" #%1").arg(number); }

} // namespace

// Pages are added in this order: access, PIN, holiday, weekly. The holiday table binds to part B
// and the weekly table to part C. Their row labels come from HolidayTypeLabels and WeekDayLabels.
AppSetTab::AppSetTab(ParameterHost &host, QWidget *parent) : SetTab(host, kAppSetKind, kNames, parent)
{
    BuildAccessPage();
    BuildPinPage();
    AddZoneTable({.page = "tabHolidayControl",
                  .pageCaption = text::kHolidayControl,
                  .part = kPartB,
                  .zoneField = kAppHolidayZoneField,
                  .zoneList = "cmbHolidayTimeZone",
                  .exitField = kAppHolidayExitField,
                  .exitBox = "chkHolidayExit",
                  .zoneColumn = text::kHolidayTimeZone,
                  .exitColumn = text::kHolidayExit},
                 HolidayTypeLabels());
    AddZoneTable({.page = "tabWeekControl",
                  .pageCaption = text::kWeeklyPlan,
                  .part = kPartC,
                  .zoneField = kAppWeekZoneField,
                  .zoneList = "cmbWeekTimeZone",
                  .exitField = kAppWeekExitField,
                  .exitBox = "chkWeekExit",
                  .zoneColumn = text::kWeekTimeZone,
                  .exitColumn = text::kWeekExit},
                 WeekDayLabels());
}

// Box n is numbered first + bit. With first 5 and the reader prefix, for example, the boxes are
// "chkReader5_appset" and onward, captioned "Reader #5" and onward. The array is handed to
// BitsField in bit order, bit 0 first, and the group caption is passed again as the field's own
// label.
QGroupBox *AppSetTab::NewBitsGroup(QWidget *page, TextId caption, TextId word, const QString &prefix,
                                   const QString &suffix, int first, int field)
{
    auto *group = new QGroupBox(page);
    AddCaption(group, [caption] { return Text(caption); });
    auto *layout = new QVBoxLayout(group);
    // Value-initialised to nullptr; the loop fills every slot before the array is bound.
    std::array<QAbstractButton *, kFlagBits> boxes{};
    for (int bit = 0; bit < kFlagBits; ++bit) {
        const int number = first + bit;
        auto *box = new QCheckBox(group);
        box->setObjectName(prefix + QString::number(number) + suffix);
        // The number is captured by value, so each box keeps its own number each time its caption
        // is rebuilt.
        AddCaption(box, [word, number] { return Numbered(word, number); });
        layout->addWidget(box);
        boxes[std::size_t(bit)] = box;
    }
    Bind(kPartA, field, std::make_unique<BitsField>(boxes, [caption] { return Text(caption); }));
    return group;
}

void AppSetTab::BuildAccessPage()
{
    QWidget *page = AddPage("tabAccessControl", text::kAccessControl);
    auto *layout = new QHBoxLayout(page);
    const QString reader = QStringLiteral("chkReader");
    const QString suffix = QStringLiteral("_appset");
    // Entry readers start at 1 and exit readers at 5. Both groups share the prefix and suffix, so
    // their object names stay distinct only because the two number ranges do not overlap.
    layout->addWidget(NewBitsGroup(page, text::kEntryReader, text::kReader, reader, suffix, 1, kEntryReadersField), 0, Qt::AlignTop);
    layout->addWidget(NewBitsGroup(page, text::kExitReader, text::kReader, reader, suffix, 5, kExitReadersField), 0, Qt::AlignTop);
    // The door boxes have no suffix, giving names such as "chkDoorExit1".
    layout->addWidget(NewBitsGroup(page, text::kOutgoingDirectly, text::kDoor, QStringLiteral("chkDoorExit"), QString(), 1,
                                   kDoorExitsField),
                      0, Qt::AlignTop);
    layout->addStretch(1);
}

void AppSetTab::BuildPinPage()
{
    QWidget *page = AddPage("tabPINControl", text::kPasswordControl);
    auto *layout = new QHBoxLayout(page);
    // Each tuple holds the group caption, the object-name stem of the door lists, and the part-A
    // field of door 1. Door n uses firstField + n − 1, so each group's fields must be consecutive.
    const std::array<std::tuple<TextId, const char *, int>, 2> groups{{
        {text::kDoorPinTimeZone, "cmbDoorPINTimeZone", kDoorPinZoneField},
        {text::kHolderPinTimeZone, "cmbHolderPINTimeZone", kHolderPinZoneField},
    }};
    for (const auto &[caption, listName, firstField] : groups) {
        auto *group = new QGroupBox(page);
        AddCaption(group, [caption] { return Text(caption); });
        auto *grid = new QGridLayout(group);
        for (int door = 1; door <= kAppSetDoorCount; ++door) {
            auto *label = new QLabel(group);
            AddCaption(label, [door] { return Text(text::kDoor) + QStringLiteral("#%1 ").arg(door) + kFullWidthColon; });
            // The caption is copied into a named variable so the inner lambda can capture it; a
            // structured binding cannot be captured before C++20.
            const TextId groupCaption = caption;
            // Produces lists such as "cmbDoorPINTimeZone3", whose label callback yields caption +
            // ", Door #3".
            QComboBox *list = NewZoneList(QLatin1String(listName) + QString::number(door), kPartA,
                                          firstField + door - 1,
                                          [groupCaption, door] {
                                              return Text(groupCaption) + QStringLiteral(", ") + Numbered(text::kDoor, door);
                                          },
                                          group);
            // Door n goes in grid row n − 1: label in column 0, zone list in column 1.
            grid->addWidget(label, door - 1, 0);
            grid->addWidget(list, door - 1, 1);
        }
        layout->addWidget(group, 0, Qt::AlignTop);
    }
    layout->addStretch(1);
}

} // namespace doralix::parameters
