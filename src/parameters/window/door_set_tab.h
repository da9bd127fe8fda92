#pragma once
// The "Door Set" tab: one box per door with its anti-passback level,
// security PIN, open-door relay (module, channel, open time) and door sensor
// (module, channel, contact OFF / NO / NC), read and written as the Door Set
// group defines them.

#include "parameters/groups/door_set_group.h"
#include "parameters/window/group_tab.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace doralix::parameters {

class DoorSetTab : public GroupTab
{
    Q_OBJECT
public:
    DoorSetTab(ParameterHost &host, QWidget *parent);

    bool Shows(const ReadStep &step) const override;
    bool ShowRead(const ReadStep &step, bool accepted, const QByteArray &reply) override;
    void BeforeReadAll(const GroupDefinition &group) override;
    void ApplyCaptions() override;

    void btnDoorSet_GetClick();
    void btnDoorSet_SetClick();

private:
    // The controls of one door.
    struct Door
    {
        QGroupBox *box;
        QComboBox *apb;
        QLabel *pinLabel;
        QLineEdit *pin;
        QGroupBox *relay;
        QComboBox *relayModule;
        QComboBox *relayChannel;
        QLabel *timeLabel;
        QLineEdit *openTime;
        QGroupBox *sensor;
        QComboBox *sensorModule;
        QComboBox *sensorChannel;
        QLabel *statusLabel;
        QButtonGroup *contact; // OFF, NO, NC; the button ids are DoorContact values
    };

    QGroupBox *BuildDoor(int number);
    QGroupBox *BuildRelay(int number, Door &door);
    QGroupBox *BuildSensor(int number, Door &door);

    void ShowApb(const QByteArray &reply);
    void ShowPins(const QByteArray &reply);
    void ShowDoorIo(const QByteArray &reply);
    // Sets every door's contact buttons from its sensor boxes and `contacts`.
    void DeriveContacts(const ContactStrings &contacts);
    DoorSet Settings() const;
    void ShowRefusals(const QList<DoorRefusal> &refused);

    // The OFF button of a door: its sensor channel becomes "Disable".
    void ContactOffClicked(int door);
    // A sensor channel chosen: a door without sensor that now has a
    // channel gets a normally open sensor.
    void SensorChannelChosen();

    ParameterHost &m_host;
    std::array<Door, kDoorCount> m_doors{};
    // The contact strings of the read in progress.
    ContactStrings m_contacts = EmptyContactStrings();
};

} // namespace doralix::parameters
