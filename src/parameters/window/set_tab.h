#pragma once
// What the APPSet, DiSet and DoSet tabs share: a number list, a page
// control, lists that refer to time zones, and the three parts of the chosen
// set read and written as one chain. Reading a set first reads the 60 time
// zones for the lists; "OK!" only when all three parts were read. What each
// read of a set returned is kept, so that a write sends back the fields no
// control shows (and references no item stands for) as the controller holds
// them; a list that has no value and whose part was not read is never
// written: the write is refused and names it. A derived tab builds its
// controls and binds each to its field.

#include "parameters/groups/set_parts.h"
#include "parameters/window/group_tab.h"
#include "parameters/window/set_fields.h"
#include "parameters/window/time_zone_choices.h"
#include "shell/catalogue/text_id.h"

#include <QHash>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace doralix::parameters {

// Object names and captions of a set tab's shared controls.
struct SetTabNames
{
    const char *numberList; // items "1" .. the kind's offered count
    const char *pages;
    const char *get;
    const char *set;
    TextId numberCaption;
};

// A page of rows, each a time zone list and optionally a flag check box.
struct ZoneTableDef
{
    const char *page;
    TextId pageCaption;
    int part;
    int zoneField;      // field of the first row's time zone
    const char *zoneList; // object name prefix, row number appended
    int exitField = -1; // field of the first row's flag, -1: no flags
    const char *exitBox = nullptr;
    TextId zoneColumn = -1; // column captions, -1: none
    TextId exitColumn = -1;
};

// "Holiday Type #1:" .. "Holiday Type #8:".
QStringList HolidayTypeLabels();
// "SUN" .. "SAT".
QStringList WeekDayLabels();

class SetTab : public GroupTab
{
    Q_OBJECT
public:
    SetTab(ParameterHost &host, const SetKind &kind, const SetTabNames &names, QWidget *parent);
    ~SetTab() override;

    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void TabShown() override;
    void ApplyCaptions() override;

    // Reads the chosen set with the time zones (the Get button).
    void GetClick();
    // Writes the chosen set (the Set button).
    void SetClick();
    // The number list was closed on a choice, the same number or another.
    void NumberCloseUp();

protected:
    ParameterHost &Host() const { return m_host; }
    QWidget *AddPage(const char *name, TextId caption);
    void Bind(int part, int field, std::unique_ptr<SetField> control);
    // A time zone list bound to `field` of `part`.
    QComboBox *NewZoneList(const QString &name, int part, int field, std::function<QString()> fieldName,
                           QWidget *parent);
    // A page of rows labelled `rows` (fixed texts).
    void AddZoneTable(const ZoneTableDef &def, const QStringList &rows);
    // The pages of the holiday part and the week part that DI and DO sets
    // share: a time zone list per holiday type, one per day of the week.
    void AddHolidayAndWeekTables(const char *holidayPage, const char *holidayList, const char *weekPage,
                                 const char *weekList);
    // Gives `control` (a label, check box, radio button or group box) the
    // text `text` makes, in the current language.
    void AddCaption(QWidget *control, std::function<QString()> text);
    // Puts `widget` under the page control.
    void AddBelowPages(QWidget *widget);

private:
    int Number() const;
    void ShowPart(int part, const QByteArray &data);
    void ShowUnchosen(const QStringList &fields);

    struct PageCaption
    {
        QWidget *page;
        TextId caption;
    };
    struct Caption
    {
        QWidget *control;
        std::function<QString()> text;
    };

    ParameterHost &m_host;
    const SetKind &m_kind;
    TextId m_numberCaption;
    QLabel *m_numberLabel;
    QComboBox *m_number;
    QTabWidget *m_pages;
    QVBoxLayout *m_layout;
    QPushButton *m_get;
    QPushButton *m_set;
    TimeZoneChoices m_zones;
    QList<PageCaption> m_pageCaptions;
    QList<Caption> m_captions;
    // The control of every field of every part; null for a field no control shows.
    std::array<std::vector<std::unique_ptr<SetField>>, kSetPartCount> m_fields;
    // What the last read of each set returned, by set number.
    QHash<int, SetRead> m_read;
    // The set whose read fills the controls, while it runs.
    std::optional<int> m_showing;
};

} // namespace doralix::parameters
